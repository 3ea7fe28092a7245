/*
 * Gives the order table its members' bodies, which draw and compute nothing. MatchLessThan always
 * answers false, so it ranks no match before another.
 */
#include "ordertable.h"

bool MatchLessThan(const MatchNode *, const MatchNode *) { return false; }

OrderTable::OrderTable(QWidget *parent)
    : QWidget(parent), top(30), left(10), levelX(0), player1X(0), player2X(0), right(0), rowHeight(0),
      matchList(nullptr)
{
}
void OrderTable::Recompute() {}
void OrderTable::Print(QPainter *, QPrinter *) {}
void OrderTable::paintEvent(QPaintEvent *) {}
void OrderTable::DrawHeader(QPainter &, int) {}
void OrderTable::DrawRow(QPainter &, int, MatchNode *, QList<PlayerNode *> &, int) {}
