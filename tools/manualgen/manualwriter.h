#ifndef MANUALWRITER_H
#define MANUALWRITER_H

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// Lays out a manual written in HTML, with its pictures, on A4 pages and
// writes it as a PDF file with the fonts embedded.
class ManualWriter
{
public:
    ManualWriter(const QString &html, const QString &styleSheet, const QString &fontFamily);

    // Pictures are shrunk to this share of their size on screen, and never
    // wider than the text.
    static constexpr double PictureScale = 0.7;

    void AddPicture(const QString &name, const QImage &image);
    // Fills the table that the comment <!--shortcuts:Heading|Heading-->
    // stands for.
    void SetShortcuts(const QList<QPair<QString, QString>> &shortcuts);
    // False with a message when the manual refers to a picture it was not
    // given or the file cannot be written.
    bool Write(const QString &path, QString &error);

private:
    QString html;
    QString styleSheet;
    QString fontFamily;
    QHash<QString, QImage> pictures;
    QList<QPair<QString, QString>> shortcuts;

    QString ShortcutTable(const QString &keyLines) const;
};

#endif // MANUALWRITER_H
