#include "playerimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "controller.h"
#include "node.h"
#include "prompt.h"

namespace PlayerImport {

void Run(QWidget *parent, Controller &controller)
{
    const QString fileName =
        Prompt::OpenFileName(parent, QString(), QCoreApplication::translate("MainWindow", "Players List (*.txt)"));
    if (fileName.isEmpty())
        return;
    if (!ReadFile(controller, fileName))
        Prompt::Critical(parent, QCoreApplication::translate("MainWindow", "Error when open file."));
}

bool ReadFile(Controller &controller, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // One batch: the drawing, the tables and the title follow once at the end.
    Controller::Batch batch(controller);
    BulkProgress progress(controller, file.size());
    // Decodes as UTF-8 unless a byte-order mark announces another Unicode form.
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        PlayerInfo info;
        info.name = line;
        controller.AddPlayer(info);
        progress.Step(file.pos());
    }
    controller.CentreView();
    controller.Refresh();
    return true;
}

} // namespace PlayerImport
