#ifndef LOGOS_H
#define LOGOS_H

#include <QColor>
#include <QString>

// Paints a round club badge with one letter and saves it as a PNG file, so
// the sample players have logos to show.
bool WriteLogo(const QString &path, const QString &letter, const QColor &color);

#endif // LOGOS_H
