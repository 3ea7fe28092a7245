#ifndef ICONKIT_H
#define ICONKIT_H

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// The shared vocabulary of every icon: one palette, one outline width and a
// handful of parts (pages, people, badges, arrows, the bracket) so that all
// icons read as one family.
namespace IconKit {

// A material: the light and mid tones of its vertical gradient and the dark
// tone of its outline.
struct Tone {
    QColor light;
    QColor mid;
    QColor dark;
};

namespace Palette {
extern const Tone Blue;
extern const Tone Green;
extern const Tone Red;
extern const Tone Amber;
extern const Tone Steel;
extern const Tone Paper;
extern const Tone Wood;
extern const QColor Ink;
}

// Every outline in a 48 px icon has this width; at 24 px it still shows.
constexpr qreal Outline = 2.0;

// Fills path with tone's gradient running from y0 to y1, lays a faint
// highlight just inside the edge and strokes the outline.
void FillShape(QPainter &p, const QPainterPath &path, const Tone &tone, qreal y0, qreal y1,
               qreal outline = Outline);

QPainterPath RoundedRect(const QRectF &r, qreal radius);

// A sheet of paper with its top right corner folded over.
void Page(QPainter &p, const QRectF &r, qreal fold = 9.0);
// Text lines on a page, from the top of r downwards.
void TextLines(QPainter &p, const QRectF &r, int count, qreal spacing = 5.0);

// Head and shoulders of a person whose head sits centred at the top of r.
void Person(QPainter &p, const QRectF &r, const Tone &tone);

// A round badge at the lower right of an icon carrying a small white glyph.
void Badge(QPainter &p, QPointF centre, qreal radius, const Tone &tone,
           const std::function<void(QPainter &, QPointF, qreal)> &glyph);
void PlusGlyph(QPainter &p, QPointF centre, qreal radius);
void CrossGlyph(QPainter &p, QPointF centre, qreal radius);

// A block arrow pointing right from the tail x0 to the tip x1 at height y.
void Arrow(QPainter &p, qreal x0, qreal x1, qreal y, const Tone &tone);

// A four-player bracket drawn into r: entries on the left, joined pairwise
// into the final on the right.
void Bracket(QPainter &p, const QRectF &r);

// A die seen from the front, turned by angle degrees around its centre.
void Die(QPainter &p, QPointF centre, qreal side, qreal angle);

// Paints an image of the given size through paint and lays a soft drop
// shadow beneath whatever was drawn.
QImage WithShadow(QSize size, const std::function<void(QPainter &)> &paint,
                  qreal blur = 1.6, QPointF offset = QPointF(0, 1.2), int opacity = 90);

}

#endif
