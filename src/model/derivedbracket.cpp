/*
 * Keeps the matches a tournament format derives as nodes; index k ties together matches, shapes,
 * rounds, onlyIfSecondWon and seen, and indexOf maps a node back to k. Rebuild makes the nodes and
 * Place numbers their rows and columns. SetOutcomes, SetStoredOutcome and Resolve go through the
 * matches in index order, since FillSlots on a match reads the outcomes of lower indices. Results
 * that no longer fit their match wait in carried between calls and are placed by pairing in
 * Resolve. TakeResults empties every match and hands all results back.
 */
#include "model/derivedbracket.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Entry = TournamentFormat::Entry;
using Bracket = TournamentFormat::Bracket;

// Who comes out of a match as its winner or its loser; null while it is
// open. A winner who is neither entry's player any more counts as none.
PlayerInfo *OutOf(const MatchNode *match, bool loser)
{
    PlayerInfo *winner = match->result.info;
    PlayerInfo *first = match->player1->info;
    PlayerInfo *second = match->player2->info;
    // A winner left over from players the entries no longer hold gives nothing, so a slot fed from
    // here empties rather than showing a player who did not play this match.
    if (!winner || (winner != first && winner != second))
        return nullptr;
    if (!loser)
        return winner;
    return winner == first ? second : first;
}

DerivedBracket::Section SectionOfBracket(Bracket bracket)
{
    switch (bracket) {
    case Bracket::ThirdPlace:
        return DerivedBracket::Section::ThirdPlace;
    case Bracket::Losers:
        return DerivedBracket::Section::Losers;
    case Bracket::GrandFinal:
    case Bracket::GrandFinalReset:
        break;
    }
    // Both grand finals, and any value the switch does not name, fall through to the grand final's
    // section.
    return DerivedBracket::Section::GrandFinal;
}

} // namespace

DerivedBracket::~DerivedBracket()
{
    Clear();
}

DerivedBracket::Shape DerivedBracket::ShapeOf(const TournamentFormat::DerivedMatch &match)
{
    // Only what fixes who feeds the match is captured: the bracket, each entry's kind and its
    // source match, winners' or derived; the round and onlyIfSecondWon are left out, so Fits does
    // not compare them.
    return {match.bracket, {match.first.kind, match.second.kind}, {match.first.match, match.second.match},
            {match.first.derived, match.second.derived}};
}

bool DerivedBracket::Fits(const TournamentFormat &derivation) const
{
    const QList<TournamentFormat::DerivedMatch> &wanted = derivation.Matches();
    // A different number of matches never fits; otherwise the shapes are compared field by field
    // in index order, since Shape has no equality operator.
    if (wanted.size() != shapes.size())
        return false;
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        const Shape want = ShapeOf(wanted.at(k));
        const Shape &have = shapes.at(k);
        for (int i = 0; i < 2; ++i) {
            if (want.kinds[i] != have.kinds[i] || want.winners[i] != have.winners[i]
                || want.derived[i] != have.derived[i])
                return false;
        }
        if (want.bracket != have.bracket)
            return false;
    }
    return true;
}

void DerivedBracket::Clear()
{
    // Highest first: each match's destructor relevels its entries.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it)
        delete *it;
    // Slots are deleted only after every match, since the matches' destructors touch their
    // entries; a losers' winner entry is a match's own result node and needs no delete of its own.
    qDeleteAll(slotLeaves);
    matches.clear();
    indexOf.clear();
    slotLeaves.clear();
    shapes.clear();
    rounds.clear();
    onlyIfSecondWon.clear();
    seen.clear();
    carried.clear();
    headings.clear();
    rows = 0;
}

