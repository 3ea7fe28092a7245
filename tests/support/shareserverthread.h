#ifndef SHARESERVERTHREAD_H
#define SHARESERVERTHREAD_H

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

#include "net/sharesnapshot.h"

class GuardedTcpServer;

// The sharing server alone, in a thread of its own as ShareSession runs it,
// on the loopback address: it serves snapshots the test makes by hand, with
// pages of any size and deltas the document would not give.
class ShareServerThread
{
public:
    explicit ShareServerThread(const QString &accessCode = {});
    ~ShareServerThread();

    quint16 Port() const { return port; }
    // Served from now on, and offered to every open page; returns once the
    // server has it.
    void Show(const std::shared_ptr<const ShareSnapshot> &snapshot);
    // Pages with their live channel open, as the server last told (in the
    // test's event loop).
    int Browsers() const { return browsers; }
    // The connections in the listener's table.
    int Connections() const;

    static constexpr char Instance[] = "0123456789abcdef";
    // A version of Instance with that page and no JSON to speak of. Its
    // delta has `delta` bytes of padding, or is empty when `delta` < 0.
    static std::shared_ptr<const ShareSnapshot> Snapshot(quint64 version, const QByteArray &page = "<p>page</p>",
                                                         qsizetype delta = -1);

private:
    QThread thread;
    GuardedTcpServer *listener = nullptr;
    quint16 port = 0;
    // Receives the server's count in the test's thread.
    QObject receiver;
    int browsers = 0;
};

#endif // SHARESERVERTHREAD_H
