#ifndef SHARING_H
#define SHARING_H

#include <QObject>

#include "net/sharesession.h"

class MainWindow;
class QAction;
class QLabel;

// The window's side of sharing on the network: File > Share on Network...
// asks how and starts it, the same entry then reads Stop Sharing, and the
// status bar says that the document is shared and how many browsers watch.
// Sharing ends with Stop Sharing or with the window.
class Sharing : public QObject
{
    Q_OBJECT
public:
    // `action` is the File menu's entry, which this words and triggers.
    Sharing(MainWindow *window, QAction *action);
    ~Sharing() override;

    // Stops sharing, or asks how to share and starts.
    void Toggle();
    void Stop();
    bool IsOn() const { return session.IsRunning(); }
    // The entry's and the status bar's words in the current language.
    void Retranslate();

    ShareSession &Session() { return session; }

private:
    MainWindow *window;
    QAction *action;
    ShareSession session;
    QLabel *status;
    int browsers = 0;
};

#endif // SHARING_H
