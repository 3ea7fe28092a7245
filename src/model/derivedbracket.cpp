#include "model/derivedbracket.h"

#include <algorithm>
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
    return DerivedBracket::Section::GrandFinal;
}

} // namespace

DerivedBracket::~DerivedBracket()
{
    Clear();
}

DerivedBracket::Shape DerivedBracket::ShapeOf(const TournamentFormat::DerivedMatch &match)
{
    return {match.bracket, {match.first.kind, match.second.kind}, {match.first.match, match.second.match},
            {match.first.derived, match.second.derived}};
}

bool DerivedBracket::Fits(const TournamentFormat &derivation) const
{
    const QList<TournamentFormat::DerivedMatch> &wanted = derivation.Matches();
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
    qDeleteAll(slotLeaves);
    matches.clear();
    indexOf.clear();
    slotLeaves.clear();
    shapes.clear();
    onlyIfSecondWon.clear();
    seen.clear();
    headings.clear();
    rows = 0;
}

void DerivedBracket::Rebuild(const TournamentFormat &derivation)
{
    struct Kept
    {
        QPair<const PlayerInfo *, const PlayerInfo *> players;
        PlayerInfo *winner;
        std::optional<MatchScore> score;
    };
    QList<Kept> kept;
    kept.reserve(matches.size());
    for (qsizetype k = 0; k < matches.size(); ++k)
        kept.append({seen.at(k), matches.at(k)->result.info, matches.at(k)->score});
    Clear();

    const QList<TournamentFormat::DerivedMatch> &wanted = derivation.Matches();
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
                entries[i] = &matches.at(entry.derived)->result;
                Q_ASSERT(!entries[i]->parent);
                continue;
            }
            auto *slot = new PlayerNode;
            slot->derived = true;
            slot->source = fromWinners ? entry.match : matches.at(entry.derived);
            slot->sourceLoser = entry.kind == Entry::WinnersLoser || entry.kind == Entry::DerivedLoser;
            slotLeaves.append(slot);
            entries[i] = slot;
        }
        auto *match = new MatchNode(entries[0], entries[1]);
        match->result.derived = true;
        indexOf.insert(match, int(k));
        matches.append(match);
        shapes.append(ShapeOf(derived));
        onlyIfSecondWon.append(derived.onlyIfSecondWon);
        if (k < kept.size()) {
            seen.append(kept.at(k).players);
            match->result.info = kept.at(k).winner;
            match->score = kept.at(k).score;
        } else {
            seen.append({nullptr, nullptr});
        }
    }
}

void DerivedBracket::Place(int firstRow, int winnersLevel, TournamentFormat::Format format)
{
    headings.clear();
    rows = 0;
    if (matches.isEmpty())
        return;
    if (format == TournamentFormat::DoubleElimination)
        headings.append({Section::Winners, -1});

    int losersLevel = 0;
    for (qsizetype k = 0; k < matches.size(); ++k) {
        if (shapes.at(k).bracket == Bracket::Losers)
            losersLevel = std::max(losersLevel, matches.at(k)->result.level);
    }
    int row = firstRow;
    for (const Section section : {Section::Losers, Section::GrandFinal, Section::ThirdPlace}) {
        bool headed = false;
        for (qsizetype k = 0; k < matches.size(); ++k) {
            MatchNode *root = matches.at(k);
            if (root->result.parent || SectionOfBracket(shapes.at(k).bracket) != section)
                continue;
            if (!headed) {
                // A free row, then the heading's own.
                headings.append({section, row + 1});
                row += 2;
                headed = true;
            }
            if (section == Section::GrandFinal)
                root->result.SetLevels(std::max(winnersLevel, losersLevel) + 1);
            else if (section == Section::ThirdPlace)
                root->result.SetLevels(winnersLevel);
            // The slotLeaves top to bottom: first entries first, without recursion.
            std::vector<PlayerNode *> open{&root->result};
            while (!open.empty()) {
                PlayerNode *node = open.back();
                open.pop_back();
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

bool DerivedBracket::FillSlots(qsizetype k)
{
    MatchNode *match = matches.at(k);
    // The second grand final is not played when the winners' champion won
    // the first.
    bool skipped = false;
    if (onlyIfSecondWon.at(k)) {
        const MatchNode *grandFinal = matches.at(shapes.at(k).derived[1]);
        skipped = grandFinal->result.info && OutOf(grandFinal, false) == grandFinal->player1->info;
    }
    bool changed = false;
    for (PlayerNode *entry : {match->player1, match->player2}) {
        if (!entry->source)
            continue;
        PlayerInfo *now = skipped ? nullptr : OutOf(entry->source, entry->sourceLoser);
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
    for (qsizetype k = 0; k < matches.size() && k < outcomes.size(); ++k) {
        FillSlots(k);
        MatchNode *match = matches.at(k);
        match->SetWinner(outcomes.at(k).winner);
        match->score = outcomes.at(k).score;
        seen[k] = {match->player1->info, match->player2->info};
    }
}

bool DerivedBracket::SetStoredOutcome(qsizetype k, const DocumentState::Outcome &outcome)
{
    Q_ASSERT(k >= 0 && k < matches.size());
    FillSlots(k);
    MatchNode *match = matches.at(k);
    if (outcome.winner >= 0 && !(match->player1->info && match->player2->info))
        return false;
    match->SetWinner(outcome.winner);
    match->score = outcome.score;
    seen[k] = {match->player1->info, match->player2->info};
    return true;
}

bool DerivedBracket::Resolve()
{
    bool changed = false;
    for (qsizetype k = 0; k < matches.size(); ++k) {
        MatchNode *match = matches.at(k);
        changed |= FillSlots(k);
        const QPair<const PlayerInfo *, const PlayerInfo *> players{match->player1->info, match->player2->info};
        const QPair<const PlayerInfo *, const PlayerInfo *> before = seen.at(k);
        const bool stale = (before.first && before.first != players.first)
                           || (before.second && before.second != players.second);
        if (stale) {
            changed |= match->result.info || match->score;
            match->result.info = nullptr;
            match->score.reset();
        } else if (match->result.info && match->CheckedWinner() < 0) {
            changed = true;
        }
        seen[k] = players;
    }
    return changed;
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
