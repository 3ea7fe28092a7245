#ifndef PICTURES_H
#define PICTURES_H

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct Illustrations
{
    // Keyed by the names under which the manual's HTML refers to them.
    QHash<QString, QImage> pictures;
    // Each command of the menus that has a key, with its key, in menu order.
    QList<QPair<QString, QString>> shortcuts;
    // The words that the photographed windows show (titles, labels, fields,
    // buttons, lists), so that a check can read what the pictures hold.
    QStringList texts;
};

// Runs the real main window on a sample competition in the given language
// and photographs it at work: the bracket, the drag feedback, the tables, the
// context menu and every dialog, and lists the keys of its commands. Logo
// files are written into workFolder. The settings store must already point at
// a scratch folder.
Illustrations Illustrate(bool chinese, const QString &workFolder);

#endif // PICTURES_H
