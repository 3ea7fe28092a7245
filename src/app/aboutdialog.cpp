/*
 * Fills the Designer-built about dialog with the product icon and a rich-text block of name,
 * version, build platform and a link to the maker's site.
 */
#include "app/aboutdialog.h"

#include <QSysInfo>

const char *const AboutDialog::MakerSite = "https://www.example.com/lumora";

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    // Must run first, since it creates iconLabel and infoLabel, which are used below.
    setupUi(this);

    iconLabel->setPixmap(QPixmap(QStringLiteral(":/images/lumora.png")));

    const QString site = QString::fromLatin1(MakerSite);
    // Joined with <br>, each empty entry becomes a blank line, after the name and at the end.
    const QStringList lines = {
        QStringLiteral("<b><font size=\"70\">") + tr("Lumora") + QStringLiteral("</font></b>"),
        QString(),
        tr("Version: %1").arg(QStringLiteral(LUMORA_VERSION)),
        tr("Platform: %1").arg(Platform()),
        tr("Vantrel"),
        QStringLiteral("<a href=\"%1\">%1</a>").arg(site),
        QString(),
        QString(),
    };
    infoLabel->setTextFormat(Qt::RichText);
    infoLabel->setText(lines.join(QStringLiteral("<br>")));
    // The label opens the maker link in the system browser itself.
    infoLabel->setOpenExternalLinks(true);
}

QString AboutDialog::Platform()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("WINDOWS");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MACOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("LINUX");
#else
    // On other systems the kernel name is upper-cased, so "freebsd" gives "FREEBSD".
    return QSysInfo::kernelType().toUpper();
#endif
}
