#ifndef SHARESESSION_H
#define SHARESESSION_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>

#include <functional>
#include <memory>
#include <optional>

#include "net/plainname.h"
#include "net/sharecontent.h"
#include "net/sharesettings.h"
#include "output/documentoutput.h"

class GuardedTcpServer;
class QThread;

// Sharing the open document on the network: the window owns one, and it
// serves only between Start and Stop, never by itself. While it runs, every
// change the controller reports becomes a new snapshot once the event loop
// turn that made it is over (changes of one turn make one version): the
// document is read here on the window's thread (ShareContent), the snapshot
// written from that in a thread of its own and handed to the server's, and
// nothing waits on either; the server never calls back into the document.
class ShareSession : public QObject
{
    Q_OBJECT
public:
    explicit ShareSession(std::function<DocumentOutput()> output, QObject *parent = nullptr);
    ~ShareSession() override;

    // Listens as the settings say and serves the document as it is now.
    // False, with a one-line message for the user in `error`, when the port
    // cannot be had (in use, not allowed).
    bool Start(const ShareSettings &settings, QString *error);
    void Stop();
    bool IsRunning() const { return thread != nullptr; }
    // The port listened on; 0 while not running.
    quint16 Port() const { return port; }
    QString AccessCode() const { return accessCode; }
    // The newest version written; 0 while not running.
    quint64 Version() const;

    // Reading the document takes the window's thread a few milliseconds
    // even for a large one: after a read of T ms the next waits until
    // (ReadShare - 1) T have passed, so that sharing never takes more than
    // one part in ReadShare of the window's time while edits come fast.
    static constexpr int ReadShare = 5;

signals:
    // Browsers connected: the pages with a live channel open.
    void clientCountChanged(int browsers);
    void runningChanged(bool running);

private:
    void Changed();
    void Publish();
    void SetClients(int browsers);

    std::function<DocumentOutput()> output;
    QThread *thread = nullptr;
    // Where the snapshots are written, in order, off the window's thread;
    // `builder` lives there.
    QThread *building = nullptr;
    QObject *builder = nullptr;
    // The server's listener, which lives in its thread: what is handed to
    // the server goes through it.
    GuardedTcpServer *listener = nullptr;
    QTimer publishing;
    QElapsedTimer sinceRead;
    qint64 readMilliseconds = 0;
    // The content read last, which a read must differ from to be shown.
    std::optional<ShareContent> shown;
    PlainNames names;
    // Shared with the thread that writes the snapshots: a change asked for
    // while a newer one waits is skipped, so a burst of changes faster than
    // the writing makes the versions of its last change, not a queue.
    struct Versions
    {
        std::atomic<quint64> asked{0};
        std::atomic<quint64> written{0};
        // The content of the version written last, from which the next
        // one's delta is made (a skipped change was never written); only
        // the writing thread touches it once it runs.
        ShareContent writtenContent;
    };
    std::shared_ptr<Versions> versions;
    quint16 port = 0;
    QString accessCode;
    // Names this run of sharing in every version (see ShareSnapshot).
    QByteArray instance;
    int clients = 0;
    QMetaObject::Connection changes;
    QMetaObject::Connection renames;
};

#endif // SHARESESSION_H
