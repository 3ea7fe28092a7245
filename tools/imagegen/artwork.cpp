/*
 * Paints the three large pictures: the splash screen, the application icon and the placeholder for
 * a player without a picture. Each draws straight onto a painter whose canvas already has the
 * right size, in that canvas's pixel coordinates. Small helpers do the shared work: a radial glow,
 * text turned into a path, a trophy drawn in units of its own height, and a bracket whose winning
 * entry is traced in gold. The splash combines them and relies on their numbers agreeing, so that
 * the gold path, the extra final line and the trophy meet.
 */
#include "artwork.h"

#include "iconkit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

using namespace IconKit;

namespace {

// Shared by the bracket's winning path, the splash's final line, the rule under the name and the
// bottom strip, so they all match.
const QColor Gold(0xF6, 0xBE, 0x3B);

// Light of `colour` at its own alpha in the centre, fading out by `radius`,
// laid over the area.
void Glow(QPainter &p, const QRectF &area, QPointF centre, qreal radius, const QColor &colour)
{
    // The gradient fades from colour at the centre to the same colour at zero alpha at radius, and
    // the transparent end colour continues past it. Only the disc of that radius changes, and
    // filling just area cuts the glow off at area's edges.
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour);
    QColor faded = colour;
    faded.setAlpha(0);
    glow.setColorAt(1, faded);
    p.fillRect(area, glow);
}

// Returns text as a path whose baseline starts at the origin, so callers translate it into place
// and can measure its real ink with boundingRect. A letterSpacing of zero leaves the font's own
// spacing untouched, and a negative one tightens the letters.
QPainterPath TextPath(const QString &text, const QString &family, int pixelSize, int weight,
                      qreal letterSpacing = 0)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// A trophy of the given height standing centred on centre.
void Trophy(QPainter &p, QPointF centre, qreal height, qreal outline)
{
    // Everything inside is drawn in units of height around centre. The shapes run from y = -0.50
    // at the bowl's rim to 0.49 at the foot, so they come out about height pixels tall. Save and
    // restore keep the transform from reaching the caller.
    p.save();
    p.translate(centre);
    p.scale(height, height);
    // Pen widths scale with the transform too, so the outline is divided by height to come out at
    // outline pixels. Height 62 and outline 1.6 give 0.0258 units, which draw as 1.6 pixels.
    const qreal o = outline / height;

    QPainterPath handles;
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath arm;
        arm.moveTo(side * 0.28, -0.40);
        arm.cubicTo(side * 0.52, -0.42, side * 0.52, -0.14, side * 0.14, -0.06);
        // The stroker turns each curved arm into a filled band 0.09 units wide so it can be filled
        // and outlined like the other parts. Both ends of each arm lie inside the bowl, and the
        // bowl, painted last, hides where they join.
        QPainterPathStroker stroker;
        stroker.setWidth(0.09);
        stroker.setCapStyle(Qt::RoundCap);
        handles.addPath(stroker.createStroke(arm));
    }
    FillShape(p, handles.simplified(), Palette::Amber, -0.45, 0.0, o);

    QPainterPath base;
    // The foot is a rounded plinth with a narrower block on top, and simplified unites them under
    // one outline. The gradient limits 0.24 and 0.49 are the block's top and the plinth's bottom.
    base.addRoundedRect(QRectF(-0.27, 0.34, 0.54, 0.15), 0.03, 0.03);
    base.addRect(QRectF(-0.18, 0.24, 0.36, 0.11));
    FillShape(p, base.simplified(), Tone{QColor(0x8A, 0x5A, 0x2B), QColor(0x5E, 0x3A, 0x18),
                                         QColor(0x3A, 0x22, 0x0C)},
              0.24, 0.49, o);

    // The stem runs from 0.06 to 0.25, overlapping the block by 0.01 and passing under the bowl's
    // tip at 0.08, so no gap shows between the parts.
    QPainterPath stem;
    stem.moveTo(-0.05, 0.06);
    stem.lineTo(0.05, 0.06);
    stem.lineTo(0.09, 0.25);
    stem.lineTo(-0.09, 0.25);
    stem.closeSubpath();
    FillShape(p, stem, Palette::Amber, 0.06, 0.25, o);

    QPainterPath bowl;
    bowl.moveTo(-0.31, -0.50);
    bowl.lineTo(0.31, -0.50);
    bowl.cubicTo(0.31, -0.14, 0.18, 0.06, 0.0, 0.08);
    bowl.cubicTo(-0.18, 0.06, -0.31, -0.14, -0.31, -0.50);
    FillShape(p, bowl, Palette::Amber, -0.5, 0.08, o);

    // A soft vertical sheen on the bowl.
    p.setPen(Qt::NoPen);
    // The sheen varies across x only and is brightest at -0.14. Intersecting the band with the
    // bowl keeps it inside the bowl's curve.
    QLinearGradient sheen(-0.2, 0, -0.08, 0);
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 150));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    QPainterPath band;
    band.addRect(QRectF(-0.22, -0.46, 0.16, 0.44));
    p.drawPath(bowl.intersected(band));
    p.restore();
}

