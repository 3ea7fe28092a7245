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
// an optional access code. While sharing runs it shows the addresses to
// open, as links, with a QR code of the first when phones can reach it, and
// offers to stop. The port and the choice of interfaces are remembered for
// next time; the access code is a secret and is not.
class ShareDialog : public QDialog, public Ui_ShareDialog
{
    Q_OBJECT
public:
    // Starts sharing with the settings; false, with a message the user can
    // act on in `error`, when it cannot (a port in use or not allowed).
    using StartFunction = std::function<bool(const ShareSettings &settings, QString *error)>;
    using StopFunction = std::function<void()>;
    // The machine's addresses at the moment the addresses are shown.
    using AddressesFunction = std::function<QList<QHostAddress>()>;

    ShareDialog(QWidget *parent, StartFunction start, StopFunction stop, AddressesFunction addresses);

    // Shows sharing as running with `settings`, as after Start: the values
    // it runs with, the addresses and Stop Sharing.
    void ShowStarted(const ShareSettings &settings);

    // The settings as entered.
    ShareSettings Settings() const;
    bool IsStarted() const { return started; }
    // The addresses shown while sharing runs; none otherwise.
    QList<QUrl> Urls() const { return urls; }
    QPushButton *StartButton() const { return startButton; }
    QPushButton *StopButton() const { return stopButton; }

public slots:
    void OnStart();
    void OnStop();
    void OnRandomCode();

private:
    // The inputs and buttons of the state, started or not.
    void ShowState();
    void ShowAddresses();
    void FitHeight();

    StartFunction start;
    StopFunction stop;
    AddressesFunction addresses;
    QPushButton *startButton;
    QPushButton *stopButton;
    bool started = false;
    QList<QUrl> urls;
};

#endif // SHAREDIALOG_H
