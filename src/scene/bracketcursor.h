#ifndef BRACKETCURSOR_H
#define BRACKETCURSOR_H

#include <QHash>
#include <QList>

#include <utility>

#include "model/documentstate.h"

class PlayerNode;

// The positions of a bracket in reading order (down the first column, then
// down each next one) and the moves of a keyboard focus between them. The
// columns are the positions' levels; within one, positions never share rows,
// so their first rows order them as the drawing does. The matches a format
// derives stand on rows below the players', so each column reads the user's
// bracket first and the derived sections after it.
class BracketCursor
{
public:
    // Reads the positions: the players' own and those above them, the
    // matches' results; then the derived matches' slots (leaves on rows of
    // their own below the players') and the results above them. Takes time
    // in step with the number of positions and rows.
    void Read(const QList<PlayerNode *> &leaves, const QList<PlayerNode *> &slotLeaves = {});

    qsizetype Count() const { return order.size(); }
    PlayerNode *At(qsizetype index) const { return order.at(index); }
    // The index of a position that was read; -1 for any other.
    qsizetype IndexOf(const PlayerNode *position) const;
    // The index of the position with the key, so that one taken away and
    // brought back (as undo does, with new nodes) is found again; -1 when
    // none has it.
    qsizetype IndexOf(PositionKey key) const;
    // The key of a position: its players' for the user's own; for a derived
    // one, which has no players of its own while open, its place (column
    // and first row), which the derivation gives it again after undo.
    static PositionKey KeyOf(const PlayerNode *position);
    // The first row of the run of rows under a position.
    static int RowOf(const PlayerNode *position);

    // Tab order: from the last position on to the first, and back.
    qsizetype Next(qsizetype index) const;
    qsizetype Previous(qsizetype index) const;
    // Within the column; at its ends the position stays.
    qsizetype Up(qsizetype index) const;
    qsizetype Down(qsizetype index) const;
    // Where a position that is gone was: in its column the one on its first
    // row or the next below, else the column's last; in an empty column, the
    // same in the nearest column to its left. -1 when there are no positions.
    qsizetype Nearest(int level, int row) const;

    // To the match the position plays in; the winner's position stays.
    static PlayerNode *Right(PlayerNode *position);
    // From a match's result to the entry the focus came from, if it is one
    // of the two, else to the first; a player's own position stays.
    static PlayerNode *Left(PlayerNode *position, const PlayerNode *cameFrom);

private:
    // The index of the first position at or after the place (column, then
    // first row) in reading order; Count() when there is none.
    qsizetype FirstAtOrAfter(const std::pair<int, int> &place) const;

    QList<PlayerNode *> order;
    // Made on the first search by key after a read: most reads never need it.
    mutable QHash<PositionKey, qsizetype> byKey;
};

#endif // BRACKETCURSOR_H
