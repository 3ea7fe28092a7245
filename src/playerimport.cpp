#include "playerimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "controller.h"
#include "node.h"
#include "prompt.h"
#include "view.h"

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
    // Decodes as UTF-8 unless a byte-order mark announces another Unicode form.
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        PlayerInfo info;
        info.name = line;
        controller.AddPlayer(info);
    }
    if (controller.view)
        controller.view->centerOn(0, 0);
    controller.Refresh();
    return true;
}

} // namespace PlayerImport
