/*
 * Runs a ShareServer on its own thread for tests: the listening socket opens on the calling thread
 * to learn the port, is moved to the worker thread, and the server is built there by a queued call
 * once the thread's event loop runs. Show and Connections block until the worker has run them, so
 * a test sees their effect at once; they must not be called from the worker thread. Snapshot
 * builds a minimal snapshot by hand, page, JSON, gzip forms, tag and optional delta.
 */
#include "shareserverthread.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/guardedtcpserver.h"
#include "net/gzip.h"
#include "net/shareserver.h"

ShareServerThread::ShareServerThread(const QString &accessCode)
{
    auto *guard = new GuardedTcpServer;
    // qFatal ends the process, so a constructed object always has a port.
    if (!guard->listen(QHostAddress::LocalHost))
        qFatal("The sharing server cannot listen: %s", qPrintable(guard->errorString()));
    port = guard->serverPort();
    listener = guard;
    // Moved before the thread starts, so the queued lambda below runs on the worker thread.
    guard->moveToThread(&thread);
    QMetaObject::invokeMethod(
        guard,
        [this, guard, accessCode] {
            auto *server = new ShareServer(guard, accessCode);
            // The server is deleted on the worker thread as it finishes.
            QObject::connect(&thread, &QThread::finished, server, &QObject::deleteLater);
            // With `receiver` as context the count is written on `receiver`'s thread, not the
            // worker's.
            QObject::connect(server, &ShareServer::clientCountChanged, &receiver,
                             [this](int count) { browsers = count; });
        },
        Qt::QueuedConnection);
    thread.start();
    // Version 1 with an empty page gives the server something to serve; this blocks until the
    // started thread has built the server.
    Show(Snapshot(1));
}

ShareServerThread::~ShareServerThread()
{
    // Quit then wait: the thread's finished signal schedules the server's deletion before wait
    // returns.
    thread.quit();
    thread.wait();
}

void ShareServerThread::Show(const std::shared_ptr<const ShareSnapshot> &snapshot)
{
    QMetaObject::invokeMethod(
        listener, [listener = listener, snapshot] { ShareServer::Of(listener)->Show(snapshot); },
        Qt::BlockingQueuedConnection);
}

int ShareServerThread::Connections() const
{
    int count = 0;
    // Capturing `count` by reference is sound only because the call blocks until the lambda has
    // run.
    QMetaObject::invokeMethod(
        listener, [&count, listener = listener] { count = listener->Connections(); }, Qt::BlockingQueuedConnection);
    return count;
}

std::shared_ptr<const ShareSnapshot> ShareServerThread::Snapshot(quint64 version, const QByteArray &page,
                                                                 qsizetype delta)
{
    auto snapshot = std::make_shared<ShareSnapshot>();
    snapshot->instance = Instance;
    snapshot->version = version;
    snapshot->page = page;
    snapshot->pageGzip = Gzip::Compress(page);
    const QJsonObject head{{QStringLiteral("instance"), QLatin1String(Instance)},
                           {QStringLiteral("version"), qint64(version)}};
    snapshot->json = QJsonDocument(head).toJson(QJsonDocument::Compact);
    snapshot->jsonGzip = Gzip::Compress(snapshot->json);
    // Quoted instance and version, e.g. "<instance>-7" for version 7.
    snapshot->etag = '"' + snapshot->instance + '-' + QByteArray::number(version) + '"';
    snapshot->refusal = "<!DOCTYPE html>\n<form action=\"/\"><input name=\"code\"></form>\n";
    QJsonObject hello = head;
    hello.insert(QStringLiteral("type"), QStringLiteral("hello"));
    snapshot->hello = QJsonDocument(hello).toJson(QJsonDocument::Compact);
    // A negative delta means the snapshot carries none.
    if (delta >= 0) {
        QJsonObject changes = head;
        changes.insert(QStringLiteral("type"), QStringLiteral("delta"));
        // Example: version 5 with delta 3 gives base 4 and a padding of "xxx".
        changes.insert(QStringLiteral("base"), qint64(version - 1));
        changes.insert(QStringLiteral("set"),
                       QJsonObject{{QStringLiteral("padding"), QString(delta, QLatin1Char('x'))}});
        snapshot->delta = QJsonDocument(changes).toJson(QJsonDocument::Compact);
    }
    return snapshot;
}
