#include "net/sharesession.h"

#include <QRandomGenerator>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "app/controller.h"
#include "net/guardedtcpserver.h"
#include "net/shareserver.h"
#include "net/sharesnapshot.h"

ShareSession::ShareSession(std::function<DocumentOutput()> output, QObject *parent)
    : QObject(parent), output(std::move(output))
{
    publishing.setSingleShot(true);
    connect(&publishing, &QTimer::timeout, this, &ShareSession::Publish);
}

ShareSession::~ShareSession()
{
    Stop();
}

bool ShareSession::Start(const ShareSettings &settings, QString *error)
{
    Q_ASSERT(!IsRunning());
    auto guard = std::make_unique<GuardedTcpServer>();
    const QHostAddress address = settings.allInterfaces ? QHostAddress::Any : QHostAddress::LocalHost;
    if (!guard->listen(address, settings.port)) {
        switch (guard->serverError()) {
        case QAbstractSocket::AddressInUseError:
            *error = tr("Port %1 is already in use by another program. Choose another port.").arg(settings.port);
            break;
        case QAbstractSocket::SocketAccessError:
            *error = tr("Port %1 may not be used by this program. Choose a port from 1024 to 65535.")
                         .arg(settings.port);
            break;
        default:
            *error = tr("Sharing cannot start on port %1: %2").arg(settings.port).arg(guard->errorString());
            break;
        }
        return false;
    }
    port = guard->serverPort();
    accessCode = settings.accessCode;
    thread = new QThread(this);
    thread->setObjectName(QStringLiteral("ShareServer"));
    listener = guard.release();
    listener->moveToThread(thread);
    // The server is made in its own thread, so that the WebSocket server
    // it holds lives there too. It starts with the document as it is: the
    // first snapshot is written here, once, so that no request finds none.
    const DocumentOutput document = output();
    shown = ShareContent::Of(document, names);
    versions = std::make_shared<Versions>();
    versions->written = 1;
    versions->writtenContent = *shown;
    instance = QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    QMetaObject::invokeMethod(
        listener,
        [listener = listener, code = accessCode, session = this, first = ShareSnapshot::Make(*shown, instance, 1, nullptr)] {
            auto *server = new ShareServer(listener, code);
            connect(QThread::currentThread(), &QThread::finished, server, &QObject::deleteLater);
            connect(server, &ShareServer::clientCountChanged, session, &ShareSession::SetClients,
                    Qt::QueuedConnection);
            server->Show(first);
        },
        Qt::QueuedConnection);
    thread->start();
    building = new QThread(this);
    building->setObjectName(QStringLiteral("ShareSnapshots"));
    builder = new QObject;
    builder->moveToThread(building);
    connect(building, &QThread::finished, builder, &QObject::deleteLater);
    building->start();
    changes = connect(&document.controller, &Controller::shownChanged, this, &ShareSession::Changed);
    // The window's title names the document as the shared title does: Save
    // As renames it without any change the controller sees.
    if (document.parent)
        renames = connect(document.parent, &QWidget::windowTitleChanged, this, &ShareSession::Changed);
    emit runningChanged(true);
    return true;
}

void ShareSession::Stop()
{
    if (!IsRunning())
        return;
    disconnect(changes);
    disconnect(renames);
    publishing.stop();
    // What is being written goes first, so that nothing is handed to the
    // server after it.
    building->quit();
    building->wait();
    delete std::exchange(building, nullptr);
    builder = nullptr;
    // The server's thread never waits on the network, so it ends at once;
    // its server and every connection go with it.
    thread->quit();
    thread->wait();
    delete std::exchange(thread, nullptr);
    listener = nullptr;
    shown.reset();
    names = {};
    versions.reset();
    sinceRead.invalidate();
    port = 0;
    accessCode.clear();
    SetClients(0);
    emit runningChanged(false);
}

void ShareSession::Changed()
{
    if (publishing.isActive())
        return;
    const qint64 wait = sinceRead.isValid() ? (ReadShare - 1) * readMilliseconds - sinceRead.elapsed() : 0;
    publishing.start(int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max())));
}

void ShareSession::Publish()
{
    if (!IsRunning())
        return;
    QElapsedTimer reading;
    reading.start();
    ShareContent content = ShareContent::Of(output(), names);
    readMilliseconds = reading.elapsed();
    sinceRead.start();
    if (shown && *shown == content)
        return;
    shown = std::move(content);
    QMetaObject::invokeMethod(
        builder,
        [listener = listener, content = *shown, instance = instance, versions = versions,
         asked = ++versions->asked] {
            if (asked != versions->asked)
                return;
            std::shared_ptr<const ShareSnapshot> snapshot
                = ShareSnapshot::Make(content, instance, ++versions->written, &versions->writtenContent);
            versions->writtenContent = content;
            QMetaObject::invokeMethod(
                listener, [listener, snapshot] { ShareServer::Of(listener)->Show(snapshot); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

quint64 ShareSession::Version() const
{
    return versions ? quint64(versions->written) : 0;
}

void ShareSession::SetClients(int browsers)
{
    // A count from a server already stopped means nothing.
    if (!IsRunning() && browsers != 0)
        return;
    if (browsers == clients)
        return;
    clients = browsers;
    emit clientCountChanged(browsers);
}
