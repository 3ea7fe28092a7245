#ifndef EDITPLAYERDIALOG_H
#define EDITPLAYERDIALOG_H

#include <QDialog>
#include <QString>

#include "ui_editplayerdialog.h"

class Controller;
class MainWindow;
struct PlayerInfo;

// Enters a new player or changes the name, memo and logo of an existing one.
class EditPlayerDialog : public QDialog, public Ui_EditPlayerDialog
{
    Q_OBJECT
public:
    explicit EditPlayerDialog(QWidget *parent);

    // The Add Player flow: on OK the entered player joins the document.
    static void RunAddPlayer(QWidget *parent, Controller &controller);

    // Runs the dialog on an existing record; on OK writes the fields back
    // into it and returns true. The redraw that follows is the caller's.
    static bool RunEditPlayer(MainWindow *parent, PlayerInfo &info);

    bool GetPlayerInfo(PlayerInfo &info) const;
    void ShowLogo(const QString &path);

    QString logoFile;

public slots:
    void OnLogoButtonClicked();
};

#endif // EDITPLAYERDIALOG_H
