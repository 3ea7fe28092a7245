#ifndef NODE_H
#define NODE_H

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

class MatchNode;

// "No place yet" in PlayerInfo::rank.
constexpr int NoRank = 0xFFFFFF;

// One entered player.
struct PlayerInfo
{
    int index = 0;        // row in the controller's display order
    int rank = NoRank;    // place, or NoRank
    bool redraw = false;  // the player's items rebuild at the next refresh
    int serial = 0;       // names the player in the edit history; unique in a document
    QString name;
    QString memo;
    QString logoFile;
};

// The points each entry of a match made, the first entry's first. A match
// without a score has none at all, which is not the same as 0-0.
struct MatchScore
{
    int first = 0;
    int second = 0;

    friend bool operator==(const MatchScore &a, const MatchScore &b)
    {
        return a.first == b.first && a.second == b.second;
    }
    friend bool operator!=(const MatchScore &a, const MatchScore &b) { return !(a == b); }
};

class Node
{
public:
    virtual ~Node() = default;
};

// A position of the bracket: a leaf for an entered player, or the result of
// a match (then `match` is set and `info` is the winner, if any).
//
// Levels: a leaf is 0; the root match of a tree has the height of its tree;
// every match below has its parent's level minus one, so a short branch
// joined to a tall one is stretched towards the root's column.
//
// Brackets may be as deep as they are wide, so nothing here recurses down a
// tree: deep chains of matches must neither cost a walk per question nor
// overflow the stack.
class PlayerNode : public Node
{
public:
    int textRow = 0;                // scratch row of the bracket text export
    int level = 0;                  // drawing column
    PlayerInfo *info = nullptr;
    MatchNode *match = nullptr;     // null for a leaf
    MatchNode *parent = nullptr;    // the match this position plays in
    // A position of a match the tournament format derives from the user's
    // bracket (third place, losers' bracket, grand final): not the user's to
    // drag or delete.
    bool derived = false;
    // A derived match's entry that another match feeds: its winner or loser
    // plays here (`info`, null while that match is open). Such an entry is a
    // leaf of its own on row `slotRow`, below the players' rows.
    const MatchNode *source = nullptr;
    bool sourceLoser = false;
    // A slot of a match played only if needed (the second grand final):
    // its open entry says so.
    bool ifNeeded = false;
    int slotRow = 0;

    // The row of a leaf: its player's, or a slot's own.
    int Row() const { return source ? slotRow : info->index; }
    // A slot whose source match is decided and sends no one here: the
    // deciding grand final, once the winners' champion won the first.
    bool NotNeeded() const;
    // The match whose winner or loser plays here: a slot's source, or the
    // match this position is the result of; null for a player's leaf.
    const MatchNode *Feeder() const { return source ? source : match; }
    int Height() const;
    // This position gets newLevel and the matches below one less each. The
    // position must head a tree whose levels agree among themselves, as a
    // root's do: then only a level that differs needs any work.
    void SetLevels(int newLevel);
    // The leaves bounding the run of rows under this position.
    PlayerNode *FirstLeaf();
    PlayerNode *LastLeaf();
    const PlayerNode *FirstLeaf() const;
    const PlayerNode *LastLeaf() const;
    // Drawing point: the left end of the position's centre line.
    QPointF Position() const;
    // Gives place v to every record that could still come out of this position.
    void SetRankDown(int v);

private:
    double CentreY() const;

    mutable double memoY = 0;
    mutable unsigned memoPass = 0;
};

// A result's height is the mean of its entries', so asking every position of
// a tree for its place walks each subtree again and again. While one of these
// lives, each position works its height out once. Whatever moves rows up or
// down (a row's number, the row height) calls Forget(). Passes nest; the
// outermost one rules.
class PositionMemo
{
public:
    PositionMemo();
    ~PositionMemo();
    PositionMemo(const PositionMemo &) = delete;
    PositionMemo &operator=(const PositionMemo &) = delete;

    // Drops every height worked out so far in the open pass.
    static void Forget();

private:
    friend class PlayerNode;
    static unsigned NextPass();
    static unsigned pass;      // 0 while no pass is open
    static unsigned lastPass;
    bool outermost;
};

class MatchNode : public Node
{
public:
    // Both entries must be roots; they become this match's entries.
    MatchNode(PlayerNode *first, PlayerNode *second);
    // Relevels each entry as a root of its own and detaches both.
    ~MatchNode() override;

    MatchNode(const MatchNode &) = delete;
    MatchNode &operator=(const MatchNode &) = delete;

    // 0: the first entry's player wins, 1: the second's, other: no winner.
    void SetWinner(int choice);
    // The winner as a choice (0, 1, or -1 for none); a winner that is neither
    // entry's player any more is cleared on the spot.
    int CheckedWinner();
    // The second entry becomes the first and the first the second; each
    // keeps the points it made.
    void SwapEntries();
    // This match's winner was `formerWinner` until now. Points are made by
    // players: the match above, whose entry that player was, loses its
    // score, and so does each further match above that the former winner
    // had won, as its winner goes too. A match whose entry had no player
    // keeps its score when the entry gets one. True when a score went.
    bool DropScoresOfFormerWinner(const PlayerInfo *formerWinner);

    PlayerNode *player1;
    PlayerNode *player2;
    PlayerNode result;
    std::optional<MatchScore> score;

private:
    friend class PlayerNode;
    // Kept from the moment the match is made: a tree below a match changes
    // only by swapping entries, which keeps its height and moves its leaves.
    int height;
    PlayerNode *firstLeaf;
    PlayerNode *lastLeaf;
};

// Whether any of the matches has a score: the tables show scores only then.
bool AnyScored(const QList<MatchNode *> &matches);

#endif // NODE_H
