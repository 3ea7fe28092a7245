#ifndef ORDERTABLE_H
#define ORDERTABLE_H

#include <QHash>
#include <QList>
#include <QPen>
#include <QWidget>

class MatchNode;
class PlayerNode;
class QPainter;
class QPrinter;

// Playing order: ascending level, then the row of the match's first leaf.
bool MatchLessThan(const MatchNode *a, const MatchNode *b);

// The "Orders" tab: every match with its running number, level and entries.
class OrderTable : public QWidget
{
    Q_OBJECT
public:
    explicit OrderTable(QWidget *parent);

    void Recompute();
    void Print(QPainter *painter, QPrinter *printer);

    int top;
    int left;
    int levelX;
    int player1X;
    int player2X;
    int right;
    int rowHeight;
    QPen headerPen;
    QPen rowPen;
    QList<MatchNode *> *matchList;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DrawHeader(QPainter &painter, int y);
    // done: the running number of every match drawn before, by its result node.
    void DrawRow(QPainter &painter, int y, MatchNode *match, const QHash<const PlayerNode *, int> &done,
                 int number);
};

#endif // ORDERTABLE_H
