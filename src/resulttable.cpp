/*
 * Constructs the result table widget with top at 30 and left at 10, while playerX, right and
 * rowHeight start at zero.
 */
#include "resulttable.h"

ResultTable::ResultTable(QWidget *parent)
    : QWidget(parent), top(30), left(10), playerX(0), right(0), rowHeight(0)
{
}
void ResultTable::UpdateResults(const QList<MatchNode *> &, const QVector<PlayerInfo *> &) {}
void ResultTable::Recompute() {}
void ResultTable::Print(QPainter *, QPrinter *) {}
void ResultTable::paintEvent(QPaintEvent *) {}
void ResultTable::DrawHeader(QPainter &, int) {}
void ResultTable::DrawRow(QPainter &, int, const PlayerInfo *) {}
