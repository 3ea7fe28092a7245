/*
 * Draws the program's action icons with QPainter, one function per action in ActionIcons. All
 * coordinates lie within 0–48, and Redo's mirror flips about x = 24, so each icon is laid out on a
 * 48-unit square. Each icon is built from IconKit helpers (FillShape, RoundedRect, Page, Arrow,
 * Person, Badge, Bracket, Die, TextLines) and from the local helpers above it. Drawing order sets
 * the layering, since each later shape covers the earlier ones. Helpers that change the painter's
 * transform, pen or brush wrap that in save and restore, so the next shape starts from the
 * caller's state.
 */
#include "actionicons.h"

#include "iconkit.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

using namespace IconKit;

namespace {

// Darker companions of the palette for parts that sit behind others.
const Tone AmberBack{QColor(0xF6, 0xC3, 0x5A), QColor(0xD9, 0x8C, 0x16), Palette::Amber.dark};
// Each Tone holds three colours, light to dark, as Palette::Amber.dark and Palette::Blue.mid are
// used elsewhere in this file.
const Tone BlueBack{QColor(0xB5, 0xD2, 0xF4), QColor(0x6A, 0x95, 0xCB), QColor(0x2E, 0x52, 0x85)};
const Tone Slate{QColor(0xC3, 0xCC, 0xD8), QColor(0x6F, 0x7C, 0x8F), QColor(0x33, 0x3D, 0x4C)};

// Text as a path so it can be centred on its real ink, not on font metrics.
QPainterPath Glyph(const QString &text, int pixelSize, QPointF centre)
{
    // Bold is set so the glyph reads at icon size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // addText places the text on a baseline at the origin. Moving the path's bounding-box centre
    // onto centre centres the visible ink.
    return path.translated(centre - path.boundingRect().center());
}

// A four-pointed star: four quadratic curves run from tip to tip, each pulled in towards the
// centre by control points waist away. With radius 9 the waist is 1.98, which gives thin, curved
// sides.
void Sparkle(QPainter &p, QPointF c, qreal radius)
{
    const qreal waist = radius * 0.22;
    QPainterPath star;
    star.moveTo(c.x(), c.y() - radius);
    star.quadTo(c.x() + waist, c.y() - waist, c.x() + radius, c.y());
    star.quadTo(c.x() + waist, c.y() + waist, c.x(), c.y() + radius);
    star.quadTo(c.x() - waist, c.y() + waist, c.x() - radius, c.y());
    star.quadTo(c.x() - waist, c.y() - waist, c.x(), c.y() - radius);
    FillShape(p, star, Palette::Amber, c.y() - radius, c.y() + radius, 1.5);
}

// A magic wand whose star sits at tip, its handle running down to the right.
void Wand(QPainter &p, QPointF tip, qreal length)
{
    p.save();
    p.translate(tip);
    // Positive rotation turns clockwise on screen, so the local x axis points down and to the
    // right from the tip.
    p.rotate(45);
    const qreal half = 2.6;
    // The stick leaves 4 units free around the tip for the star and runs to length along the
    // rotated x axis.
    const QRectF stick(4, -half, length - 4, 2 * half);
    // A white halo lifts the wand off the bracket lines beneath it.
    p.setPen(QPen(Qt::white, Outline + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRoundedRect(stick, 1.5, 1.5);
    FillShape(p, RoundedRect(stick, 1.5), Slate, -half, half, 1.6);
    // A paper-coloured band on the first 5 units of the stick marks the end next to the star.
    FillShape(p, RoundedRect(QRectF(4, -half, 5, 2 * half), 1.0), Palette::Paper, -half, half, 1.6);
    p.restore();
    // The transform is restored before the star's halo, so tip is used in icon coordinates again.
    p.save();
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawEllipse(tip, 5.0, 5.0);
    p.restore();
    // Drawn last, so it sits above the halo and the stick.
    Sparkle(p, tip, 9.0);
}

// A floppy disk filling r: the body, its metal shutter and its label.
void Floppy(QPainter &p, const QRectF &r)
{
    // Every measure is scaled from a 36-wide design: SaveFile's 36-wide rect gives s = 1, and Save
    // As's 33-wide one gives s ≈ 0.917.
    const qreal s = r.width() / 36.0;
    const qreal cut = 6 * s;
    const qreal rad = 2.5 * s;
    QPainterPath body;
    // The outline cuts the top-right corner off diagonally by cut and rounds the other three by
    // rad with quadratic curves.
    body.moveTo(r.left() + rad, r.top());
    body.lineTo(r.right() - cut, r.top());
    body.lineTo(r.right(), r.top() + cut);
    body.lineTo(r.right(), r.bottom() - rad);
    body.quadTo(r.right(), r.bottom(), r.right() - rad, r.bottom());
    body.lineTo(r.left() + rad, r.bottom());
    body.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - rad);
    body.lineTo(r.left(), r.top() + rad);
    body.quadTo(r.left(), r.top(), r.left() + rad, r.top());
    FillShape(p, body, Palette::Blue, r.top(), r.bottom());

    const QRectF shutter(r.left() + 8 * s, r.top(), 19 * s, 13 * s);
    FillShape(p, RoundedRect(shutter, 1.0), Palette::Steel, shutter.top(), shutter.bottom(), 1.6);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Blue.dark);
    // The dark slot lies on the shutter, 12 design units from its left edge.
    p.drawRoundedRect(QRectF(shutter.left() + 12 * s, shutter.top() + 3 * s, 4 * s, 7 * s), 1, 1);
    p.restore();

    const QRectF label(r.left() + 6 * s, r.top() + 19 * s, 24 * s, 14 * s);
    FillShape(p, RoundedRect(label, 1.5), Palette::Paper, label.top(), label.bottom(), 1.6);
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xB6, 0xDA), 1.6 * s, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 2; ++i) {
        // Two ruled lines on the label, at 4.5 and 9.5 design units from its top.
        const qreal y = label.top() + (4.5 + 5 * i) * s;
        p.drawLine(QPointF(label.left() + 3.5 * s, y), QPointF(label.right() - 3.5 * s, y));
    }
    p.restore();
}