void DerivedBracket::Rebuild(const TournamentFormat &derivation, const QList<Result> &carriedToo)
{
    const QList<TournamentFormat::DerivedMatch> &wanted = derivation.Matches();
    QList<Result> kept;
    kept.reserve(matches.size());
    QList<Result> pending = carried;
    // kept gets one result per index below both counts, even an empty one, so kept.at(k) belongs
    // to new match k; an old match past the new count passes on only a result with a winner or
    // points.
    for (qsizetype k = 0; k < matches.size(); ++k) {
        const MatchNode *match = matches.at(k);
        // The players recorded are those seen when the outcome was last checked, not those the
        // entries hold now, so Resolve can tell whether the new match at this index still has
        // them.
        const Result result{int(k), seen.at(k).first, seen.at(k).second, match->result.info, match->score};
        // A result of a match that is gone looks for its pairing.
        if (k < wanted.size())
            kept.append(result);
        else if (result.winner || result.score)
            pending.append(result);
    }
    // The caller's results follow those already carried and those of the matches that are gone, an
    // order that Resolve's stable sort keeps among equal indices.
    pending.append(carriedToo);
    // Clear empties carried too, hence the copy already taken into pending.
    Clear();
    carried = pending;

    matches.reserve(wanted.size());
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        const TournamentFormat::DerivedMatch &derived = wanted.at(k);
        PlayerNode *entries[2];
        for (int i = 0; i < 2; ++i) {
            const Entry &entry = i == 0 ? derived.first : derived.second;
            const bool fromWinners = entry.kind == Entry::WinnersLoser || entry.kind == Entry::WinnersWinner;
            // Inside the losers' bracket a winner goes on as the entry
            // itself: the bracket is one tree.
            if (entry.kind == Entry::DerivedWinner && derived.bracket == Bracket::Losers
                && wanted.at(entry.derived).bracket == Bracket::Losers) {
                // The entry is the earlier match's own result node; the assert holds that no other
                // match has taken it as an entry yet.
                entries[i] = &matches.at(entry.derived)->result;
                Q_ASSERT(!entries[i]->parent);
                continue;
            }
            auto *slot = new PlayerNode;
            slot->derived = true;
            // entry.derived must be below k: matches holds only the matches built so far in this
            // loop.
            slot->source = fromWinners ? entry.match : matches.at(entry.derived);
            slot->sourceLoser = entry.kind == Entry::WinnersLoser || entry.kind == Entry::DerivedLoser;
            slot->ifNeeded = derived.onlyIfSecondWon;
            slotLeaves.append(slot);
            entries[i] = slot;
        }
        auto *match = new MatchNode(entries[0], entries[1]);
        match->result.derived = true;
        indexOf.insert(match, int(k));
        matches.append(match);
        shapes.append(ShapeOf(derived));
        // Losers' matches keep the derivation's round; the first grand final and the third-place
        // match count as round 1, the reset as round 2.
        switch (derived.bracket) {
        case Bracket::Losers:
            rounds.append(derived.round);
            break;
        case Bracket::GrandFinalReset:
            rounds.append(2);
            break;
        case Bracket::GrandFinal:
        case Bracket::ThirdPlace:
            rounds.append(1);
            break;
        }
        onlyIfSecondWon.append(derived.onlyIfSecondWon);
        // A kept outcome comes back with the players it was played by, recorded in seen; Resolve
        // compares these with the players the new entries come to hold, and sends the result
        // looking for its pairing when they differ.
        if (k < kept.size()) {
            seen.append(qMakePair(kept.at(k).first, kept.at(k).second));
            match->result.info = kept.at(k).winner;
            match->score = kept.at(k).score;
        } else {
            seen.append({nullptr, nullptr});
        }
    }
}

QList<DerivedBracket::Result> DerivedBracket::TakeResults()
{
    // All read before any goes: a losers' match's winner is the entry of
    // the match it plays next.
    QList<Result> results = std::exchange(carried, {});
    for (qsizetype k = 0; k < matches.size(); ++k) {
        const MatchNode *match = matches.at(k);
        if (match->result.info || match->score)
            results.append(Result{int(k), match->player1->info, match->player2->info, match->result.info, match->score});
    }
    for (qsizetype k = 0; k < matches.size(); ++k) {
        matches.at(k)->result.info = nullptr;
        matches.at(k)->score.reset();
        // seen is emptied as well, so at the next check no recorded player stands against an
        // entry.
        seen[k] = {nullptr, nullptr};
    }
    return results;
}

