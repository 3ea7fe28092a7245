#ifndef RESULTTABLE_H
#define RESULTTABLE_H

#include <QHash>
#include <QList>
#include <QPen>
#include <QVector>
#include <QWidget>

#include "scene/namewidths.h"

class MatchNode;
struct PlayerInfo;
class QPagedPaintDevice;
class QPainter;

// The "Results" tab: every player with its place.
class ResultTable : public QWidget
{
    Q_OBJECT
public:
    explicit ResultTable(QWidget *parent);

    // Places as the matches' losers' levels give them, or, where a format
    // worked them out, exactly `places` (players missing there have none yet).
    void UpdateResults(const QList<MatchNode *> &matches, const QVector<PlayerInfo *> &players,
                       const QHash<const PlayerInfo *, int> *places = nullptr);
    void Recompute();
    void Print(QPainter *painter, QPagedPaintDevice *device);

    int top;
    int left;
    int playerX;
    int right;
    int rowHeight;
    QPen headerPen;
    QPen rowPen;
    QVector<PlayerInfo *> rows;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The columns are measured anew for the words of a new language.
    void changeEvent(QEvent *event) override;

private:
    void DrawHeader(QPainter &painter, int y);
    void DrawRow(QPainter &painter, int y, const PlayerInfo *record);

    NameWidths nameWidths;
};

#endif // RESULTTABLE_H
