#ifndef ARTWORK_H
#define ARTWORK_H

class QPainter;

// The larger pictures: each paints on a canvas of its own fixed size.
namespace Artwork {
void Splash(QPainter &p);          // 551 x 367
void ApplicationIcon(QPainter &p); // 64 x 64
void UnknownPlayer(QPainter &p);   // 250 x 250
}

#endif
