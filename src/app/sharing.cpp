#include "app/sharing.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include "app/mainwindow.h"
#include "app/sharedialog.h"

Sharing::Sharing(MainWindow *window, QAction *action)
    : QObject(window), window(window), action(action), session([window] { return window->Output(); }),
      status(new QLabel(window))
{
    window->statusBar()->addWidget(status);
    status->hide();
    connect(&session, &ShareSession::clientCountChanged, this, [this](int count) {
        browsers = count;
        Retranslate();
    });
    connect(&session, &ShareSession::runningChanged, this, [this](bool running) {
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

void Sharing::Toggle()
{
    if (session.IsRunning()) {
        Stop();
        return;
    }
    ShareDialog::Run(window, [this](const ShareSettings &settings, QString *error) {
        return session.Start(settings, error);
    });
}

void Sharing::Stop()
{
    session.Stop();
}

void Sharing::Retranslate()
{
    action->setText(session.IsRunning() ? tr("Stop S&haring") : tr("S&hare on Network..."));
    status->setText(tr("Sharing on port %1: %n browser(s) connected", nullptr, browsers).arg(session.Port()));
}