// A pencil whose tip rests at tip and whose body rises to the upper right.
void Pencil(QPainter &p, QPointF tip, qreal length)
{
    p.save();
    p.translate(tip);
    // Rotating by -45 degrees turns the local x axis up and to the right, so the pencil rises away
    // from the tip.
    p.rotate(-45);
    // The pencil is modelled 31 units long, cone 0–7, body 7–23, ferrule 23–26.5 and eraser
    // 26.5–31, and is scaled so that model length becomes length.
    p.scale(length / 31.0, length / 31.0);
    const qreal half = 4.2;

    QPainterPath cone;
    cone.moveTo(7, -half);
    cone.lineTo(0, 0);
    cone.lineTo(7, half);
    cone.closeSubpath();
    FillShape(p, cone, Tone{QColor(0xFF, 0xEB, 0xC8), QColor(0xEC, 0xC4, 0x8C), Palette::Wood.dark},
              -half, half, 1.6);
    // The dark lead is a smaller triangle drawn over the point of the cone.
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(2.8, -1.7);
    lead.lineTo(2.8, 1.7);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Ink);
    p.drawPath(lead);

    FillShape(p, RoundedRect(QRectF(7, -half, 16, 2 * half), 0.5), Palette::Amber, -half, half, 1.6);
    FillShape(p, RoundedRect(QRectF(23, -half, 3.5, 2 * half), 0.5), Palette::Steel, -half, half, 1.6);
    FillShape(p, RoundedRect(QRectF(26.5, -half, 4.5, 2 * half), 2.0), Palette::Red, -half, half, 1.6);
    p.restore();
}

void DigitDisc(QPainter &p, QPointF centre, qreal radius, const QString &digit)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    FillShape(p, disc, Palette::Blue, centre.y() - radius, centre.y() + radius, 1.6);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The digit's pixel size follows the radius, truncated: radius 7 gives int(10.15) = 10.
    p.drawPath(Glyph(digit, int(radius * 1.45), centre));
    p.restore();
}

