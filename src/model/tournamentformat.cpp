#include "model/tournamentformat.h"

#include <algorithm>
#include <functional>

#include "model/node.h"

namespace {

// The winner of a winners' match, if it is one of its entries' players.
const PlayerInfo *WinnerOf(const MatchNode *match)
{
    const PlayerInfo *winner = match->result.info;
    return winner && (winner == match->player1->info || winner == match->player2->info) ? winner : nullptr;
}

const PlayerInfo *LoserOf(const MatchNode *match)
{
    const PlayerInfo *winner = WinnerOf(match);
    if (!winner)
        return nullptr;
    return winner == match->player1->info ? match->player2->info : match->player1->info;
}

// A survivor who has not played since dropping, drawn against the player
// who beat them and has just dropped too, would meet that player again at once.
bool MeetAgain(const TournamentFormat::Entry &survivor, const TournamentFormat::Entry &drop)
{
    using Entry = TournamentFormat::Entry;
    return survivor.kind == Entry::WinnersLoser && drop.kind == Entry::WinnersLoser
           && survivor.match->result.parent == drop.match;
}

// Survivor i is to meet drop i; where that pair would meet again at once,
// drop i trades places with the nearest drop that makes no such pair. False,
// with the drops as they were, when some pair cannot be helped so.
bool AvoidRematches(const QList<TournamentFormat::Entry> &survivors, QList<TournamentFormat::Entry> &drops)
{
    Q_ASSERT(survivors.size() <= drops.size());
    QList<TournamentFormat::Entry> order = drops;
    const auto fits = [&](qsizetype survivor, qsizetype drop) {
        return survivor >= survivors.size() || !MeetAgain(survivors.at(survivor), order.at(drop));
    };
    for (qsizetype i = 0; i < survivors.size(); ++i) {
        if (fits(i, i))
            continue;
        // The nearest first, the later of two as near.
        bool traded = false;
        for (qsizetype step = 1; step < order.size() && !traded; ++step) {
            for (const qsizetype j : {i + step, i - step}) {
                if (j >= 0 && j < order.size() && fits(i, j) && fits(j, i)) {
                    order.swapItemsAt(i, j);
                    traded = true;
                    break;
                }
            }
        }
        if (!traded)
            return false;
    }
    drops = order;
    return true;
}

} // namespace

TournamentFormat::TournamentFormat(Format format, const MatchNode *root) : format(format), root(root)
{
    if (!root)
        return;
    Q_ASSERT(!root->result.parent);

    // Depth first, first entries first, without recursion: a bracket may be
    // deep. Among matches of one level this visits the upper ones first.
    QList<const PlayerNode *> open{&root->result};
    while (!open.isEmpty()) {
        const PlayerNode *node = open.takeLast();
        if (!node->match) {
            players.append(node->info);
            continue;
        }
        winnersMatches.append(node->match);
        open.append(node->match->player2);
        open.append(node->match->player1);
    }
    std::stable_sort(winnersMatches.begin(), winnersMatches.end(), [](const MatchNode *a, const MatchNode *b) {
        return a->result.level < b->result.level;
    });

    if (format == ThirdPlace)
        DeriveThirdPlace();
    else if (format == DoubleElimination)
        DeriveDoubleElimination();
}

int TournamentFormat::Add(const DerivedMatch &match)
{
    // Playing order: nothing is played before what it waits for.
    Q_ASSERT(derived.isEmpty() || derived.constLast().afterRound <= match.afterRound);
    Q_ASSERT((match.first.kind != Entry::DerivedWinner && match.first.kind != Entry::DerivedLoser)
             || match.first.derived < derived.size());
    Q_ASSERT((match.second.kind != Entry::DerivedWinner && match.second.kind != Entry::DerivedLoser)
             || match.second.derived < derived.size());
    derived.append(match);
    return int(derived.size()) - 1;
}

void TournamentFormat::DeriveThirdPlace()
{
    const MatchNode *semi1 = root->player1->match;
    const MatchNode *semi2 = root->player2->match;
    if (!semi1 || !semi2)
        return;
    const Entry first{Entry::WinnersLoser, semi1, -1};
    const Entry second{Entry::WinnersLoser, semi2, -1};
    Add({Bracket::ThirdPlace, 0, root->result.level - 1, first, second, false});
}