// Lines of a bracket of 2^rounds entries between left and right, spread over
// top..bottom; the winning path of entry `winner` is traced in gold.
struct BracketArt {
    QRectF area;
    int rounds;
    // An entry index from 0 to 2^rounds - 1. Its slot in a later round is found by shifting it
    // right once per round.
    int winner;
    QColor line;
    qreal width;
};

void DrawBracketArt(QPainter &p, const BracketArt &art)
{
    // The area splits into rounds + 1 equal columns, one per round plus one for the final, and
    // into one row per entry. A round-r slot covers 2^r rows, and y puts it at their middle. With
    // top 28, height 300 and 3 rounds, rows are 37.5 high, round-0 entry 5 sits at 28 + 37.5 × 5.5
    // = 234.25, and the final slot lands at 28 + 37.5 × 4 = 178.
    const int entries = 1 << art.rounds;
    const qreal colW = art.area.width() / (art.rounds + 1);
    const qreal rowH = art.area.height() / entries;
    auto y = [&](int round, int index) {
        const int span = 1 << round;
        return art.area.top() + rowH * (index * span + span / 2.0);
    };
    auto x = [&](int round) { return art.area.left() + colW * round; };

    p.save();
    p.setBrush(Qt::NoBrush);
    // Each pair of slots gets a join from the right ends of their pills, which take the first 55%
    // of a column, to the next column's left edge.
    for (int round = 0; round < art.rounds; ++round) {
        const int count = entries >> round;
        for (int i = 0; i < count; i += 2) {
            // The pair holds the winner when winner >> round, the winner's slot in this round,
            // falls in the same pair as i. Winner 5 lies in pair i = 4 in round 0, i = 2 in round
            // 1 and i = 0 in round 2.
            const bool gold = (art.winner >> round) / 2 == i / 2;
            QPainterPath join;
            join.moveTo(x(round) + colW * 0.55, y(round, i));
            join.lineTo(x(round + 1), y(round, i));
            join.lineTo(x(round + 1), y(round, i + 1));
            join.lineTo(x(round) + colW * 0.55, y(round, i + 1));
            p.setPen(QPen(art.line, art.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.drawPath(join);
            if (gold) {
                // The trace goes from the winner's pill to the join, then vertically only as far
                // as y(round + 1, w / 2). That is the pair's midpoint, where the next round's slot
                // sits. It is drawn after the plain join, so it lies on top.
                const int w = (art.winner >> round);
                QPainterPath trace;
                trace.moveTo(x(round) + colW * 0.55, y(round, w));
                trace.lineTo(x(round + 1), y(round, w));
                trace.lineTo(x(round + 1), y(round + 1, w / 2));
                p.setPen(QPen(Gold, art.width * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(trace);
            }
        }
    }
    // Entry pills of every round except the final.
    for (int round = 0; round < art.rounds; ++round) {
        const int count = entries >> round;
        for (int i = 0; i < count; ++i) {
            const bool gold = (art.winner >> round) == i;
            // Each pill is 55% of a column wide and 52% of a row high, with a corner radius of
            // half its height so the ends are fully round.
            const QRectF pill(x(round), y(round, i) - rowH * 0.26, colW * 0.55, rowH * 0.52);
            QColor fill = art.line;
            fill.setAlpha(35);
            p.setPen(QPen(gold ? Gold.lighter(115) : art.line, art.width));
            p.setBrush(gold ? Gold : fill);
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        }
    }
    p.restore();
}

}

namespace Artwork {

void Splash(QPainter &p)
{
    const QRectF all(0, 0, 551, 367);
    QLinearGradient sky(0, 0, 551, 367);
    sky.setColorAt(0, QColor(0x1C, 0x3B, 0x73));
    sky.setColorAt(1, QColor(0x0A, 0x16, 0x30));
    p.fillRect(all, sky);

    Glow(p, all, QPointF(470, 170), 300, QColor(0x3C, 0x7B, 0xE0, 110));

    // Three rounds give eight entries in four 53-pixel columns from x = 314. Entry 5 wins, so its
    // gold path ends on the final slot at x = 473, y = 178.
    DrawBracketArt(p, BracketArt{QRectF(314, 28, 212, 300), 3, 5, QColor(0xA9, 0xC8, 0xF2, 130), 1.6});

    // The final: the trophy where the gold path ends.
    p.setPen(QPen(Gold, 1.6 * 1.6, Qt::SolidLine, Qt::RoundCap));
    // The line starts at 314 + 212 × 3/4 = 473, the final column's edge, and runs at the final's y
    // of 178 to x = 486. It has the same width as the bracket's gold trace, 1.6 × 1.6.
    p.drawLine(QPointF(314 + 212 * 3 / 4.0, 178), QPointF(486, 178));
    Glow(p, QRectF(445, 110, 106, 130), QPointF(508, 176), 46, QColor(0xFF, 0xD2, 0x6A, 120));
    // Height 62 around y = 172 places the trophy from about y = 141 to 202.
    Trophy(p, QPointF(510, 172), 62, 1.6);

    // Name, tagline and version, set as paths so their ink can be aligned.
    const QString family = QStringLiteral("DejaVu Sans");
    QPainterPath name = TextPath(QStringLiteral("Lumora"), family, 62, QFont::Bold, -1.5);
    // Translating by the ink's left edge puts the first letter's visible edge exactly at x = 40,
    // whatever the font's side bearing. The baseline goes to y = 178, level with the final.
    name.translate(40 - name.boundingRect().left(), 178);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // A translucent black copy 3 pixels lower, drawn first, is the name's shadow.
    p.drawPath(name.translated(0, 3));
    QLinearGradient ink(0, 178 - 52, 0, 178);
    ink.setColorAt(0, Qt::white);
    ink.setColorAt(1, QColor(0xD5, 0xE4, 0xFA));
    p.setBrush(ink);
    p.drawPath(name);

    p.setBrush(Gold);
    p.drawRoundedRect(QRectF(43, 196, 54, 4), 2, 2);

    QPainterPath tagline = TextPath(QStringLiteral("Tournament Bracket Editor"), family, 17,
                                    QFont::Normal, 0.4);
    // Tagline and version are aligned on their ink at x = 43, like the gold rule, with baselines
    // at 232 and 258.
    tagline.translate(43 - tagline.boundingRect().left(), 232);
    p.setBrush(QColor(0xD5, 0xE4, 0xFA, 230));
    p.drawPath(tagline);

    QPainterPath version = TextPath(QStringLiteral("Version 0.02"), family, 14, QFont::Normal, 0.6);
    version.translate(43 - version.boundingRect().left(), 258);
    p.setBrush(QColor(0x9D, 0xBB, 0xE6));
    p.drawPath(version);

    // The strip fills the canvas's last four rows, 363 to 367.
    p.fillRect(QRectF(0, 363, 551, 4), Gold);
}

void ApplicationIcon(QPainter &p)
{
    QPainterPath tile;
    // On the 64 x 64 canvas the tile leaves 3 pixels left and right, 2 above and 4 below.
    tile.addRoundedRect(QRectF(3, 2, 58, 58), 12, 12);
    QLinearGradient fill(0, 2, 0, 60);
    fill.setColorAt(0, QColor(0x3E, 0x86, 0xE8));
    fill.setColorAt(1, QColor(0x1A, 0x3F, 0x88));
    p.setPen(QPen(QColor(0x13, 0x2F, 0x66), 1.5));
    p.setBrush(fill);
    p.drawPath(tile);

    p.save();
    // The highlight ring lies 1.5 pixels inside the tile's edge and is clipped to the tile, so its
    // 2-pixel stroke shows only inside. Restore drops the clip again.
    p.setClipPath(tile);
    p.setPen(QPen(QColor(255, 255, 255, 90), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 3.5, 55, 55), 11, 11);
    p.restore();

    // Four entries, two semi-finals, and the final leading to the trophy.
    p.save();
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // Entry centres. The semi-final joins meet at their midpoints, 18.5 and 43.5, and the final
    // meets at 31, midway between those.
    const qreal ys[4] = {13, 24, 38, 49};
    for (int m = 0; m < 2; ++m) {
        QPainterPath join;
        join.moveTo(16, ys[2 * m]);
        join.lineTo(23, ys[2 * m]);
        join.lineTo(23, ys[2 * m + 1]);
        join.lineTo(16, ys[2 * m + 1]);
        const qreal mid = (ys[2 * m] + ys[2 * m + 1]) / 2;
        join.moveTo(23, mid);
        join.lineTo(30, mid);
        p.drawPath(join);
    }
    QPainterPath fin;
    // The final's upright is lengthened at both ends by 1.5, half the 3-pixel pen. With flat caps
    // it would otherwise stop at the semi-final lines' centres and leave their outer corners
    // unfilled.
    fin.moveTo(30, 18.5 - 1.5);
    fin.lineTo(30, 43.5 + 1.5);
    fin.moveTo(30, 31);
    fin.lineTo(35, 31);
    p.drawPath(fin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The pills span x = 9 to 17 and are drawn last, covering the line starts at x = 16.
    for (qreal y : ys)
        p.drawRoundedRect(QRectF(9, y - 3, 8, 6), 2.5, 2.5);
    p.restore();

    // Height 30 around y = 31 makes the trophy span about y = 16 to 46, the same band as the
    // bracket.
    Trophy(p, QPointF(46.5, 31), 30, 1.4);
}

void UnknownPlayer(QPainter &p)
{
    const QRectF all(0, 0, 250, 250);
    QLinearGradient back(0, 0, 0, 250);
    back.setColorAt(0, QColor(0xF1, 0xF4, 0xF8));
    back.setColorAt(1, QColor(0xD8, 0xDF, 0xE8));
    p.fillRect(all, back);

    const QColor shape(0xA3, 0xAE, 0xBD);
    // One vertical gradient serves both shoulders and head, so the shading runs on from one to the
    // other.
    QLinearGradient body(0, 60, 0, 250);
    body.setColorAt(0, shape.lighter(108));
    body.setColorAt(1, shape.darker(108));

    QPainterPath shoulders;
    shoulders.moveTo(22, 250);
    shoulders.lineTo(22, 226);
    shoulders.cubicTo(22, 186, 58, 162, 100, 160);
    shoulders.lineTo(150, 160);
    shoulders.cubicTo(192, 162, 228, 186, 228, 226);
    shoulders.lineTo(228, 250);
    shoulders.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shoulders);
    p.drawEllipse(QPointF(125, 92), 58, 58);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(104);
    font.setBold(true);
    QPainterPath mark;
    mark.addText(0, 0, font, QStringLiteral("?"));
    // Centring the ink's bounding box on (125, 94), just below the head's centre at 92, places the
    // mark on the head regardless of font metrics.
    mark.translate(QPointF(125, 94) - mark.boundingRect().center());
    p.setBrush(QColor(0x7E, 0x8A, 0x9B));
    p.drawPath(mark.translated(0, 3));
    p.setBrush(Qt::white);
    p.drawPath(mark);

    p.setPen(QPen(QColor(0xB9, 0xC3, 0xD0), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1 pixel, the 2-pixel pen covers exactly the outermost two pixels on each side.
    p.drawRect(all.adjusted(1, 1, -1, -1));
}

}
