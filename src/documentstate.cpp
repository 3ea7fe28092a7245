/*
 * Turns a controller's players, table rows and matches into plain value lists (DocumentState::Of)
 * and compares two such snapshots into a DocumentDelta (DocumentDelta::Between). A match is known
 * by its shape, a number that ShapeCatalogue builds bottom-up from the shapes or leaf serials of
 * its two entries, so the same subtree gets the same shape in both snapshots. Shapes are numbered
 * in the order the catalogue first sees them, so two states can only be compared when the same
 * catalogue made both. An optional Cache lets Of reuse its lists while the controller's version
 * counters and match structure stay the same. Between skips the runs both lists share at their
 * start and end, and looks up only the elements in between by key.
 */
#include "documentstate.h"

#include <algorithm>
#include <functional>

#include "controller.h"
#include "node.h"

// The first serial fills the high 32 bits and the last serial the low 32 bits: serials 3 and 7
// give (3 << 32) | 7.
PositionKey KeyOf(int firstSerial, int lastSerial)
{
    return (PositionKey(quint32(firstSerial)) << 32) | quint32(lastSerial);
}

// A pair seen before gets the number it was given then; a new pair gets the next number below
// zero. Starting from an empty catalogue, (4, 5) gives -1, then (-1, 6) gives -2, and (4, 5) again
// gives -1. (5, 4) is a different pair.
int ShapeCatalogue::MatchShape(int first, int second)
{
    // Leaves are numbered by their serials (never negative), matches below zero.
    const auto it = shapes.constFind({first, second});
    if (it != shapes.constEnd())
        return *it;
    // The size grows by one with each insert, so no number is handed out twice and none can
    // collide with a leaf serial.
    const int shape = -1 - int(shapes.size());
    shapes.insert({first, second}, shape);
    return shape;
}

// A position is keyed by the serials of the first and last leaves it spans.
PositionKey KeyOf(const PlayerNode *position)
{
    return KeyOf(position->FirstLeaf()->info->serial, position->LastLeaf()->info->serial);
}

namespace {

// How many elements two lists share at their start and then at their end:
// most edits leave both ends of a document's lists alone, and only what lies
// between needs looking up.
struct Ends
{
    // The number of equal elements at the start of both lists.
    qsizetype top = 0;
    // The number of equal elements at the end, never overlapping the start run in the shorter
    // list.
    qsizetype bottom = 0;

    // Whether index i lies between the two runs: with size 10, top 3 and bottom 2, that is 3 to 7.
    template <typename T>
    bool InMiddle(const QList<T> &list, qsizetype i) const
    {
        return i >= top && i < list.size() - bottom;
    }
};

template <typename T, typename Same>
Ends CommonEnds(const QList<T> &a, const QList<T> &b, Same same)
{
    Ends ends;
    const qsizetype shorter = std::min(a.size(), b.size());
    while (ends.top < shorter && same(a.at(ends.top), b.at(ends.top)))
        ++ends.top;
    // Stops when the two runs together cover the shorter list. a = [1,2,3] and b = [1,2,9,3] give
    // top 2, then bottom 1, because 3 matches 3 and top + bottom reaches 3.
    while (ends.top + ends.bottom < shorter
           && same(a.at(a.size() - 1 - ends.bottom), b.at(b.size() - 1 - ends.bottom)))
        ++ends.bottom;
    return ends;
}

// The elements between the list's common ends by their key (`serial` or
// `shape`).
template <typename T, typename Key>
QHash<int, const T *> IndexMiddle(const QList<T> &list, const Ends &ends, Key key)
{
    // The hash points into the list, so the list must stay alive and unchanged while the hash is
    // used. For a duplicate key, the later element wins.
    QHash<int, const T *> index;
    index.reserve(list.size() - ends.top - ends.bottom);
    for (qsizetype i = ends.top; i < list.size() - ends.bottom; ++i)
        index.insert(list.at(i).*key, &list.at(i));
    return index;
}

// 0 when player1 won, 1 when player2 won, and -1 when there is no result or the winner is neither
// entry.
int WinnerOf(const MatchNode *match)
{
    const PlayerInfo *winner = match->result.info;
    if (!winner)
        return -1;
    return winner == match->player1->info ? 0 : winner == match->player2->info ? 1 : -1;
}

// The serial is not compared; callers check it themselves.
bool SamePlayer(const DocumentState::Player &a, const DocumentState::Player &b)
{
    return a.name == b.name && a.memo == b.memo && a.logoFile == b.logoFile;
}

} // namespace

