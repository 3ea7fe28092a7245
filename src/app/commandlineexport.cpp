#include "app/commandlineexport.h"

#include <QDir>
#include <QGraphicsScene>
#include <QIcon>
#include <QSettings>

#include "app/controller.h"
#include "model/options.h"
#include "model/settingsstore.h"
#include "output/documentexport.h"
#include "scene/scenebutton.h"
#include "scene/view.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "tables/tablepage.h"

namespace {

// "<what> <file>: <why>", on one line though the reason may span several.
QString Message(const QString &what, const QString &path, const QString &reason)
{
    QString message = what + QLatin1Char(' ') + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        message += QStringLiteral(": ") + reason;
    return message.simplified();
}

} // namespace

int CommandLineExport::Fail(const QString &message)
{
    CommandLine::Say(message);
    return 1;
}

int CommandLineExport::Run(const CommandLine::Export &request)
{
    // Registers itself as theOptions, which the drawing code reads.
    Options options;
    options.Load();

    // The parts of the window that export reads, in the window's order:
    // the drawing with its button, the tables on their pages, then the
    // controller, which goes first.
    QGraphicsScene scene;
    MyGraphicsView view(&scene, nullptr);
    QGraphicsProxyWidget *proxy = scene.addWidget(new SceneButton(
        QIcon(QStringLiteral(":/images/add_user.png")), QCoreApplication::translate("MainWindow", "Add Player...")));
    auto *orderTable = new OrderTable(nullptr);
    const TablePage orderPage(orderTable, nullptr);
    auto *resultTable = new ResultTable(nullptr);
    const TablePage resultPage(resultTable, nullptr);
    Controller controller(&scene, &view, proxy, orderTable, resultTable, nullptr);
    controller.SetShowRoundNumber(SettingsStore().value(ShowRoundNumberKey, false).toBool());

    if (!controller.LoadDocument(request.document))
        return Fail(Message(QCoreApplication::translate("MainWindow", "Error when open file."), request.document,
                            controller.lastFileError));

    const DocumentOutput output{scene, controller, *orderTable, *resultTable, request.document, nullptr};
    ExportFailure failure;
    if (!DocumentExport::Save(output, request.format, request.view, request.output, &failure))
        return Fail(Message(DocumentExport::ErrorText(request.format, request.view), request.output, failure.reason));
    // What the window would warn of: the file was written all the same. A
    // file that could not be written makes the warning moot, and its reason
    // stays the one line.
    if (!controller.lastFileWarning.isEmpty())
        CommandLine::Say(Message(QCoreApplication::translate("MainWindow", "The file was opened with parts left out."),
                                 request.document, controller.lastFileWarning));
    return 0;
}