void DerivedBracket::Place(int firstRow, int winnersLevel, TournamentFormat::Format format)
{
    headings.clear();
    rows = 0;
    if (matches.isEmpty())
        return;
    // The winners' heading is listed first with row -1 and takes no row from the count here.
    if (format == TournamentFormat::DoubleElimination)
        headings.append({Section::Winners, -1});

    int losersLevel = 0;
    // losersLevel is the deepest column the losers' tree reached, so a grand final can be put
    // right of both brackets.
    for (qsizetype k = 0; k < matches.size(); ++k) {
        if (shapes.at(k).bracket == Bracket::Losers)
            losersLevel = std::max(losersLevel, matches.at(k)->result.level);
    }
    // For example, with firstRow 10, a losers' tree of four slots and a grand final with two, the
    // losers' heading takes row 11 and its slots rows 12 to 15; the grand final's heading takes
    // row 17 and its slots rows 18 and 19, and rows ends as 10.
    int row = firstRow;
    for (const Section section : {Section::Losers, Section::GrandFinal, Section::ThirdPlace}) {
        bool headed = false;
        for (qsizetype k = 0; k < matches.size(); ++k) {
            MatchNode *root = matches.at(k);
            // Only roots are walked, since every other match lies inside its root's tree; the
            // sections come in the order losers, grand final, third place, whatever the order of
            // the matches.
            if (root->result.parent || SectionOfBracket(shapes.at(k).bracket) != section)
                continue;
            if (!headed) {
                // A free row, then the heading's own.
                headings.append({section, row + 1});
                row += 2;
                headed = true;
            }
            // The grand final goes one column past the further of the two brackets; the
            // third-place match shares the winners' final column.
            if (section == Section::GrandFinal)
                root->result.SetLevels(std::max(winnersLevel, losersLevel) + 1);
            else if (section == Section::ThirdPlace)
                root->result.SetLevels(winnersLevel);
            // The slotLeaves top to bottom: first entries first, without recursion.
            std::vector<PlayerNode *> open{&root->result};
            while (!open.empty()) {
                PlayerNode *node = open.back();
                open.pop_back();
                // A losers' winner entry has a match and is walked into, so the leaves that take
                // rows here are slots.
                if (node->match) {
                    open.push_back(node->match->player2);
                    open.push_back(node->match->player1);
                } else {
                    node->slotRow = row++;
                }
            }
        }
    }
    // A slot stands in the column just before its match, where a drop
    // enters the losers' bracket.
    for (PlayerNode *slot : std::as_const(slotLeaves))
        slot->level = slot->parent->result.level - 1;
    rows = row - firstRow;
}

bool DerivedBracket::Skipped(qsizetype k) const
{
    // The second grand final is not played when the winners' champion won
    // the first.
    if (!onlyIfSecondWon.at(k))
        return false;
    // derived[1] is the match feeding the second entry; the match is skipped once that one has a
    // winner and the winner is its first entry's player.
    const MatchNode *grandFinal = matches.at(shapes.at(k).derived[1]);
    return grandFinal->result.info && OutOf(grandFinal, false) == grandFinal->player1->info;
}

bool DerivedBracket::NotNeeded(const MatchNode *match) const
{
    const int k = IndexOf(match);
    // A match not derived here has index -1 and is always needed.
    return k >= 0 && Skipped(k);
}

bool DerivedBracket::FillSlots(qsizetype k)
{
    MatchNode *match = matches.at(k);
    const bool skipped = Skipped(k);
    bool changed = false;
    for (PlayerNode *entry : {match->player1, match->player2}) {
        // An entry with no source is left as it stands.
        if (!entry->source)
            continue;
        // A skipped match's slots are emptied, so a second grand final that will not be played
        // shows no players.
        PlayerInfo *now = skipped ? nullptr : OutOf(entry->source, entry->sourceLoser);
        // Only a real change of player counts, so Resolve's changed stays false when nothing shown
        // moved.
        if (entry->info != now) {
            entry->info = now;
            changed = true;
        }
    }
    return changed;
}