// Entries, rows and matches are each taken from the cache when it is still current, and the cache
// is refreshed afterwards.
DocumentState DocumentState::Of(const Controller &controller, ShapeCatalogue &catalogue, Cache *cache)
{
    DocumentState state;
    if (cache && cache->playersVersion == controller.playersVersion) {
        state.entries = cache->entries;
    } else {
        state.entries.reserve(controller.playerNodes.size());
        for (const PlayerNode *leaf : controller.playerNodes)
            state.entries.append({leaf->info->serial, leaf->info->name, leaf->info->memo, leaf->info->logoFile});
    }
    if (cache && cache->rowsVersion == controller.rowsVersion) {
        state.rows = cache->rows;
    } else {
        state.rows.reserve(controller.players.size());
        for (const PlayerInfo *record : controller.players)
            state.rows.append(record->serial);
    }
    if (cache) {
        cache->playersVersion = controller.playersVersion;
        cache->rowsVersion = controller.rowsVersion;
        cache->entries = state.entries;
        cache->rows = state.rows;
    }

    // Same structure and match count: the cached order and shapes still hold, and only winners and
    // scores are read again, index by index.
    if (cache && cache->structure == MatchNode::Structure()
        && cache->byLevel.size() == controller.matches.size()) {
        state.matches = cache->matches;
        for (qsizetype i = 0; i < cache->byLevel.size(); ++i) {
            const MatchNode *match = cache->byLevel.at(i);
            const int winner = WinnerOf(match);
            // The fields are written only when they differ. Non-const operator[] detaches the
            // list, and a state that changed nothing keeps sharing its data with the cache.
            if (state.matches.at(i).winner != winner)
                state.matches[i].winner = winner;
            if (state.matches.at(i).score != match->score)
                state.matches[i].score = match->score;
        }
        cache->matches = state.matches;
        return state;
    }

    // Entries before the matches they play in: a match's level is above both.
    QList<const MatchNode *> byLevel(controller.matches.cbegin(), controller.matches.cend());
    const auto lowerLevel = [](const MatchNode *a, const MatchNode *b) {
        return a->result.level < b->result.level;
    };
    // stable_sort keeps the controller's order among matches of equal level, so shapes are
    // numbered the same way on every run.
    if (!std::is_sorted(byLevel.cbegin(), byLevel.cend(), lowerLevel))
        std::stable_sort(byLevel.begin(), byLevel.end(), lowerLevel);
    QHash<const MatchNode *, int> shapeOf;
    shapeOf.reserve(byLevel.size());
    // An entry fed by a match takes that match's shape, which lower-level-first order has already
    // recorded; otherwise it takes its leaf serial.
    auto shapeOfEntry = [&shapeOf](const PlayerNode *entry) {
        return entry->match ? shapeOf.value(entry->match) : entry->info->serial;
    };
    state.matches.reserve(byLevel.size());
    for (const MatchNode *match : std::as_const(byLevel)) {
        const int shape = catalogue.MatchShape(shapeOfEntry(match->player1), shapeOfEntry(match->player2));
        shapeOf.insert(match, shape);
        // Stores the shape, the keys of the result position and both entries, the level, the
        // winner and the score.
        state.matches.append({shape, KeyOf(&match->result), KeyOf(match->player1), KeyOf(match->player2),
                              match->result.level, WinnerOf(match), match->score});
    }
    if (cache) {
        cache->structure = MatchNode::Structure();
        cache->byLevel = byLevel;
        cache->matches = state.matches;
    }
    return state;
}

