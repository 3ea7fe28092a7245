#include "model/documentstate.h"

#include <algorithm>
#include <functional>

#include "model/node.h"

PositionKey KeyOf(int firstSerial, int lastSerial)
{
    return (PositionKey(quint32(firstSerial)) << 32) | quint32(lastSerial);
}

int ShapeCatalogue::MatchShape(int first, int second)
{
    // Leaves are numbered by their serials (never negative), matches below zero.
    const auto it = shapes.constFind({first, second});
    if (it != shapes.constEnd())
        return *it;
    const int shape = -1 - int(shapes.size());
    shapes.insert({first, second}, shape);
    return shape;
}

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
    qsizetype top = 0;
    qsizetype bottom = 0;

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
    while (ends.top + ends.bottom < shorter
           && same(a.at(a.size() - 1 - ends.bottom), b.at(b.size() - 1 - ends.bottom)))
        ++ends.bottom;
    return ends;
}

// The elements between two lists' common ends, paired by their key (`serial`
// or `shape`, never shared by two elements of one list): for each element of
// `to`, the one of `from` it was, or none for a new one; for each element of
// `from`, whether `to` still has it.
template <typename T>
struct Pairs
{
    QList<const T *> earlier;  // by place in the middle of `to`
    QList<bool> kept;          // by place in the middle of `from`
};

template <typename T, typename Key>
Pairs<T> PairMiddles(const QList<T> &from, const QList<T> &to, const Ends &ends, Key key)
{
    const qsizetype fromCount = from.size() - ends.top - ends.bottom;
    const qsizetype toCount = to.size() - ends.top - ends.bottom;
    const T *fromMiddle = from.constData() + ends.top;
    const T *toMiddle = to.constData() + ends.top;
    Pairs<T> pairs;
    pairs.earlier.fill(nullptr, toCount);
    pairs.kept.fill(false, fromCount);

    // Most edits only add elements or only take some away, and the longer
    // list then holds the shorter one in its own order: walking both at once
    // pairs them without an index.
    const bool shrinks = fromCount >= toCount;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < fromCount && j < toCount) {
        if (fromMiddle[i].*key == toMiddle[j].*key) {
            pairs.earlier[j++] = &fromMiddle[i];
            pairs.kept[i++] = true;
        } else if (shrinks) {
            ++i;
        } else {
            ++j;
        }
    }
    if (shrinks ? j == toCount : i == fromCount)
        return pairs;

    pairs.earlier.fill(nullptr);
    pairs.kept.fill(false);
    QHash<int, qsizetype> placeInFrom;
    placeInFrom.reserve(fromCount);
    for (i = 0; i < fromCount; ++i)
        placeInFrom.insert(fromMiddle[i].*key, i);
    for (j = 0; j < toCount; ++j) {
        const auto found = placeInFrom.constFind(toMiddle[j].*key);
        if (found != placeInFrom.constEnd()) {
            pairs.earlier[j] = &fromMiddle[*found];
            pairs.kept[*found] = true;
        }
    }
    return pairs;
}

int WinnerOf(const MatchNode *match)
{
    const PlayerInfo *winner = match->result.info;
    if (!winner)
        return -1;
    return winner == match->player1->info ? 0 : winner == match->player2->info ? 1 : -1;
}

bool SamePlayer(const DocumentState::Player &a, const DocumentState::Player &b)
{
    return a.name == b.name && a.memo == b.memo && a.logoFile == b.logoFile;
}

} // namespace

namespace {

QList<DocumentState::Player> EntriesOf(const DocumentState::Source &source, DocumentState::Cache *cache)
{
    if (cache && cache->playersVersion == source.playersVersion)
        return cache->entries;
    QList<DocumentState::Player> entries;
    entries.reserve(source.playerNodes.size());
    for (const PlayerNode *leaf : source.playerNodes)
        entries.append({leaf->info->serial, leaf->info->name, leaf->info->memo, leaf->info->logoFile});
    if (cache) {
        cache->playersVersion = source.playersVersion;
        cache->entries = entries;
    }
    return entries;
}

QList<int> RowsOf(const DocumentState::Source &source, DocumentState::Cache *cache)
{
    if (cache && cache->rowsVersion == source.rowsVersion)
        return cache->rows;
    QList<int> rows;
    rows.reserve(source.players.size());
    for (const PlayerInfo *record : source.players)
        rows.append(record->serial);
    if (cache) {
        cache->rowsVersion = source.rowsVersion;
        cache->rows = rows;
    }
    return rows;
}

// While the trees stand as they were, only winners and scores can differ
// from the matches last read.
QList<DocumentState::Match> OutcomesOf(DocumentState::Cache &cache)
{
    QList<DocumentState::Match> matches = cache.matches;
    for (qsizetype i = 0; i < cache.byLevel.size(); ++i) {
        const MatchNode *match = cache.byLevel.at(i);
        const int winner = WinnerOf(match);
        if (matches.at(i).winner != winner)
            matches[i].winner = winner;
        if (matches.at(i).score != match->score)
            matches[i].score = match->score;
    }
    cache.matches = matches;
    return matches;
}

QList<DocumentState::Match> MatchesOf(const DocumentState::Source &source, ShapeCatalogue &catalogue,
                                      DocumentState::Cache *cache)
{
    if (cache && cache->structure == source.structure && cache->byLevel.size() == source.matches.size())
        return OutcomesOf(*cache);

    // Entries before the matches they play in: a match's level is above both.
    QList<const MatchNode *> byLevel(source.matches.cbegin(), source.matches.cend());
    const auto lowerLevel = [](const MatchNode *a, const MatchNode *b) {
        return a->result.level < b->result.level;
    };
    if (!std::is_sorted(byLevel.cbegin(), byLevel.cend(), lowerLevel))
        std::stable_sort(byLevel.begin(), byLevel.end(), lowerLevel);
    QHash<const MatchNode *, int> shapeOf;
    shapeOf.reserve(byLevel.size());
    auto shapeOfEntry = [&shapeOf](const PlayerNode *entry) {
        return entry->match ? shapeOf.value(entry->match) : entry->info->serial;
    };
    QList<DocumentState::Match> matches;
    matches.reserve(byLevel.size());
    for (const MatchNode *match : std::as_const(byLevel)) {
        const int shape = catalogue.MatchShape(shapeOfEntry(match->player1), shapeOfEntry(match->player2));
        shapeOf.insert(match, shape);
        matches.append({shape, KeyOf(&match->result), KeyOf(match->player1), KeyOf(match->player2),
                        match->result.level, WinnerOf(match), match->score});
    }
    if (cache) {
        cache->structure = source.structure;
        cache->byLevel = byLevel;
        cache->matches = matches;
    }
    return matches;
}

} // namespace

