#include "documentstate.h"

#include <algorithm>

#include "controller.h"
#include "node.h"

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

// The elements of the list by their key (`serial` or `shape`).
template <typename T, typename Key>
QHash<int, const T *> IndexBy(const QList<T> &list, Key key)
{
    QHash<int, const T *> index;
    index.reserve(list.size());
    for (const T &element : list)
        index.insert(element.*key, &element);
    return index;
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

    if (cache && cache->structure == MatchNode::Structure()
        && cache->byLevel.size() == controller.matches.size()) {
        state.matches = cache->matches;
        for (qsizetype i = 0; i < cache->byLevel.size(); ++i) {
            const MatchNode *match = cache->byLevel.at(i);
            const int winner = WinnerOf(match);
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
    if (!std::is_sorted(byLevel.cbegin(), byLevel.cend(), lowerLevel))
        std::stable_sort(byLevel.begin(), byLevel.end(), lowerLevel);
    QHash<const MatchNode *, int> shapeOf;
    shapeOf.reserve(byLevel.size());
    auto shapeOfEntry = [&shapeOf](const PlayerNode *entry) {
        return entry->match ? shapeOf.value(entry->match) : entry->info->serial;
    };
    state.matches.reserve(byLevel.size());
    for (const MatchNode *match : std::as_const(byLevel)) {
        const int shape = catalogue.MatchShape(shapeOfEntry(match->player1), shapeOfEntry(match->player2));
        shapeOf.insert(match, shape);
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
        const auto before = IndexBy(from.entries, &DocumentState::Player::serial);
        const auto after = IndexBy(to.entries, &DocumentState::Player::serial);
        for (const DocumentState::Player &player : from.entries) {
            if (!after.contains(player.serial))
                delta.removedPlayers.append(player.serial);
        }
        for (qsizetype i = 0; i < to.entries.size(); ++i) {
            const DocumentState::Player &player = to.entries.at(i);
            const DocumentState::Player *earlier = before.value(player.serial);
            if (!earlier)
                delta.addedPlayers.append({int(i), player});
            else if (!SamePlayer(*earlier, player))
                delta.editedPlayers.append(player);
        }
    }

    delta.rowsChanged = from.rows != to.rows;
    if (delta.rowsChanged) {
        const qsizetype shorter = std::min(from.rows.size(), to.rows.size());
        qsizetype top = 0;
        while (top < shorter && from.rows.at(top) == to.rows.at(top))
            ++top;
        qsizetype bottom = 0;
        while (top + bottom < shorter
               && from.rows.at(from.rows.size() - 1 - bottom) == to.rows.at(to.rows.size() - 1 - bottom))
            ++bottom;
        delta.keptTop = int(top);
        delta.keptBottom = int(bottom);
        delta.middleRows = to.rows.mid(top, to.rows.size() - top - bottom);
    }

    // The same trees list their matches in the same order: then only the
    // winners and scores can differ, and no index is needed.
    const bool sameShapes = from.matches.size() == to.matches.size()
        && std::equal(from.matches.cbegin(), from.matches.cend(), to.matches.cbegin(),
                      [](const DocumentState::Match &a, const DocumentState::Match &b) { return a.shape == b.shape; });
    if (sameShapes) {
        for (qsizetype i = 0; i < to.matches.size(); ++i) {
            const DocumentState::Match &match = to.matches.at(i);
            if (from.matches.at(i).winner != match.winner)
                delta.winners.append({match.key, match.winner});
            if (from.matches.at(i).score != match.score)
                delta.scores.append({match.key, match.score});
        }
        return delta;
    }
    const auto beforeMatches = IndexBy(from.matches, &DocumentState::Match::shape);
    const auto afterMatches = IndexBy(to.matches, &DocumentState::Match::shape);
    for (auto it = from.matches.crbegin(); it != from.matches.crend(); ++it) {
        if (!afterMatches.contains(it->shape))
            delta.removedMatches.append(it->key);
    }
    delta.removesAllMatches = !from.matches.isEmpty() && delta.removedMatches.size() == from.matches.size();
    for (const DocumentState::Match &match : to.matches) {
        const DocumentState::Match *earlier = beforeMatches.value(match.shape);
        if (!earlier)
            delta.addedMatches.append({match.entry1, match.entry2});
        if (earlier ? earlier->winner != match.winner : match.winner != -1)
            delta.winners.append({match.key, match.winner});
        if (earlier ? earlier->score != match.score : match.score.has_value())
            delta.scores.append({match.key, match.score});
    }
    return delta;
}

bool DocumentDelta::IsEmpty() const
{
    return removedMatches.isEmpty() && removedPlayers.isEmpty() && addedPlayers.isEmpty() && editedPlayers.isEmpty()
           && !rowsChanged && addedMatches.isEmpty() && winners.isEmpty() && scores.isEmpty();
}