DocumentDelta DocumentDelta::Between(const DocumentState &from, const DocumentState &to)
{
    DocumentDelta delta;

    // States taken while no record changed share their entries.
    if (!from.entries.isSharedWith(to.entries)) {
        // An edited player does not count as the same, so it falls into the middle and is reported
        // as edited.
        const Ends ends = CommonEnds(from.entries, to.entries, [](const auto &a, const auto &b) {
            return a.serial == b.serial && SamePlayer(a, b);
        });
        const auto before = IndexMiddle(from.entries, ends, &DocumentState::Player::serial);
        const auto after = IndexMiddle(to.entries, ends, &DocumentState::Player::serial);
        // Players in the old middle with no serial in the new middle are removed.
        for (qsizetype i = ends.top; i < from.entries.size() - ends.bottom; ++i) {
            if (!after.contains(from.entries.at(i).serial))
                delta.removedPlayers.append(from.entries.at(i).serial);
        }
        for (qsizetype i = ends.top; i < to.entries.size() - ends.bottom; ++i) {
            const DocumentState::Player &player = to.entries.at(i);
            const DocumentState::Player *earlier = before.value(player.serial);
            // An added player carries its index in the new entry list.
            if (!earlier)
                delta.addedPlayers.append({int(i), player});
            else if (!SamePlayer(*earlier, player))
                delta.editedPlayers.append(player);
        }
    }

    delta.rowsChanged = from.rows != to.rows;
    if (delta.rowsChanged) {
        const Ends ends = CommonEnds(from.rows, to.rows, std::equal_to<int>());
        delta.keptTop = int(ends.top);
        delta.keptBottom = int(ends.bottom);
        // Only the rows between the kept ends are sent: from [1,2,3,4] to [1,5,4] keeps top 1 and
        // bottom 1 and sends [5].
        delta.middleRows = to.rows.mid(ends.top, to.rows.size() - ends.top - ends.bottom);
    }

    // A match of the same shape at the same place from either end is the same
    // match, and only its winner and score can differ; the matches between
    // are looked up by shape.
    const Ends ends = CommonEnds(from.matches, to.matches, [](const auto &a, const auto &b) {
        return a.shape == b.shape;
    });
    const auto beforeMatches = IndexMiddle(from.matches, ends, &DocumentState::Match::shape);
    const auto afterMatches = IndexMiddle(to.matches, ends, &DocumentState::Match::shape);
    // Walks the old middle backwards, so the higher-level matches (those listed later) are removed
    // first.
    for (qsizetype i = from.matches.size() - 1 - ends.bottom; i >= ends.top; --i) {
        if (!afterMatches.contains(from.matches.at(i).shape))
            delta.removedMatches.append(from.matches.at(i).key);
    }
    // True only when there were matches and every one of them is removed.
    delta.removesAllMatches = !from.matches.isEmpty() && delta.removedMatches.size() == from.matches.size();
    // Maps the end run across lists of different size: with 10 old and 8 new matches, new index 7
    // is old index 9.
    const qsizetype shift = from.matches.size() - to.matches.size();
    for (qsizetype i = 0; i < to.matches.size(); ++i) {
        const DocumentState::Match &match = to.matches.at(i);
        const DocumentState::Match *earlier = nullptr;
        // Start run uses the same index, end run uses the shifted index, and the middle looks up
        // by shape; no match there means the match was added, with its two entry keys.
        if (i < ends.top)
            earlier = &from.matches.at(i);
        else if (!ends.InMiddle(to.matches, i))
            earlier = &from.matches.at(i + shift);
        else if (!(earlier = beforeMatches.value(match.shape)))
            delta.addedMatches.append({match.entry1, match.entry2});
        // A known match reports a winner that changed. A new match reports one only when it
        // already has a winner.
        if (earlier ? earlier->winner != match.winner : match.winner != -1)
            delta.winners.append({match.key, match.winner});
        if (earlier ? earlier->score != match.score : match.score.has_value())
            delta.scores.append({match.key, match.score});
    }
    return delta;
}

// removesAllMatches and the kept row counts are not checked, because they only go with
// removedMatches and rowsChanged.
bool DocumentDelta::IsEmpty() const
{
    return removedMatches.isEmpty() && removedPlayers.isEmpty() && addedPlayers.isEmpty() && editedPlayers.isEmpty()
           && !rowsChanged && addedMatches.isEmpty() && winners.isEmpty() && scores.isEmpty();
}
