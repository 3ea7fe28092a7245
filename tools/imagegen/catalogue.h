#ifndef CATALOGUE_H
#define CATALOGUE_H

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// One image of the program: its resource file name, its canvas and the
// painter that draws it.
struct ImageEntry {
    QString fileName;
    QSize size;
    bool alpha;       // false: saved as RGB without an alpha channel
    bool dropShadow;  // lay a soft shadow under the painted shapes
    void (*paint)(QPainter &);
};

const std::vector<ImageEntry> &Catalogue();

// Paints entry into an image of its size and format.
QImage Render(const ImageEntry &entry);

#endif
