/*
 * Provides the drawing pieces the icons share. It has a palette of three-shade tones and
 * FillShape, which gives a path a top-to-bottom gradient, an inner rim of light and a dark
 * outline. Shapes built on FillShape include a page, text lines, a person, a badge with plus or
 * cross glyphs, an arrow, a small bracket and a die. Callers pass positions in the painter's
 * current coordinates, and each helper saves and restores any painter state it changes. WithShadow
 * renders a paint function into an image and lays a blurred, offset copy of its alpha underneath.
 */
#include "iconkit.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <vector>

namespace IconKit {

namespace Palette {
// Each tone is light, mid and dark. FillShape grades the fill from light to mid and outlines in
// dark.
const Tone Blue{QColor(0x86, 0xBB, 0xF9), QColor(0x34, 0x79, 0xD6), QColor(0x1B, 0x4A, 0x94)};
const Tone Green{QColor(0x8A, 0xDC, 0x8F), QColor(0x2F, 0xA6, 0x4C), QColor(0x1A, 0x6A, 0x31)};
const Tone Red{QColor(0xF7, 0x93, 0x86), QColor(0xDB, 0x45, 0x35), QColor(0x93, 0x22, 0x17)};
const Tone Amber{QColor(0xFF, 0xDE, 0x84), QColor(0xF3, 0xAA, 0x2A), QColor(0xA0, 0x63, 0x0A)};
const Tone Steel{QColor(0xEE, 0xF1, 0xF5), QColor(0xAE, 0xB8, 0xC5), QColor(0x52, 0x5E, 0x70)};
const Tone Paper{QColor(0xFF, 0xFF, 0xFF), QColor(0xE2, 0xE8, 0xF0), QColor(0x5E, 0x6B, 0x7E)};
const Tone Wood{QColor(0xE9, 0xB3, 0x79), QColor(0xB8, 0x72, 0x33), QColor(0x6E, 0x3E, 0x14)};
const QColor Ink(0x3A, 0x46, 0x58);
}

// y0 and y1 should be the shape's top and bottom in the current coordinates, since both gradients
// run between them. Fill, rim and outline are three passes over the same path, in that order.
void FillShape(QPainter &p, const QPainterPath &path, const Tone &tone, qreal y0, qreal y1,
               qreal outline)
{
    p.save();
    QLinearGradient fill(0, y0, 0, y1);
    fill.setColorAt(0, tone.light);
    fill.setColorAt(1, tone.mid);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);

    // A rim of light just inside the outline gives the shape its volume;
    // it fades towards the bottom as if lit from above.
    QLinearGradient rim(0, y0, 0, y1);
    rim.setColorAt(0, QColor(255, 255, 255, 150));
    rim.setColorAt(1, QColor(255, 255, 255, 30));
    // The rim pen is outline + 2 wide and centred on the edge, and clipping to the path keeps only
    // its inner half. The outline pass then covers the inner half of its own width. With outline
    // 1.6 in pixel coordinates, the rim shows 1.8 inside, the outline covers 0.8 of that, and 1.0
    // of light stays visible.
    p.setClipPath(path, Qt::IntersectClip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), outline + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();

