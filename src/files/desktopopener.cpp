#include "files/desktopopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

DesktopOpener::DesktopOpener(const QString &path, QObject *parent) : QObject(parent), path(path) {}

DesktopOpener::~DesktopOpener()
{
    if (!opener)
        return;
    // The opener may still wait for the viewer it started. Ending it leaves
    // the viewer open: it shares no pipe with the opener to break.
    opener->disconnect(this);
    opener->kill();
    opener->waitForFinished();
}

void DesktopOpener::Start()
{
    // Qt's own way to open a file on these desktops starts the same opener
    // but does not wait for its verdict, and reports success even when the
    // opener finds no application ("no method available").
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            deleteLater();
        else
            Fail();
        return;
    }
    opener = new QProcess(this);
    opener->setProgram(program);
    opener->setArguments({path});
    // No pipes: a viewer that outlives the program must not die writing to
    // a closed one.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        opener = nullptr;
        if (status == QProcess::NormalExit && code == 0)
            deleteLater();
        else
            Fail();
    });
    connect(opener, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        opener = nullptr;
        Fail();
    });
    opener->start();
}

void DesktopOpener::Fail()
{
    deleteLater();
    emit failed(path);
}
