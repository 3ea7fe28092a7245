/*
 * Sharing owns a ShareSession that serves the window's Output, and a status-bar label for it. Open
 * runs a ShareDialog whose start callback starts the session and keeps the settings in started, so
 * reopening during a run shows them through ShowStarted. Session signals set browsers and the
 * label's visibility, then Retranslate rewrites its text.
 */
#include "app/sharing.h"

#include <QLabel>
#include <QStatusBar>

#include "app/mainwindow.h"
#include "app/sharedialog.h"
#include "net/shareaddresses.h"

Sharing::Sharing(MainWindow *window)
    : QObject(window), window(window), session([window] { return window->Output(); }),
      status(new QLabel(window))
{
    window->statusBar()->addWidget(status);
    status->hide();
    connect(&session, &ShareSession::clientCountChanged, this, [this](int count) {
        browsers = count;
        Retranslate();
    });
    connect(&session, &ShareSession::runningChanged, this, [this](bool running) {
        // Each start or stop begins the count of browsers again at zero.
        browsers = 0;
        status->setVisible(running);
        Retranslate();
    });
}

Sharing::~Sharing()
{
    // The window's status bar may be gone already.
    disconnect(&session, nullptr, this, nullptr);
    Stop();
}

void Sharing::Open()
{
    ShareDialog dialog(
        window,
        [this](const ShareSettings &settings, QString *error) {
            if (!session.Start(settings, error))
                return false;
            started = settings;
            return true;
        },
        [this] { Stop(); }, &ShareAddresses::MachineAddresses);
    if (session.IsRunning())
        dialog.ShowStarted(started);
    dialog.exec();
}

void Sharing::Stop()
{
    session.Stop();
}

void Sharing::Retranslate()
{
    status->setText(tr("Sharing on port %1: %n browser(s) connected", nullptr, browsers).arg(session.Port()));
}