    // The outline is drawn after restore has removed the clip, so its outer half falls outside the
    // shape.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tone.dark, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

QPainterPath RoundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void Page(QPainter &p, const QRectF &r, qreal fold)
{
    // The sheet is r with its top-right corner cut off along a diagonal that is fold long on each
    // side.
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    FillShape(p, sheet, Palette::Paper, r.top(), r.bottom());

    // The folded-over flap lies on the sheet below the cut, with its inner corner rounded by 1.5.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold - 1.5);
    corner.quadTo(r.right() - fold, r.top() + fold, r.right() - fold + 1.5, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.save();
    // The shade runs from the flap's inner corner, where it is darkest, toward the fold line.
    QLinearGradient shade(r.right() - fold, r.top() + fold, r.right() - fold / 2, r.top() + fold / 2);
    shade.setColorAt(0, QColor(0xC9, 0xD3, 0xE0));
    shade.setColorAt(1, QColor(0xF6, 0xF8, 0xFB));
    p.setBrush(shade);
    p.setPen(QPen(Palette::Paper.dark, Outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(corner);
    p.restore();
}

void TextLines(QPainter &p, const QRectF &r, int count, qreal spacing)
{
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + i * spacing;
        // count is an upper bound, since lines stop once y passes r.bottom.
        if (y > r.bottom())
            break;
        // Ragged right edges look like text rather than a grid.
        const qreal shorten = (i % 3 == 2) ? r.width() * 0.35 : (i % 2) * r.width() * 0.12;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - shorten, y));
    }
    p.restore();
}

void Person(QPainter &p, const QRectF &r, const Tone &tone)
{
    // All sizes follow the width, and the height only sets where the body ends. For width 20 the
    // head radius is 4.8, the head's top touches r.top, and the shoulders begin at r.top + 10.4.
    const qreal w = r.width();
    const qreal headR = w * 0.24;
    const QPointF headC(r.center().x(), r.top() + headR);

    QPainterPath body;
    const qreal shoulderTop = r.top() + headR * 2.0 + w * 0.04;
    body.moveTo(r.left(), r.bottom());
    body.lineTo(r.left(), shoulderTop + w * 0.30);
    body.cubicTo(r.left(), shoulderTop + w * 0.05, r.left() + w * 0.14, shoulderTop,
                 r.left() + w * 0.36, shoulderTop);
    body.lineTo(r.right() - w * 0.36, shoulderTop);
    body.cubicTo(r.right() - w * 0.14, shoulderTop, r.right(), shoulderTop + w * 0.05,
                 r.right(), shoulderTop + w * 0.30);
    body.lineTo(r.right(), r.bottom());
    body.closeSubpath();
    // The body is filled before the head, so the head's outline lies over the shoulders.
    FillShape(p, body, tone, shoulderTop, r.bottom());

    QPainterPath head;
    head.addEllipse(headC, headR, headR);
    FillShape(p, head, tone, headC.y() - headR, headC.y() + headR);
}

void Badge(QPainter &p, QPointF centre, qreal radius, const Tone &tone,
           const std::function<void(QPainter &, QPointF, qreal)> &glyph)
{
    // A white disc 2 units larger is painted first as a ring. The outlined disc comes next, and
    // glyph draws last with the same centre and radius so it can scale itself.
    p.save();
    // A white ring separates the badge from whatever lies beneath it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius + 2.0, radius + 2.0);
    p.restore();

    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    FillShape(p, disc, tone, centre.y() - radius, centre.y() + radius, 1.6);
    glyph(p, centre, radius);
}

// The width is 0.36 × radius with round caps, so glyph ends reach 0.18 × radius past their
// endpoints.
static QPen GlyphPen(qreal radius)
{
    return QPen(Qt::white, radius * 0.36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PlusGlyph(QPainter &p, QPointF c, qreal radius)
{
    p.save();
    p.setPen(GlyphPen(radius));
    // Arms reach 0.52 × radius, or 0.70 with the caps, staying inside the disc.
    const qreal a = radius * 0.52;
    p.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a));
    p.restore();
}

void CrossGlyph(QPainter &p, QPointF c, qreal radius)
{
    p.save();
    p.setPen(GlyphPen(radius));
    // Offsets of 0.40 on both axes make each diagonal reach about 0.57 × radius from the centre,
    // or 0.75 with its cap.
    const qreal a = radius * 0.40;
    p.drawLine(QPointF(c.x() - a, c.y() - a), QPointF(c.x() + a, c.y() + a));
    p.drawLine(QPointF(c.x() - a, c.y() + a), QPointF(c.x() + a, c.y() - a));
    p.restore();
}

void Arrow(QPainter &p, qreal x0, qreal x1, qreal y, const Tone &tone)
{
    // The arrow points toward x1. Shaft and head half-heights are fixed at 5 and 10.5, and only
    // the head's length, 48% of the span, follows x0 and x1. From 8 to 40 the head starts at
    // 24.64.
    const qreal len = x1 - x0;
    const qreal headLen = len * 0.48;
    const qreal shaft = 5.0;
    const qreal head = 10.5;
    QPainterPath arrow;
    arrow.moveTo(x0, y - shaft);
    arrow.lineTo(x1 - headLen, y - shaft);
    arrow.lineTo(x1 - headLen, y - head);
    arrow.lineTo(x1, y);
    arrow.lineTo(x1 - headLen, y + head);
    arrow.lineTo(x1 - headLen, y + shaft);
    arrow.lineTo(x0, y + shaft);
    arrow.closeSubpath();
    FillShape(p, arrow, tone, y - head, y + head);
}

void Bracket(QPainter &p, const QRectF &r)
{
    // Four chips sit at the centres of four equal rows. For a height of 32 they are 4, 12, 20 and
    // 28 below the top, with the semi-finals at 8 and 24 and the final at 16. Lines run from the
    // chips' right edge x1 to x2, then to x3, and the final runs on to the champion chip.
    const qreal chipW = r.width() * 0.32;
    const qreal chipH = 6.0;
    const qreal step = r.height() / 4.0;
    std::vector<qreal> ys;
    for (int i = 0; i < 4; ++i)
        ys.push_back(r.top() + step * (i + 0.5));

    const qreal x1 = r.left() + chipW;
    const qreal x2 = r.left() + r.width() * 0.52;
    const qreal x3 = r.left() + r.width() * 0.68;

    p.save();
    QPen line(Palette::Blue.dark, 2.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    const qreal semi[2] = {(ys[0] + ys[1]) / 2, (ys[2] + ys[3]) / 2};
    for (int m = 0; m < 2; ++m) {
        QPainterPath join;
        join.moveTo(x1, ys[2 * m]);
        join.lineTo(x2, ys[2 * m]);
        join.lineTo(x2, ys[2 * m + 1]);
        join.lineTo(x1, ys[2 * m + 1]);
        join.moveTo(x2, semi[m]);
        join.lineTo(x3, semi[m]);
        p.drawPath(join);
    }
    QPainterPath fin;
    fin.moveTo(x3, semi[0]);
    fin.lineTo(x3, semi[1]);
    fin.moveTo(x3, (semi[0] + semi[1]) / 2);
    fin.lineTo(r.right() - chipW * 0.8, (semi[0] + semi[1]) / 2);
    p.drawPath(fin);
    p.restore();

    // The chips are drawn after the lines, so their outlines cover the line ends.
    for (qreal y : ys)
        FillShape(p, RoundedRect(QRectF(r.left(), y - chipH / 2, chipW, chipH), 2.0),
                  Palette::Blue, y - chipH / 2, y + chipH / 2, 1.6);

    // The final's winner, in gold.
    const qreal finalY = (semi[0] + semi[1]) / 2;
    // The champion chip is 80% of a chip wide and ends at r.right, starting exactly where the
    // final line stops.
    const QRectF champion(r.right() - chipW * 0.8, finalY - chipH / 2, chipW * 0.8, chipH);
    FillShape(p, RoundedRect(champion, 2.0), Palette::Amber, champion.top(), champion.bottom(), 1.6);
}

void Die(QPainter &p, QPointF centre, qreal side, qreal angle)
{
    p.save();
    p.translate(centre);
    // The translation comes first, so the rotation, in degrees, turns the die about centre.
    p.rotate(angle);
    const QRectF face(-side / 2, -side / 2, side, side);
    FillShape(p, RoundedRect(face, side * 0.2), Palette::Paper, face.top(), face.bottom(), 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Red.mid);
    const qreal pip = side * 0.11;
    // Pips sit 0.24 × side from the centre on each axis, with a radius of 0.11 × side.
    const qreal o = side * 0.24;
    // Five pips: four corners and the centre.
    const QPointF pips[5] = {{-o, -o}, {o, -o}, {0, 0}, {-o, o}, {o, o}};
    for (const QPointF &at : pips)
        p.drawEllipse(at, pip, pip);
    p.restore();
}

// A Gaussian blur of the alpha channel, separable and small enough for icons.
static std::vector<float> BlurAlpha(const QImage &src, qreal sigma)
{
    const int w = src.width();
    const int h = src.height();
    // The kernel covers 3 sigma on each side, at least one pixel, and is normalised to sum to 1 so
    // that solid areas keep their alpha. Sigma 2 gives radius 6 and 13 taps.
    const int radius = qMax(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / float(2 * sigma * sigma));
        sum += kernel[i + radius];
    }
    for (float &k : kernel)
        k /= sum;

    std::vector<float> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are read as 32-bit pixels. The caller passes premultiplied ARGB, whose alpha
        // channel premultiplication leaves unchanged.
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(row[x]);
    }
    std::vector<float> tmp(alpha.size());
    // A horizontal pass writes into tmp, then a vertical pass writes back into alpha. Indices
    // outside the image are clamped, repeating the edge pixel, and the results stay between 0 and
    // 255 as floats.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k)
                acc += kernel[k + radius] * alpha[size_t(y) * w + qBound(0, x + k, w - 1)];
            tmp[size_t(y) * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -radius; k <= radius; ++k)
                acc += kernel[k + radius] * tmp[size_t(qBound(0, y + k, h - 1)) * w + x];
            alpha[size_t(y) * w + x] = acc;
        }
    return alpha;
}

QImage WithShadow(QSize size, const std::function<void(QPainter &)> &paint, qreal blur,
                  QPointF offset, int opacity)
{
    // The art is painted once into its own transparent image, and the braces end the painter
    // before the image is read.
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(p);
    }

    // This shifted copy gives the shadow its displacement, while the art itself is later placed at
    // the origin.
    QImage moved(size, QImage::Format_ARGB32_Premultiplied);
    moved.fill(Qt::transparent);
    {
        QPainter p(&moved);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(offset, art);
    }
    const std::vector<float> alpha = BlurAlpha(moved, blur);

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Blurred alpha is scaled by opacity / 255 and clamped, so alpha 200 at opacity 120
            // gives 94. Black at any alpha is a valid premultiplied pixel, since its colour
            // channels are zero.
            const int a = qBound(0, int(alpha[size_t(y) * size.width() + x] * opacity / 255.0f), 255);
            row[x] = qRgba(0, 0, 0, a);
        }
    }
    QPainter p(&out);
    // The unshifted art goes on top of the shadow, and end finishes painting before the conversion
    // to plain ARGB32.
    p.drawImage(0, 0, art);
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

}