// A hooked arrow: its head points left at the upper left, its shaft runs
// right, bends down round a half circle and comes back under itself.
// Undo draws it as it is, Redo mirrored.
void HookArrow(QPainter &p, bool mirrored)
{
    p.save();
    // Translating by 48 and scaling x by -1 maps each x to 48 − x, so Redo is Undo's arrow
    // mirrored across the icon.
    if (mirrored) {
        p.translate(48, 0);
        p.scale(-1, 1);
    }
    const qreal top = 17;
    const qreal bottom = 38;
    // The half circle spans the gap between the two straight runs: (38 − 17) / 2 = 10.5.
    const qreal radius = (bottom - top) / 2;
    const qreal bend = 27;
    QPainterPath centreLine;
    centreLine.moveTo(15, top);
    centreLine.lineTo(bend, top);
    // The arc starts at angle 90, the top of the circle, and sweeps −180 degrees clockwise down
    // the right side to its bottom at y = 38. Its rectangle runs from x 16.5 to 37.5.
    centreLine.arcTo(QRectF(bend - radius, top, 2 * radius, 2 * radius), 90, -180);
    centreLine.lineTo(13, bottom);
    QPainterPathStroker stroker;
    // The centre line is widened to an 8-unit band with flat ends, and its bends are rounded.
    stroker.setWidth(8);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);

    QPainterPath head;
    // The head's base at x = 17 overlaps the shaft, which starts at x = 15, so the union leaves no
    // gap.
    head.moveTo(3, top);
    head.lineTo(17, top - 10.5);
    head.lineTo(17, top + 10.5);
    head.closeSubpath();

    // simplified merges the stroke and the head into one outline, so the overlap draws no inner
    // edge.
    FillShape(p, stroker.createStroke(centreLine).united(head).simplified(), Palette::Blue, top - 10.5,
              bottom + 4);
    p.restore();
}

}

namespace ActionIcons {

void NewFile(QPainter &p)
{
    Page(p, QRectF(12, 4, 28, 40), 10);
    // The sparkle sits at the page's upper-left corner, partly off it.
    Sparkle(p, QPointF(11, 12), 8.5);
}

void OpenFile(QPainter &p)
{
    // The folder's back with its tab, in the darker amber, behind a sheet and the front flap.
    QPainterPath back;
    back.moveTo(4, 11);
    back.quadTo(4, 8, 7, 8);
    back.lineTo(15, 8);
    back.lineTo(18.5, 12);
    back.lineTo(38, 12);
    back.quadTo(41, 12, 41, 15);
    back.lineTo(41, 40);
    back.lineTo(4, 40);
    back.closeSubpath();
    FillShape(p, back, AmberBack, 8, 40);

    FillShape(p, RoundedRect(QRectF(9, 15, 27, 18), 1.0), Palette::Paper, 15, 33, 1.6);
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 19.5), QPointF(32, 19.5));
    p.restore();

    // The front flap is slanted, its top edge shifted right of its bottom, so the folder looks
    // open.
    QPainterPath front;
    front.moveTo(11, 22);
    front.lineTo(45, 22);
    front.quadTo(46.5, 22, 46, 23.5);
    front.lineTo(41, 40);
    front.lineTo(4, 40);
    front.lineTo(9, 23.5);
    front.quadTo(9.5, 22, 11, 22);
    FillShape(p, front, Palette::Amber, 22, 40);
}

void SaveFile(QPainter &p)
{
    Floppy(p, QRectF(6, 5, 36, 37));
}

void SaveFileAs(QPainter &p)
{
    Floppy(p, QRectF(3, 3, 33, 34));
    Pencil(p, QPointF(21, 45), 33);
}

void ExportFile(QPainter &p)
{
    Page(p, QRectF(4, 4, 28, 40), 9);
    TextLines(p, QRectF(9, 12, 14, 28), 6, 5);
    Arrow(p, 18, 46, 30, Palette::Blue);
}

