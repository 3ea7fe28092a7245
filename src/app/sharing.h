#ifndef SHARING_H
#define SHARING_H

#include <QObject>

#include "net/sharesession.h"
#include "net/sharesettings.h"

class MainWindow;
class QLabel;

// The window's side of sharing on the network: File > Share on Network...
// opens the dialog that starts sharing and, while it runs, shows again
// where to watch and stops it; the status bar says that the document is
// shared and how many browsers watch. Sharing ends in the dialog or with
// the window.
class Sharing : public QObject
{
    Q_OBJECT
public:
    explicit Sharing(MainWindow *window);
    ~Sharing() override;

    // The Share on Network dialog: how to share, or where to watch.
    void Open();
    void Stop();
    bool IsOn() const { return session.IsRunning(); }
    // The status bar's words in the current language.
    void Retranslate();

    ShareSession &Session() { return session; }

private:
    MainWindow *window;
    ShareSession session;
    // What sharing runs with, for the dialog to show again.
    ShareSettings started;
    QLabel *status;
    int browsers = 0;
};

#endif // SHARING_H
