/*
 * Builds the reading-order list of bracket positions and answers keyboard focus moves over it.
 * Read gathers the positions by walking up from each row's first leaf, then groups them by column
 * with a counting sort that keeps their row order. FirstAtOrAfter binary-searches that list by
 * (level, first row), which IndexOf and Nearest build on. Searches by key use a hash made on
 * demand and emptied by each Read. Right and Left move between a match's entries and its result
 * without the list.
 */
#include "scene/bracketcursor.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "model/node.h"

namespace {

// Derived positions' keys have the top bit, which no pair of serials has.
constexpr PositionKey DerivedKey = PositionKey(1) << 63;

// Where a position stands in reading order.
std::pair<int, int> PlaceOf(const PlayerNode *position)
{
    // Compared as pairs, level first and row second, which is the order Read leaves in the list.
    return {position->level, BracketCursor::RowOf(position)};
}

} // namespace

int BracketCursor::RowOf(const PlayerNode *position)
{
    return position->FirstLeaf()->Row();
}

PositionKey BracketCursor::KeyOf(const PlayerNode *position)
{
    if (!position->derived)
        return ::KeyOf(position);
    Q_ASSERT(position->level >= 0 && RowOf(position) >= 0);
    // For level 2 and first row 7 the key is the top bit, then 2 in the upper half and 7 in the
    // lower; the assert keeps both non-negative before they are cast to unsigned.
    return DerivedKey | (PositionKey(quint32(position->level)) << 32) | quint32(RowOf(position));
}

void BracketCursor::Read(const QList<PlayerNode *> &leaves, const QList<PlayerNode *> &slotLeaves)
{
    // The slots' rows follow the players', with a heading's row here and
    // there: those rows stay empty.
    int rowCount = int(leaves.size());
    for (const PlayerNode *slot : slotLeaves) {
        Q_ASSERT(slot->Row() >= leaves.size());
        rowCount = std::max(rowCount, slot->Row() + 1);
    }
    // Rows with no leaf, such as a heading's, stay null and are skipped below.
    QList<PlayerNode *> rows(rowCount, nullptr);
    for (PlayerNode *leaf : leaves)
        rows[leaf->Row()] = leaf;
    for (PlayerNode *slot : slotLeaves)
        rows[slot->Row()] = slot;
    // Every position is reached once, from the leaf on its first row; the
    // rows taken in order give each column's positions from the top down.
    QList<PlayerNode *> reached;
    reached.reserve(2 * (leaves.size() + slotLeaves.size()));
    int columns = 1;
    for (PlayerNode *leaf : std::as_const(rows)) {
        if (!leaf)
            continue;
        for (PlayerNode *position = leaf;; position = &position->parent->result) {
            reached.append(position);
            columns = std::max(columns, position->level + 1);
            // The walk climbs only while this leaf is the result's first leaf; at the first match
            // where another leaf comes first, that leaf's walk reaches the result instead.
            if (!position->parent || position->parent->result.FirstLeaf() != leaf)
                break;
        }
    }
    // Then column by column, keeping that order.
    QList<qsizetype> start(columns + 1, 0);
    for (const PlayerNode *position : std::as_const(reached))
        ++start[position->level + 1];
    // start[c + 1] held the count of column c; after the running sum, start[c] is where column c
    // begins: counts 3, 2, 1 give starts 0, 3, 5, 6.
    std::partial_sum(start.begin(), start.end(), start.begin());
    order.resize(reached.size());
    for (PlayerNode *position : std::as_const(reached))
        order[start[position->level]++] = position;
    // Emptied so that the next search by key builds the hash from the new order.
    byKey.clear();
}

qsizetype BracketCursor::FirstAtOrAfter(const std::pair<int, int> &place) const
{
    const auto at = std::lower_bound(order.cbegin(), order.cend(), place,
                                     [](const PlayerNode *position, const std::pair<int, int> &wanted) {
                                         return PlaceOf(position) < wanted;
                                     });
    return at - order.cbegin();
}

qsizetype BracketCursor::IndexOf(const PlayerNode *position) const
{
    const qsizetype at = FirstAtOrAfter(PlaceOf(position));
    return at < order.size() && order.at(at) == position ? at : -1;
}

qsizetype BracketCursor::IndexOf(PositionKey key) const
{
    if (byKey.isEmpty()) {
        byKey.reserve(order.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            byKey.insert(BracketCursor::KeyOf(order.at(i)), i);
    }
    return byKey.value(key, -1);
}

qsizetype BracketCursor::Next(qsizetype index) const
{
    // Wraps round: with 5 positions Next(4) is 0, and Previous(0) gives (0 + 4) % 5 = 4.
    return order.isEmpty() ? -1 : (index + 1) % order.size();
}

qsizetype BracketCursor::Previous(qsizetype index) const
{
    return order.isEmpty() ? -1 : (index + order.size() - 1) % order.size();
}

qsizetype BracketCursor::Up(qsizetype index) const
{
    // The level check keeps Up from crossing into the end of the column to the left.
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
    // Starts no further right than the last column that has positions, then moves left.
    for (int column = std::min(level, order.last()->level); column >= 0; --column) {
        const qsizetype at = FirstAtOrAfter({column, row});
        // The position at or below the row in this column; else the one just before, which is the
        // column's last when the next column starts at `at`.
        if (at < order.size() && order.at(at)->level == column)
            return at;
        if (at > 0 && order.at(at - 1)->level == column)
            return at - 1;
    }
    return 0;
}

PlayerNode *BracketCursor::Right(PlayerNode *position)
{
    return position->parent ? &position->parent->result : position;
}

PlayerNode *BracketCursor::Left(PlayerNode *position, const PlayerNode *cameFrom)
{
    const MatchNode *match = position->match;
    if (!match)
        return position;
    // Any cameFrom other than player2, null included, chooses player1.
    return cameFrom == match->player2 ? match->player2 : match->player1;
}
