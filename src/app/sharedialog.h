#ifndef SHAREDIALOG_H
#define SHAREDIALOG_H

#include <QDialog>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include "net/sharesettings.h"
#include "ui_sharedialog.h"

class QPushButton;

// Asks how to share the document on the network and starts sharing: the
// port, whether every network interface listens or this computer only, and
// an optional access code. Once started it shows the addresses to open, as
// links, and a QR code of the first. The port and the choice of interfaces
// are remembered for next time; the access code is a secret and is not.
class ShareDialog : public QDialog, public Ui_ShareDialog
{
    Q_OBJECT
public:
    // Starts sharing with the settings; false, with a message the user can
    // act on in `error`, when it cannot (a port in use or not allowed).
    using StartFunction = std::function<bool(const ShareSettings &settings, QString *error)>;
    // The machine's addresses at the moment sharing starts.
    using AddressesFunction = std::function<QList<QHostAddress>()>;

    ShareDialog(QWidget *parent, StartFunction start, AddressesFunction addresses);

    // The dialog of the "Share on Network..." command, on the machine's
    // addresses. True when sharing was started.
    static bool Run(QWidget *parent, StartFunction start);

    // The settings as entered.
    ShareSettings Settings() const;
    bool IsStarted() const { return started; }
    // The addresses shown since sharing started; none before.
    QList<QUrl> Urls() const { return urls; }
    QPushButton *StartButton() const { return startButton; }

public slots:
    void OnStart();
    void OnRandomCode();

private:
    void ShowAddresses();

    StartFunction start;
    AddressesFunction addresses;
    QPushButton *startButton;
    bool started = false;
    QList<QUrl> urls;
};

#endif // SHAREDIALOG_H