void Print(QPainter &p)
{
    FillShape(p, RoundedRect(QRectF(13, 4, 22, 16), 1.0), Palette::Paper, 4, 20, 1.6);
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 9), QPointF(31, 9));
    p.drawLine(QPointF(17, 13.5), QPointF(27, 13.5));
    p.restore();

    // The printer body is drawn after the input sheet, so it hides the sheet's lower part.
    FillShape(p, RoundedRect(QRectF(4, 17, 40, 20), 4.0), Slate, 17, 37);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x2E, 0x3A));
    p.drawRoundedRect(QRectF(10, 29, 28, 4), 1.5, 1.5);
    // Only the LED's outline is built here; it is filled after the restore.
    QPainterPath led;
    led.addEllipse(QPointF(37.5, 23), 2.0, 2.0);
    p.restore();
    FillShape(p, led, Palette::Green, 21, 25, 1.0);

    // The output sheet is drawn last, over the body and its dark slot.
    FillShape(p, RoundedRect(QRectF(13, 31, 22, 13), 1.0), Palette::Paper, 31, 44, 1.6);
    p.save();
    p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 36), QPointF(31, 36));
    p.drawLine(QPointF(17, 40), QPointF(26, 40));
    p.restore();
}

void Exit(QPainter &p)
{
    QPainterPath doorway;
    doorway.addRect(QRectF(6, 4, 22, 40));
    p.save();
    // The open doorway is filled with a dark vertical gradient behind the door.
    QLinearGradient dark(0, 4, 0, 44);
    dark.setColorAt(0, QColor(0x27, 0x30, 0x3D));
    dark.setColorAt(1, QColor(0x4B, 0x57, 0x69));
    p.setBrush(dark);
    p.setPen(QPen(Palette::Ink, Outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(doorway);
    p.restore();

    // The door has swung open towards the viewer on its left hinge.
    QPainterPath door;
    // The hinge edge runs from y 4 to 44 and the free edge from 8 to 46, so the door leans out
    // towards the viewer.
    door.moveTo(6, 4);
    door.lineTo(19, 8);
    door.lineTo(19, 46);
    door.lineTo(6, 44);
    door.closeSubpath();
    FillShape(p, door, Palette::Wood, 4, 46);
    QPainterPath knob;
    knob.addEllipse(QPointF(16, 27), 1.8, 1.8);
    FillShape(p, knob, Palette::Amber, 25, 29, 1.0);

    Arrow(p, 22, 46, 24, Palette::Red);
}

void Undo(QPainter &p)
{
    HookArrow(p, false);
}

void Redo(QPainter &p)
{
    HookArrow(p, true);
}

void AddPlayer(QPainter &p)
{
    Person(p, QRectF(5, 4, 30, 38), Palette::Blue);
    Badge(p, QPointF(36.5, 35.5), 9, Palette::Green, PlusGlyph);
}

void BatchAddPlayers(QPainter &p)
{
    // The two back figures are drawn first in the darker blue, so the front figure covers their
    // inner halves.
    Person(p, QRectF(2, 6, 22, 28), BlueBack);
    Person(p, QRectF(22, 6, 22, 28), BlueBack);
    Person(p, QRectF(10, 12, 28, 32), Palette::Blue);
    Badge(p, QPointF(37.5, 36.5), 8.5, Palette::Green, PlusGlyph);
}

void ImportPlayers(QPainter &p)
{
    Page(p, QRectF(14, 4, 30, 40), 8);
    p.save();
    // Three rows, 8.5 units apart, each a blue head and a grey line, with a shorter line in the
    // middle row.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 13 + 8.5 * i;
        QPainterPath head;
        head.addEllipse(QPointF(21, y), 2.8, 2.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::Blue.mid);
        p.drawPath(head);
        p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(27, y), QPointF(i == 1 ? 34 : 38, y));
    }
    p.restore();
    Arrow(p, 2, 26, 36, Palette::Green);
}

void AutoArrange(QPainter &p)
{
    Bracket(p, QRectF(3, 2, 42, 38));
    // The wand lies over the bracket's lower right and is drawn after it.
    Wand(p, QPointF(30, 31), 18);
}

void RandomArrange(QPainter &p)
{
    Bracket(p, QRectF(3, 2, 42, 38));
    Die(p, QPointF(35.5, 35), 17, 14);
}

void ClearBrackets(QPainter &p)
{
    Bracket(p, QRectF(3, 2, 42, 38));
    Badge(p, QPointF(36.5, 36), 9, Palette::Red, CrossGlyph);
}

void ShowRoundNumber(QPainter &p)
{
    const QString digits[3] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (int i = 0; i < 3; ++i) {
        // Rows at y 10, 24 and 38; the middle bar is shorter (17 against 22).
        const qreal y = 10 + 14 * i;
        DigitDisc(p, QPointF(11, y), 7, digits[i]);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(22, y - 3, i == 1 ? 17 : 22, 6), 3, 3);
        FillShape(p, bar, Palette::Steel, y - 3, y + 3, 1.6);
    }
}

