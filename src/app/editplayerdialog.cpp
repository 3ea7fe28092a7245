/*
 * A dialog that edits a player's name, memo and logo path. RunAddPlayer passes a record filled
 * from a fresh dialog to the controller on OK, while RunEditPlayer preloads an existing record and
 * writes the fields back only on OK. The logo button picks an image file and shows it as the
 * button's icon.
 */
#include "app/editplayerdialog.h"

#include <QIcon>
#include <QPixmap>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "files/prompt.h"
#include "model/node.h"
#include "scene/logoimage.h"

EditPlayerDialog::EditPlayerDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(logoButton, &QToolButton::clicked, this, &EditPlayerDialog::OnLogoButtonClicked);
    nameEdit->setFocus();
}

void EditPlayerDialog::RunAddPlayer(QWidget *parent, Controller &controller)
{
    EditPlayerDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PlayerInfo info;
    if (dialog.GetPlayerInfo(info))
        controller.AddPlayer(info);
}

bool EditPlayerDialog::RunEditPlayer(MainWindow *parent, PlayerInfo &info)
{
    EditPlayerDialog dialog(parent);
    dialog.nameEdit->setText(info.name);
    dialog.memoEdit->setPlainText(info.memo);
    // The stored path is copied in first, so that a logo left unpicked is written back unchanged.
    dialog.logoFile = info.logoFile;
    dialog.ShowLogo(dialog.logoFile);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return dialog.GetPlayerInfo(info);
}

bool EditPlayerDialog::GetPlayerInfo(PlayerInfo &info) const
{
    info.name = nameEdit->text();
    info.memo = memoEdit->toPlainText();
    info.logoFile = logoFile;
    // Every field is taken as typed, so the result is true each time.
    return true;
}

void EditPlayerDialog::ShowLogo(const QString &path)
{
    logoButton->setIcon(QIcon(QPixmap::fromImage(LogoImage::Read(path))));
}

void EditPlayerDialog::OnLogoButtonClicked()
{
    const QString picked = Prompt::OpenFileName(this, QString(), tr("Image Files (*.bmp *.png *.jpg)"));
    // An empty result leaves the earlier logo and its icon in place.
    if (picked.isEmpty())
        return;
    logoFile = picked;
    ShowLogo(logoFile);
}
