/*
 * Lists every image the generator produces and turns one entry into an image. Catalogue builds its
 * table once, on the first call, as a function-local static, and returns a reference that stays
 * valid for the rest of the program. Render chooses its path by the entry's flags. Shadowed
 * entries go to IconKit::WithShadow, which yields ARGB32 whatever alpha says, and the rest are
 * painted onto a blank canvas of their own size.
 */
#include "catalogue.h"

#include "actionicons.h"
#include "artwork.h"
#include "iconkit.h"

#include <QPainter>

const std::vector<ImageEntry> &Catalogue()
{
    // The canvas shared by every action icon entry below.
    static const QSize icon(48, 48);
    static const std::vector<ImageEntry> specs = {
        {QStringLiteral("splash.png"), QSize(551, 367), false, false, Artwork::Splash},
        {QStringLiteral("lumora.png"), QSize(64, 64), true, true, Artwork::ApplicationIcon},
        {QStringLiteral("unknown.png"), QSize(250, 250), false, false, Artwork::UnknownPlayer},
        {QStringLiteral("filenew.png"), icon, true, true, ActionIcons::NewFile},
        {QStringLiteral("fileopen.png"), icon, true, true, ActionIcons::OpenFile},
        {QStringLiteral("filesave.png"), icon, true, true, ActionIcons::SaveFile},
        {QStringLiteral("filesaveas.png"), icon, true, true, ActionIcons::SaveFileAs},
        {QStringLiteral("file_export.png"), icon, true, true, ActionIcons::ExportFile},
        {QStringLiteral("fileprint.png"), icon, true, true, ActionIcons::Print},
        {QStringLiteral("exit.png"), icon, true, true, ActionIcons::Exit},
        {QStringLiteral("undo.png"), icon, true, true, ActionIcons::Undo},
        {QStringLiteral("redo.png"), icon, true, true, ActionIcons::Redo},
        {QStringLiteral("add_user.png"), icon, true, true, ActionIcons::AddPlayer},
        {QStringLiteral("user_group_new.png"), icon, true, true, ActionIcons::BatchAddPlayers},
        {QStringLiteral("preferences_contact_list.png"), icon, true, true, ActionIcons::ImportPlayers},
        {QStringLiteral("rebuild.png"), icon, true, true, ActionIcons::AutoArrange},
        {QStringLiteral("make_kdevelop.png"), icon, true, true, ActionIcons::RandomArrange},
        {QStringLiteral("media_playlist_clear.png"), icon, true, true, ActionIcons::ClearBrackets},
        {QStringLiteral("format_list_ordered.png"), icon, true, true, ActionIcons::ShowRoundNumber},
        {QStringLiteral("preferences_system.png"), icon, true, true, ActionIcons::Options},
        {QStringLiteral("help_contents.png"), icon, true, true, ActionIcons::Help},
        {QStringLiteral("help_about.png"), icon, true, true, ActionIcons::About},
    };
    return specs;
}

QImage Render(const ImageEntry &entry)
{
    // The shadow path creates its own image and painter, so the alpha flag is not consulted for
    // these entries.
    if (entry.dropShadow)
        return IconKit::WithShadow(entry.size, entry.paint);

    // Without alpha the image is RGB32 and starts white. With alpha it starts fully transparent,
    // so only the painted pixels show.
    QImage image(entry.size, entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(entry.alpha ? Qt::transparent : Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    entry.paint(p);
    return image;
}