void Options(QPainter &p)
{
    // Eight teeth, each built from four points: the root at base ± 0.30 radians and the tip at
    // base ± 0.17, so each tooth narrows towards its tip.
    const QPointF c(24, 24);
    const int teeth = 8;
    const qreal outer = 20.5;
    const qreal root = 15.5;
    QPainterPath gear;
    for (int i = 0; i < teeth; ++i) {
        const qreal base = 2 * M_PI * i / teeth;
        const qreal a[4] = {base - 0.30, base - 0.17, base + 0.17, base + 0.30};
        const qreal rr[4] = {root, outer, outer, root};
        for (int k = 0; k < 4; ++k) {
            const QPointF pt(c.x() + rr[k] * std::cos(a[k]), c.y() + rr[k] * std::sin(a[k]));
            if (i == 0 && k == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        // The curve to the next tooth's first root point bulges outwards by 2 %, through a control
        // point at 1.02 × root halfway between the two angles.
        const qreal nextA = 2 * M_PI * (i + 1) / teeth - 0.30;
        const qreal midA = (a[3] + nextA) / 2;
        const QPointF ctrl(c.x() + root * 1.02 * std::cos(midA), c.y() + root * 1.02 * std::sin(midA));
        // After the last tooth the curve ends at 2π − 0.30, the same point as the first moveTo, so
        // closeSubpath adds no stray edge.
        gear.quadTo(ctrl, QPointF(c.x() + root * std::cos(nextA), c.y() + root * std::sin(nextA)));
    }
    gear.closeSubpath();
    gear.addEllipse(c, 6.5, 6.5);
    // With odd-even filling, the inner circle becomes a hole through the gear.
    gear.setFillRule(Qt::OddEvenFill);
    FillShape(p, gear, Palette::Steel, 4, 44);

    p.save();
    p.setBrush(Qt::NoBrush);
    // A faint ring, drawn with a partly transparent pen, marks the hub round the hole.
    p.setPen(QPen(QColor(0x52, 0x5E, 0x70, 110), 1.4));
    p.drawEllipse(c, 11.0, 11.0);
    p.restore();
}

void Help(QPainter &p)
{
    // The page behind the book's cover; its two lines show the page edges along the bottom and the
    // right.
    FillShape(p, RoundedRect(QRectF(12, 8, 28, 36), 1.5), Palette::Paper, 8, 44, 1.6);
    p.save();
    p.setPen(QPen(QColor(0xB4, 0xBF, 0xCD), 1.0));
    p.drawLine(QPointF(15, 41.2), QPointF(38, 41.2));
    p.drawLine(QPointF(37.5, 11), QPointF(37.5, 41));
    p.restore();

    FillShape(p, RoundedRect(QRectF(8, 4, 29, 36), 2.5), Palette::Blue, 4, 40);
    p.save();
    p.setPen(Qt::NoPen);
    // A partly transparent strip down the cover's left side shades the spine.
    p.setBrush(QColor(0x1B, 0x4A, 0x94, 90));
    p.drawRect(QRectF(9, 5, 4.5, 34));
    p.setBrush(Qt::white);
    p.drawPath(Glyph(QStringLiteral("?"), 25, QPointF(25.5, 22)));
    p.restore();
}

void About(QPainter &p)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(24, 24), 20, 20);
    FillShape(p, disc, Palette::Blue, 4, 44);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 14.5), 3.4, 3.4);
    // The letter i's stem, with a short serif at the top left and a wider foot at the bottom,
    // below the dot.
    QPainterPath stem;
    stem.moveTo(20, 20);
    stem.lineTo(27, 20);
    stem.lineTo(27, 33);
    stem.lineTo(29, 33);
    stem.lineTo(29, 36);
    stem.lineTo(19, 36);
    stem.lineTo(19, 33);
    stem.lineTo(21, 33);
    stem.lineTo(21, 23);
    stem.lineTo(20, 23);
    stem.closeSubpath();
    p.drawPath(stem);
    p.restore();
}

}