void TournamentFormat::DeriveDoubleElimination()
{
    const int finalLevel = root->result.level;
    QList<Entry> survivors;
    qsizetype next = 0;  // the first winners' match of the round at hand
    for (int round = 1; round <= finalLevel; ++round) {
        QList<Entry> drops;
        for (; next < winnersMatches.size() && winnersMatches.at(next)->result.level == round; ++next)
            drops.append({Entry::WinnersLoser, winnersMatches.at(next), -1});
        // Every level up to the final's has a match: the tallest branch
        // plays one at each.
        Q_ASSERT(!drops.isEmpty());
        if (round % 2 == 0)
            std::reverse(drops.begin(), drops.end());

        // Minor rounds, fed by the winners' rounds before this one.
        while (survivors.size() > drops.size() || (survivors.size() > 1 && !AvoidRematches(survivors, drops))) {
            ++losersRounds;
            QList<Entry> left;
            qsizetype i = 0;
            if (survivors.size() % 2 == 1)
                left.append(survivors.at(i++));
            for (; i < survivors.size(); i += 2) {
                const Entry &second = survivors.at(i + 1);
                const int k = Add({Bracket::Losers, losersRounds, round - 1, survivors.at(i), second, false});
                left.append({Entry::DerivedWinner, nullptr, k});
            }
            survivors = left;
        }

        // The major round: the new drops meet the survivors.
        if (survivors.isEmpty()) {
            survivors = drops;
            continue;
        }
        ++losersRounds;
        // A lone survivor meets the drops as they come, however they met
        // before: nobody else is left to meet them.
        AvoidRematches(survivors, drops);
        QList<Entry> left;
        for (qsizetype i = 0; i < survivors.size(); ++i) {
            const int k = Add({Bracket::Losers, losersRounds, round, survivors.at(i), drops.at(i), false});
            left.append({Entry::DerivedWinner, nullptr, k});
        }
        left.append(drops.mid(survivors.size()));
        survivors = left;
    }
    // The winners' final drops one player, and the minor rounds before it
    // leave at most one survivor to meet them.
    Q_ASSERT(survivors.size() == 1);
    Q_ASSERT(derived.size() == players.size() - 2);

    // The second grand final keeps the sides of the first: the winners'
    // champion, who lost it, first.
    const int grandFinal =
        Add({Bracket::GrandFinal, 0, finalLevel, {Entry::WinnersWinner, root, -1}, survivors.constFirst(), false});
    Add({Bracket::GrandFinalReset, 0, finalLevel, {Entry::DerivedLoser, nullptr, grandFinal},
         {Entry::DerivedWinner, nullptr, grandFinal}, true});
}

QList<TournamentFormat::Slot> TournamentFormat::PlayingOrder() const
{
    QList<Slot> order;
    order.reserve(winnersMatches.size() + derived.size());
    qsizetype k = 0;
    for (const MatchNode *match : winnersMatches) {
        for (; k < derived.size() && derived.at(k).afterRound < match->result.level; ++k)
            order.append({nullptr, int(k)});
        order.append({match, -1});
    }
    for (; k < derived.size(); ++k)
        order.append({nullptr, int(k)});
    return order;
}

TournamentFormat::Standing TournamentFormat::Resolve(const QList<const PlayerInfo *> &derivedWinners) const
{
    Standing standing;
    standing.matches.reserve(derived.size());
    const auto player = [&standing](const Entry &entry) -> const PlayerInfo * {
        switch (entry.kind) {
        case Entry::WinnersLoser:
            return LoserOf(entry.match);
        case Entry::WinnersWinner:
            return WinnerOf(entry.match);
        case Entry::DerivedWinner:
            return standing.matches.at(entry.derived).winner;
        case Entry::DerivedLoser:
            return standing.matches.at(entry.derived).Loser();
        }
        return nullptr;
    };
    for (qsizetype k = 0; k < derived.size(); ++k) {
        const DerivedMatch &match = derived.at(k);
        Played played;
        if (match.onlyIfSecondWon) {
            // The second grand final's entries come out of the first.
            Q_ASSERT(match.second.kind == Entry::DerivedWinner);
            const Played &grandFinal = standing.matches.at(match.second.derived);
            played.skipped = grandFinal.winner && grandFinal.winner == grandFinal.first;
        }
        if (!played.skipped) {
            played.first = player(match.first);
            played.second = player(match.second);
        }
        const PlayerInfo *winner = k < derivedWinners.size() ? derivedWinners.at(k) : nullptr;
        if (winner && (winner == played.first || winner == played.second))
            played.winner = winner;
        standing.matches.append(played);
    }

    // Who is out, and how late: the higher, the better the place.
    QHash<const PlayerInfo *, int> out;
    const PlayerInfo *champion = nullptr;
    const int finalLevel = root ? root->result.level : 0;
    const bool thirdPlacePlayed = format == ThirdPlace && !derived.isEmpty();
    if (format != DoubleElimination) {
        for (const MatchNode *match : winnersMatches) {
            const PlayerInfo *loser = LoserOf(match);
            // Semifinal losers play on for third place.
            if (loser && !(thirdPlacePlayed && match->result.level == finalLevel - 1))
                out.insert(loser, 4 * match->result.level);
        }
        if (root)
            champion = WinnerOf(root);
        if (thirdPlacePlayed) {
            const Played &third = standing.matches.constFirst();
            if (third.winner) {
                out.insert(third.winner, 4 * finalLevel - 1);
                out.insert(third.Loser(), 4 * finalLevel - 2);
            }
        }
    } else {
        for (qsizetype k = 0; k < derived.size(); ++k) {
            const DerivedMatch &match = derived.at(k);
            const Played &played = standing.matches.at(k);
            if (!played.winner)
                continue;
            const PlayerInfo *loser = played.Loser();
            if (match.bracket == Bracket::Losers) {
                out.insert(loser, match.round);
            } else if (match.bracket == Bracket::GrandFinalReset || played.winner == played.first) {
                // A second loss in the grand final.
                out.insert(loser, losersRounds + 1);
                champion = played.winner;
            }
        }
    }

    // A place is one more than the number of players still in or out later.
    QList<int> later = out.values();
    std::sort(later.begin(), later.end(), std::greater<int>());
    const qsizetype stillIn = players.size() - out.size();
    for (auto it = out.cbegin(); it != out.cend(); ++it) {
        const auto above = std::lower_bound(later.cbegin(), later.cend(), it.value(), std::greater<int>());
        standing.places.insert(it.key(), int(1 + stillIn + (above - later.cbegin())));
    }
    if (champion)
        standing.places.insert(champion, 1);
    return standing;
}