void DerivedBracket::SetOutcomes(const QList<DocumentState::Outcome> &outcomes)
{
    Q_ASSERT(outcomes.size() == matches.size());
    // The given outcomes replace everything carried: nothing from before waits for a pairing.
    carried.clear();
    // Index order matters, because FillSlots on k reads winners set on earlier matches in this
    // same loop; the bound on outcomes stops a short list being read past its end when asserts are
    // off.
    for (qsizetype k = 0; k < matches.size() && k < outcomes.size(); ++k) {
        FillSlots(k);
        MatchNode *match = matches.at(k);
        match->SetWinner(outcomes.at(k).winner);
        match->score = outcomes.at(k).score;
        // seen takes the players just set, so a later Resolve finds this outcome fitting.
        seen[k] = {match->player1->info, match->player2->info};
    }
}

DerivedBracket::Stored DerivedBracket::SetStoredOutcome(qsizetype k, const DocumentState::Outcome &outcome)
{
    Q_ASSERT(k >= 0 && k < matches.size());
    FillSlots(k);
    MatchNode *match = matches.at(k);
    // A skipped match stores nothing, not even its points.
    if (Skipped(k))
        return Stored::NotNeeded;
    // An outcome with no winner (below zero) is stored even while an entry is open, so its points
    // are kept; a winner needs both players.
    if (outcome.winner >= 0 && !(match->player1->info && match->player2->info))
        return Stored::OpenEntry;
    match->SetWinner(outcome.winner);
    match->score = outcome.score;
    seen[k] = {match->player1->info, match->player2->info};
    return Stored::Set;
}

namespace {

// Two players met in a match, whichever entry each held.
QPair<const PlayerInfo *, const PlayerInfo *> PairingOf(const PlayerInfo *a, const PlayerInfo *b)
{
    // std::less gives a total order even for unrelated pointers, so A, B and B, A make the same
    // key.
    return std::less<const PlayerInfo *>()(a, b) ? qMakePair(a, b) : qMakePair(b, a);
}

} // namespace

