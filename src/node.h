#ifndef NODE_H
#define NODE_H

#include <QPointF>
#include <QString>

class MatchNode;

// "No place yet" in PlayerInfo::rank.
constexpr int NoRank = 0xFFFFFF;

// One entered player.
struct PlayerInfo
{
    int index = 0;        // row in the controller's display order
    int rank = NoRank;    // place, or NoRank
    bool redraw = false;  // the player's items rebuild at the next refresh
    QString name;
    QString memo;
    QString logoFile;
};

class Node
{
public:
    virtual ~Node() = default;
};

// A position of the bracket: a leaf for an entered player, or the result of
// a match (then `match` is set and `info` is the winner, if any).
class PlayerNode : public Node
{
public:
    int textRow = 0;                // scratch row of the bracket text export
    int level = 0;                  // drawing column
    PlayerInfo *info = nullptr;
    MatchNode *match = nullptr;     // null for a leaf
    MatchNode *parent = nullptr;    // the match this position plays in

    int Height() const;
    void SetLevels(int newLevel, int mode);
    PlayerNode *FirstLeaf();
    PlayerNode *LastLeaf();
    QPointF Position() const;
    void SetRankDown(int v);
};

class MatchNode : public Node
{
public:
    MatchNode(PlayerNode *first, PlayerNode *second);
    ~MatchNode() override;

    MatchNode(const MatchNode &) = delete;
    MatchNode &operator=(const MatchNode &) = delete;

    // 0: the first entry's player wins, 1: the second's, other: no winner.
    void SetWinner(int choice);

    PlayerNode *player1;
    PlayerNode *player2;
    PlayerNode result;
};

#endif // NODE_H
