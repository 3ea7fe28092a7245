/*
 * Shows a table widget in a white, frameless scroll area and draws a frame in the highlight colour
 * around it while the area has focus. Focus changes repaint the area, so the frame follows them.
 */
#include "tables/tablepage.h"

#include <QEvent>
#include <QPainter>

TablePage::TablePage(QWidget *table, QWidget *parent)
    : QScrollArea(parent)
{
    setWidget(table);
    // A white palette plus auto-fill paints the background white.
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    // The frame's room stays free whether it is drawn or not, so taking the
    // focus moves nothing.
    setViewportMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth);
}

bool TablePage::event(QEvent *event)
{
    // The base class paints first, so the focus frame is drawn over it.
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FrameWidth, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin));
        // A pen is centred on its path, so an inset of half its width keeps the whole stroke
        // inside rect().
        const qreal half = FrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
    return handled;
}

void TablePage::focusInEvent(QFocusEvent *event)
{
    QScrollArea::focusInEvent(event);
    // A repaint lets the frame appear as focus arrives.
    update();
}

void TablePage::focusOutEvent(QFocusEvent *event)
{
    QScrollArea::focusOutEvent(event);
    // A repaint lets the frame vanish as focus leaves.
    update();
}