DerivedBracket::Resolution DerivedBracket::Resolve()
{
    // Results wait here for the match of their pairing: those carried over
    // first, then the matches' own, each in the order of the matches they
    // were set on (the first grand final's before the second's). A match
    // keeps its own result while that fits; once one does not, every result
    // from that match on waits, since who plays each match follows from the
    // results before it.
    struct Waiting
    {
        Result result;
        bool taken;
    };
    QList<Waiting> waiting;
    for (const Result &result : std::as_const(carried))
        waiting.append({result, false});
    carried.clear();
    // The stable sort keeps results of the same match index in the order they were carried.
    std::stable_sort(waiting.begin(), waiting.end(), [](const Waiting &a, const Waiting &b) {
        return a.result.index < b.result.index;
    });
    QHash<QPair<const PlayerInfo *, const PlayerInfo *>, QList<qsizetype>> byPairing;
    // Only results with both players known are filed, since a pairing needs two. Each list grows
    // in waiting order, so the earliest untaken result of a pairing is used first.
    const auto file = [&](qsizetype w) {
        const Result &result = waiting.at(w).result;
        if (result.first && result.second)
            byPairing[PairingOf(result.first, result.second)].append(w);
    };
    for (qsizetype w = 0; w < waiting.size(); ++w)
        file(w);
    QHash<qsizetype, qsizetype> own;  // a match's own result among the waiting
    bool ownWait = false;

    Resolution resolution;
    for (qsizetype k = 0; k < matches.size(); ++k) {
        MatchNode *match = matches.at(k);
        resolution.changed |= FillSlots(k);
        const QPair<const PlayerInfo *, const PlayerInfo *> players{match->player1->info, match->player2->info};
        // seen[k] is overwritten here, so the old players live on only in before; that is why
        // match k's own result is built from before, and later matches' results from seen.
        const QPair<const PlayerInfo *, const PlayerInfo *> before = std::exchange(seen[k], players);
        const bool skipped = Skipped(k);
        // An entry with no recorded player fits anything; a skipped match never fits, so its
        // result goes to waiting and, left untaken, counts as cleared.
        const bool fits = !skipped && (!before.first || before.first == players.first)
                          && (!before.second || before.second == players.second);
        // ownWait turns on once and stays on: from the first misfit that holds a result, every
        // later result moves to waiting and comes back only through own or through its pairing.
        if (!ownWait && !fits && (match->result.info || match->score)) {
            ownWait = true;
            for (qsizetype j = k; j < matches.size(); ++j) {
                const MatchNode *later = matches.at(j);
                if (!later->result.info && !later->score)
                    continue;
                const QPair<const PlayerInfo *, const PlayerInfo *> played = j == k ? before : seen.at(j);
                own.insert(j, waiting.size());
                waiting.append({{int(j), played.first, played.second, later->result.info, later->score}, false});
                file(waiting.size() - 1);
            }
        }
        PlayerInfo *const winnerBefore = match->result.info;
        const std::optional<MatchScore> scoreBefore = match->score;
        // The result is cleared while it waits, so the lookup below decides anew; changed compares
        // against the values saved just above.
        if (ownWait) {
            match->result.info = nullptr;
            match->score.reset();
        }
        // A match that still holds a result keeps it; only an empty match that is needed looks
        // among the waiting.
        if (!skipped && !match->result.info && !match->score && !waiting.isEmpty()) {
            qsizetype found = -1;
            bool turned = false;
            const auto ownResult = own.constFind(k);
            // The match's own result is tried first and may match with an entry still empty; a
            // result found by pairing needs both players.
            if (ownResult != own.constEnd()) {
                const Result &result = waiting.at(*ownResult).result;
                if (!waiting.at(*ownResult).taken && (!result.first || result.first == players.first)
                    && (!result.second || result.second == players.second))
                    found = *ownResult;
            }
            if (found < 0 && players.first && players.second) {
                for (const qsizetype w : byPairing.value(PairingOf(players.first, players.second))) {
                    if (!waiting.at(w).taken) {
                        found = w;
                        turned = waiting.at(w).result.first != players.first;
                        break;
                    }
                }
            }
            if (found >= 0) {
                Waiting &taken = waiting[found];
                taken.taken = true;
                match->result.info = taken.result.winner;
                match->score = taken.result.score;
                // For example, a result with first A, second B and points 3 to 1 that lands on a
                // match whose first entry holds B becomes 1 to 3, so each player keeps their own
                // points.
                if (turned && match->score)
                    match->score = MatchScore{match->score->second, match->score->first};
            }
        }
        // A winner for which CheckedWinner answers below zero is counted as cleared.
        if (match->result.info && match->CheckedWinner() < 0)
            ++resolution.cleared;
        resolution.changed |= match->result.info != winnerBefore || match->score != scoreBefore;
    }
    // Whatever no match took counts as a result that went if it had a winner or points; empty ones
    // are not counted.
    for (const Waiting &left : std::as_const(waiting))
        resolution.cleared += !left.taken && (left.result.winner || left.result.score);
    return resolution;
}

int DerivedBracket::IndexOf(const MatchNode *match) const
{
    return indexOf.value(match, -1);
}

DerivedBracket::Section DerivedBracket::SectionOf(const MatchNode *match) const
{
    const int k = IndexOf(match);
    return k < 0 ? Section::Winners : SectionOfBracket(shapes.at(k).bracket);
}

int DerivedBracket::RoundOf(const MatchNode *match) const
{
    const int k = IndexOf(match);
    // A match that is not derived answers with its result node's level.
    return k < 0 ? match->result.level : rounds.at(k);
}