DocumentState DocumentState::Of(const Source &source, ShapeCatalogue &catalogue, Cache *cache)
{
    DocumentState state;
    state.entries = EntriesOf(source, cache);
    state.rows = RowsOf(source, cache);
    state.matches = MatchesOf(source, catalogue, cache);
    state.format = source.format;
    state.derived.reserve(source.derived.size());
    for (const MatchNode *match : source.derived)
        state.derived.append({WinnerOf(match), match->score});
    state.kept = source.kept;
    return state;
}

DocumentDelta DocumentDelta::Between(const DocumentState &from, const DocumentState &to)
{
    DocumentDelta delta;

    // States taken while no record changed share their entries.
    if (!from.entries.isSharedWith(to.entries)) {
        const Ends ends = CommonEnds(from.entries, to.entries, [](const auto &a, const auto &b) {
            return a.serial == b.serial && SamePlayer(a, b);
        });
        const Pairs<DocumentState::Player> pairs =
            PairMiddles(from.entries, to.entries, ends, &DocumentState::Player::serial);
        for (qsizetype i = 0; i < pairs.kept.size(); ++i) {
            if (!pairs.kept.at(i))
                delta.removedPlayers.append(from.entries.at(ends.top + i).serial);
        }
        for (qsizetype j = 0; j < pairs.earlier.size(); ++j) {
            const DocumentState::Player &player = to.entries.at(ends.top + j);
            const DocumentState::Player *earlier = pairs.earlier.at(j);
            if (!earlier)
                delta.addedPlayers.append({int(ends.top + j), player});
            else if (!SamePlayer(*earlier, player))
                delta.editedPlayers.append(player);
        }
    }

    delta.rowsChanged = from.rows != to.rows;
    if (delta.rowsChanged) {
        const Ends ends = CommonEnds(from.rows, to.rows, std::equal_to<int>());
        delta.keptTop = int(ends.top);
        delta.keptBottom = int(ends.bottom);
        delta.middleRows = to.rows.mid(ends.top, to.rows.size() - ends.top - ends.bottom);
    }

    // A match of the same shape at the same place from either end is the same
    // match, and only its winner and score can differ; the matches between
    // are paired by shape.
    const Ends ends = CommonEnds(from.matches, to.matches, [](const auto &a, const auto &b) {
        return a.shape == b.shape;
    });
    const Pairs<DocumentState::Match> pairs =
        PairMiddles(from.matches, to.matches, ends, &DocumentState::Match::shape);
    for (qsizetype i = pairs.kept.size() - 1; i >= 0; --i) {
        if (!pairs.kept.at(i))
            delta.removedMatches.append(from.matches.at(ends.top + i).key);
    }
    delta.removesAllMatches = !from.matches.isEmpty() && delta.removedMatches.size() == from.matches.size();
    const qsizetype shift = from.matches.size() - to.matches.size();
    for (qsizetype j = 0; j < to.matches.size(); ++j) {
        const DocumentState::Match &match = to.matches.at(j);
        const DocumentState::Match *earlier = nullptr;
        if (j < ends.top)
            earlier = &from.matches.at(j);
        else if (!ends.InMiddle(to.matches, j))
            earlier = &from.matches.at(j + shift);
        else if (!(earlier = pairs.earlier.at(j - ends.top)))
            delta.addedMatches.append({match.entry1, match.entry2});
        if (earlier ? earlier->winner != match.winner : match.winner != -1)
            delta.winners.append({match.key, match.winner});
        if (earlier ? earlier->score != match.score : match.score.has_value())
            delta.scores.append({match.key, match.score});
    }
    if (from.format != to.format)
        delta.format = to.format;
    if (from.derived != to.derived || (!to.derived.isEmpty() && !delta.IsEmpty()))
        delta.derived = to.derived;
    // A change of format keeps results or brings them back: the way back
    // restores exactly those kept.
    if (from.kept != to.kept || (delta.format && !(from.kept.isEmpty() && to.kept.isEmpty())))
        delta.kept = to.kept;
    return delta;
}

bool DocumentDelta::IsEmpty() const
{
    return removedMatches.isEmpty() && removedPlayers.isEmpty() && addedPlayers.isEmpty() && editedPlayers.isEmpty()
           && !rowsChanged && addedMatches.isEmpty() && winners.isEmpty() && scores.isEmpty() && !format
           && !derived && !kept;
}
