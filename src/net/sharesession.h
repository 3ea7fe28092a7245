#ifndef SHARESESSION_H
#define SHARESESSION_H

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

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
    // The version served now; 0 while not running.
    quint64 Version() const { return version; }

signals:
    // Browsers connected: the pages with a live channel open.
    void clientCountChanged(int browsers);
    void runningChanged(bool running);

private:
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
    std::optional<ShareContent> shown;
    quint64 version = 0;
    quint16 port = 0;
    QString accessCode;
    int clients = 0;
    QMetaObject::Connection changes;
};

#endif // SHARESESSION_H
