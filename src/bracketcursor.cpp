/*
 * Puts every position of a bracket in one order for keyboard movement. Read climbs from each
 * player row through the results that row begins, then sorts the positions by level, so the order
 * runs column by column, top down. Lookup by node is a binary search on (level, first row); lookup
 * by key uses a hash built at first use and dropped by each Read. Next and Previous wrap over the
 * whole order, Up and Down stay in one column, and Left and Right follow the tree. Read must come
 * before any lookup.
 */
#include "bracketcursor.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "node.h"

namespace {

int RowOf(const PlayerNode *position)
{
    return position->FirstLeaf()->info->index;
}

// Where a position stands in reading order.
std::pair<int, int> PlaceOf(const PlayerNode *position)
{
    return {position->level, RowOf(position)};
}

} // namespace

void BracketCursor::Read(const QList<PlayerNode *> &leaves)
{
    // Each leaf's info->index must be distinct and below leaves.size(), since it picks the leaf's
    // slot here.
    QList<PlayerNode *> rows(leaves.size());
    for (PlayerNode *leaf : leaves)
        rows[leaf->info->index] = leaf;
    // Every position is reached once, from the player on its first row; the
    // rows taken in order give each column's positions from the top down.
    QList<PlayerNode *> reached;
    reached.reserve(2 * leaves.size());
    int columns = 1;
    for (PlayerNode *leaf : std::as_const(rows)) {
        // With four players, row 0 reaches its own position, the winner of its match and the
        // final. Row 1 stops after its own position, because the match above begins at row 0.
        for (PlayerNode *position = leaf;; position = &position->parent->result) {
            reached.append(position);
            columns = std::max(columns, position->level + 1);
            if (!position->parent || position->parent->result.FirstLeaf() != leaf)
                break;
        }
    }
    // Then column by column, keeping that order.
    QList<qsizetype> start(columns + 1, 0);
    for (const PlayerNode *position : std::as_const(reached))
        ++start[position->level + 1];
    // Counting sort: with levels 0, 1 and 2 holding 4, 2 and 1 positions, start goes from
    // {0,4,2,1} to {0,4,6,7}, the first slot of each column. The loop below places each position
    // and advances its column's slot.
    std::partial_sum(start.begin(), start.end(), start.begin());
    order.resize(reached.size());
    for (PlayerNode *position : std::as_const(reached))
        order[start[position->level]++] = position;
    // Keys map to indexes in the old order, so the cache must be rebuilt.
    byKey.clear();
    byKeyMade = false;
}

qsizetype BracketCursor::IndexOf(const PlayerNode *position) const
{
    // The search relies on order being sorted by (level, row), which Read gives because rows are
    // taken in increasing order. A node that is absent, or a different node at the same place,
    // gives -1.
    const auto at = std::lower_bound(order.cbegin(), order.cend(), PlaceOf(position),
                                     [](const PlayerNode *other, const std::pair<int, int> &place) {
                                         return PlaceOf(other) < place;
                                     });
    return at != order.cend() && *at == position ? at - order.cbegin() : -1;
}

qsizetype BracketCursor::IndexOf(PositionKey key) const
{
    // Built at the first key lookup after each Read, then reused.
    if (!byKeyMade) {
        byKey.reserve(order.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            byKey.insert(KeyOf(order.at(i)), i);
        byKeyMade = true;
    }
    return byKey.value(key, -1);
}

qsizetype BracketCursor::Next(qsizetype index) const
{
    // With 7 positions, Next(6) is 0 and Previous(0) is 6.
    return order.isEmpty() ? -1 : (index + 1) % order.size();
}

qsizetype BracketCursor::Previous(qsizetype index) const
{
    return order.isEmpty() ? -1 : (index + order.size() - 1) % order.size();
}

qsizetype BracketCursor::Up(qsizetype index) const
{
    // At the top of a column Up stays put and does not move into the previous column.
    if (index > 0 && order.at(index - 1)->level == order.at(index)->level)
        return index - 1;
    return index;
}

qsizetype BracketCursor::Down(qsizetype index) const
{
    if (index + 1 < order.size() && order.at(index + 1)->level == order.at(index)->level)
        return index + 1;
    return index;
}

qsizetype BracketCursor::Nearest(int level, int row) const
{
    if (order.isEmpty())
        return -1;
    // Tries the column asked for, capped at the last, then each column to its left. In a column it
    // takes the first position at or below the row, or else the last one above it.
    for (int column = std::min(level, order.last()->level); column >= 0; --column) {
        const auto at = std::lower_bound(order.cbegin(), order.cend(), std::make_pair(column, row),
                                         [](const PlayerNode *position, const std::pair<int, int> &place) {
                                             return PlaceOf(position) < place;
                                         });
        if (at != order.cend() && (*at)->level == column)
            return at - order.cbegin();
        if (at != order.cbegin() && (*(at - 1))->level == column)
            return at - order.cbegin() - 1;
    }
    return 0;
}

PlayerNode *BracketCursor::Right(PlayerNode *position)
{
    // The final result has no parent, so Right leaves it where it is.
    return position->parent ? &position->parent->result : position;
}

PlayerNode *BracketCursor::Left(PlayerNode *position, const PlayerNode *cameFrom)
{
    const MatchNode *match = position->match;
    if (!match)
        return position;
    // Returning to player2 only when it was the position left, so moving right and then left comes
    // back to the same entry.
    return cameFrom == match->player2 ? match->player2 : match->player1;
}
