#ifndef ITEM_H
#define ITEM_H

#include <QColor>
#include <QFont>
#include <QGraphicsItemGroup>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

#include "model/layout.h"
#include "model/node.h"

class PlayerNode;
class MatchNode;
class Node;
struct PlayerInfo;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;
class RichTextItem;

// While set, every item rebuilds its content at the next refresh.
extern bool rebuildAll;

// Grows W and H to cover an item of w x h; negative values reset the state.
void UpdateExtents(double w, double h);

// Base of the bracket's graphics items.
class Item : public QGraphicsItemGroup
{
public:
    Item();

    // The children's extent as of the last Refit(); the scene's index files
    // the group by it, and by it alone.
    QRectF boundingRect() const override;
    virtual bool IsMatch() const = 0;
    virtual void UpdateContent() = 0;
    // Moves the item where its node is drawn; true when it moved.
    virtual bool UpdatePosition() = 0;
    virtual Node *GetNode() const = 0;
    virtual QRectF ExtentRect(bool showRoundNumber) const = 0;

protected:
    // Takes the children's extent again after they changed.
    void Refit();

private:
    QRectF extent;
};

// Draws one position: its logo (or the placeholder), name and memo.
class Player : public Item
{
public:
    enum { Type = UserType + 1 };
    explicit Player(PlayerNode *node);

    int type() const override { return Type; }
    bool IsMatch() const override;
    void UpdateContent() override;
    bool UpdatePosition() override;
    Node *GetNode() const override;
    QRectF ExtentRect(bool showRoundNumber) const override;
    // Opens the position's menu (the one a right-click opens) at the point
    // of the screen, and carries out the chosen command.
    void ExecMenu(const QPoint &screenPos);

    QGraphicsPixmapItem *logo = nullptr;
    RichTextItem *nameText = nullptr;
    RichTextItem *memoText = nullptr;
    PlayerNode *node;
    PlayerInfo *shownInfo;
    // Whether the slot showed that its match is not needed.
    bool shownNotNeeded;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Everything the children are built from; a rebuild that would give the
    // same is skipped, so a refresh leaves unchanged items alone.
    struct Content
    {
        QString picturePath;
        QSize pictureSize;
        bool hasName = false;
        QString nameHtml;
        // The name is the program's own plain text, not HTML.
        bool namePlain = false;
        int nameSize = 0;
        QColor nameColor;
        bool hasMemo = false;
        QString memoHtml;
        int memoSize = 0;
        QColor memoColor;

        bool operator==(const Content &other) const;
    };

    Content Describe() const;
    void BuildContent();
    void ArrangeContent();

    Content built;
    // What the children were last placed for: the slot of an undecided
    // match, centred in a column of that width, or a player.
    bool arrangedAsSlot = false;
    double arrangedWidth = -1;
};

// Draws the connector lines of one match.
class Match : public Item
{
public:
    enum { Type = UserType + 2 };
    explicit Match(MatchNode *node);

    int type() const override { return Type; }
    bool IsMatch() const override;
    void UpdateContent() override;
    bool UpdatePosition() override;
    Node *GetNode() const override;
    QRectF ExtentRect(bool showRoundNumber) const override;

    MatchNode *node;
    int shownWinner;
    int shownLevel;
    QList<QGraphicsLineItem *> player1Lines;
    QList<QGraphicsLineItem *> player2Lines;
    QList<QGraphicsLineItem *> resultLines;
    // Each entry's points, at the right end of its line; none without a score.
    QGraphicsSimpleTextItem *score1Text = nullptr;
    QGraphicsSimpleTextItem *score2Text = nullptr;

private:
    // The lines in the item's own coordinates and the two pens: when a
    // rebuild would give the same, the existing lines stay.
    struct Geometry
    {
        std::array<QLineF, 5> lines;
        QPen normalPen;
        QPen winnerPen;

        bool operator==(const Geometry &other) const;
    };

    // What the score labels show and how.
    struct ScoreLook
    {
        std::optional<MatchScore> score;
        QFont font;
        QColor color;

        bool operator==(const ScoreLook &other) const;
    };

    Geometry Measure() const;
    void BuildLines();
    void ApplyPens(int state);
    // Brings the score labels in line with the match; `relaid`: the lines
    // they stand on were built again. True when the labels changed.
    bool ShowScore(bool relaid);

    Geometry built;
    ScoreLook shownScore;
};

#endif // ITEM_H
