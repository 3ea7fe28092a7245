#ifndef ORDERTABLE_H
#define ORDERTABLE_H

#include <QList>
#include <QPen>
#include <QWidget>

#include <functional>

#include "model/derivedbracket.h"
#include "scene/namewidths.h"

class MatchNode;
class QPagedPaintDevice;
class QPainter;

// Playing order: ascending level, then the row of the match's first leaf.
bool MatchLessThan(const MatchNode *a, const MatchNode *b);

// The "Orders" tab: every match with its running number, level and entries.
class OrderTable : public QWidget
{
    Q_OBJECT
public:
    explicit OrderTable(QWidget *parent);

    void Recompute();
    // After a change of scores alone: only the score column can change.
    void RecomputeScores();
    void Print(QPainter *painter, QPagedPaintDevice *device);

    // The bracket column's header and its short name of each section, which
    // the order export writes too.
    static QString SectionHeader();
    static QString SectionText(DerivedBracket::Section section);

    int top;
    int left;
    int levelX;
    // Left of the bracket column, which shows only with sectionOf set.
    int sectionX = 0;
    int player1X;
    int player2X;
    // The score column shows only while some match has a score.
    bool showScores = false;
    int scoreX = 0;
    int right;
    int rowHeight;
    QPen headerPen;
    QPen rowPen;
    const QList<MatchNode *> *matchList;
    // The running number of a match, for the rows and the open entries;
    // set with matchList.
    std::function<int(const MatchNode *)> matchNumber;
    // The section each match is played in; set only when the format has
    // more than one, and then the bracket column shows.
    std::function<DerivedBracket::Section(const MatchNode *)> sectionOf;
    // The round of a match within its section, which the level column
    // shows; set with sectionOf (without it the level is the match's
    // column of the drawing).
    std::function<int(const MatchNode *)> roundOf;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The columns are measured anew for the words of a new language.
    void changeEvent(QEvent *event) override;

private:
    void DrawHeader(QPainter &painter, int y);
    void DrawRow(QPainter &painter, int y, const MatchNode *match);

    NameWidths nameWidths;
    // The width of each entry column.
    int entryWidth = 0;
};

#endif // ORDERTABLE_H
