#include "model/tournamentformat.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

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

// Who may come through an entry of the losers' bracket, as runs of the
// winners' bracket's leaves (numbered top to bottom), in order, apart: a drop
// may be anyone of its match's tree, a winner anyone of its match's entries.
using Runs = QList<QPair<int, int>>;

bool Overlap(const Runs &a, const Runs &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).second < b.at(j).first)
            ++i;
        else if (b.at(j).second < a.at(i).first)
            ++j;
        else
            return true;
    }
    return false;
}

Runs Union(const Runs &a, const Runs &b)
{
    Runs merged;
    merged.reserve(a.size() + b.size());
    std::merge(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(merged));
    Runs runs;
    runs.reserve(merged.size());
    for (const QPair<int, int> &run : std::as_const(merged)) {
        if (!runs.isEmpty() && run.first <= runs.constLast().second + 1)
            runs.last().second = std::max(runs.constLast().second, run.second);
        else
            runs.append(run);
    }
    return runs;
}

// A player in the losers' bracket, or one on the way to it, with who it may be.
struct Contender
{
    TournamentFormat::Entry entry;
    Runs runs;
};

// Two entries share a player who may come through either exactly when their
// players may have met before: one of them beat the other on the way, or
// met them in a losers' match that feeds this one. Such a match is a
// possible rematch.
bool MayMeetAgain(const Contender &a, const Contender &b)
{
    return Overlap(a.runs, b.runs);
}

// A survivor who has not played since dropping, drawn against the player
// who beat them and has just dropped too, would meet that player again at once.
bool MeetAgain(const Contender &survivor, const Contender &drop)
{
    using Entry = TournamentFormat::Entry;
    return survivor.entry.kind == Entry::WinnersLoser && drop.entry.kind == Entry::WinnersLoser
           && survivor.entry.match->result.parent == drop.entry.match;
}

// A major round: the contenders it leaves, in order, each a drop that meets
// the survivor given or, without one (-1), waits for the next round.
struct Seat
{
    qsizetype survivor;
    Contender drop;
};
using Plan = QList<Seat>;

// Where a survivor would meet at once the player who just beat them, that
// drop trades places with the nearest drop that makes no such pair. False,
// with the plan as it was, when some pair cannot be helped so.
bool AvoidRematches(const QList<Contender> &survivors, Plan &plan)
{
    Plan order = plan;
    const auto fits = [&](qsizetype slot, const Contender &drop) {
        const qsizetype survivor = order.at(slot).survivor;
        return survivor < 0 || !MeetAgain(survivors.at(survivor), drop);
    };
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (fits(i, order.at(i).drop))
            continue;
        // The nearest first, the later of two as near.
        bool traded = false;
        for (qsizetype step = 1; step < order.size() && !traded; ++step) {
            for (const qsizetype j : {i + step, i - step}) {
                if (j >= 0 && j < order.size() && fits(i, order.at(j).drop) && fits(j, order.at(i).drop)) {
                    std::swap(order[i].drop, order[j].drop);
                    traded = true;
                    break;
                }
            }
        }
        if (!traded)
            return false;
    }
    plan = order;
    return true;
}

// Who meets in a minor round that is to leave `target` contenders (none:
// as few as it can): each given by the first of two neighbours. A whole
// round pairs neighbours from the top, with an odd number the first
// contender (who has just won) waiting. Where fewer matches will do, the
// neighbours meet who both come from the tree of one drop to come (the
// losers of two matches that fed the same one), then those the fewest
// leaves apart, the upper first, and the others wait: each contender stays
// within as small a part of the winners' bracket as can be.
QList<qsizetype> MinorPairs(const QList<Contender> &contenders, qsizetype target, const QList<Contender> &drops)
{
    QList<qsizetype> pairs;
    const qsizetype needed = contenders.size() - target;
    if (target <= 0 || needed >= contenders.size() / 2) {
        for (qsizetype i = contenders.size() % 2; i + 1 < contenders.size(); i += 2)
            pairs.append(i);
        return pairs;
    }
    // The drops' trees do not overlap: by their first leaves, each holds
    // the leaves up to the next one's.
    QList<QPair<int, int>> trees;
    trees.reserve(drops.size());
    for (const Contender &drop : drops)
        trees.append({drop.runs.constFirst().first, drop.runs.constLast().second});
    std::sort(trees.begin(), trees.end());
    const auto key = [&](qsizetype i) {
        const Runs &a = contenders.at(i).runs;
        const Runs &b = contenders.at(i + 1).runs;
        const int first = std::min(a.constFirst().first, b.constFirst().first);
        const int last = std::max(a.constLast().second, b.constLast().second);
        auto tree = std::upper_bound(trees.cbegin(), trees.cend(), QPair<int, int>(first, std::numeric_limits<int>::max()));
        const bool together = tree != trees.cbegin() && last <= (tree - 1)->second;
        return qMakePair(!together, last - first);
    };
    QList<qsizetype> neighbours;
    neighbours.reserve(contenders.size() - 1);
    for (qsizetype i = 0; i + 1 < contenders.size(); ++i)
        neighbours.append(i);
    std::stable_sort(neighbours.begin(), neighbours.end(), [&key](qsizetype a, qsizetype b) { return key(a) < key(b); });
    QList<bool> taken(contenders.size(), false);
    for (const qsizetype i : std::as_const(neighbours)) {
        if (pairs.size() == needed)
            break;
        if (taken.at(i) || taken.at(i + 1))
            continue;
        taken[i] = taken[i + 1] = true;
        pairs.append(i);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The contenders after a minor round of these pairs; each match that may
// be a rematch adds one to `rematches`.
QList<Contender> MinorRound(const QList<Contender> &contenders, const QList<qsizetype> &pairs, int *rematches)
{
    QList<Contender> left;
    left.reserve(contenders.size() - pairs.size());
    qsizetype next = 0;
    for (const qsizetype i : pairs) {
        left.append(contenders.mid(next, i - next));
        const Contender &first = contenders.at(i);
        const Contender &second = contenders.at(i + 1);
        *rematches += MayMeetAgain(first, second);
        left.append({{}, Union(first.runs, second.runs)});
        next = i + 2;
    }
    left.append(contenders.mid(next));
    return left;
}

// The drops of each winners' round (by level), in the order tried first.
using Drops = QList<QList<Contender>>;

// Plays the major round of `round` as planned and the minor rounds after
// it, until as many contenders are left as the next round drops (one after
// the last round); each round appends to `rematches` how many of its
// matches may be rematches.
QList<Contender> Play(const QList<Contender> &survivors, const Plan &plan, const Drops &dropsOf, int round,
                      QList<int> &rematches)
{
    QList<Contender> left;
    left.reserve(plan.size());
    int major = 0;
    for (const Seat &seat : plan) {
        if (seat.survivor < 0) {
            left.append(seat.drop);
            continue;
        }
        const Contender &survivor = survivors.at(seat.survivor);
        major += MayMeetAgain(survivor, seat.drop);
        left.append({{}, Union(survivor.runs, seat.drop.runs)});
    }
    if (!survivors.isEmpty())
        rematches.append(major);
    const qsizetype next = round + 1 < dropsOf.size() ? dropsOf.at(round + 1).size() : 1;
    while (left.size() > next) {
        int minor = 0;
        left = MinorRound(left, MinorPairs(left, next, round + 1 < dropsOf.size() ? dropsOf.at(round + 1) : QList<Contender>()), &minor);
        rematches.append(minor);
    }
    return left;
}

Plan BestPlan(const QList<Contender> &survivors, const Drops &dropsOf, int round, bool lookAhead);

// How many matches may be rematches, round by round, from the major round
// of the plan on: to the next major round, or with `lookAhead` to the end,
// each later round planned without it.
QList<int> Rematches(const QList<Contender> &survivors, const Plan &plan, const Drops &dropsOf, int round,
                     bool lookAhead)
{
    QList<int> rematches;
    QList<Contender> left = Play(survivors, plan, dropsOf, round, rematches);
    for (int later = round + 1; lookAhead && later < dropsOf.size(); ++later)
        left = Play(left, BestPlan(left, dropsOf, later, false), dropsOf, later, rematches);
    return rematches;
}

// Whom the contender that each drop of `order` starts meets in the rounds
// from `round` on, were there no survivors: for each drop, each later
// losers' round (1 for the first after the major round) with the players
// its opponent there may be.
QList<QList<QPair<int, Runs>>> Opponents(const QList<Contender> &order, const Drops &dropsOf, int round)
{
    struct Tracked
    {
        Contender contender;
        QList<qsizetype> seats;
    };
    QList<QList<QPair<int, Runs>>> opponents(order.size());
    QList<Tracked> left;
    for (qsizetype i = 0; i < order.size(); ++i)
        left.append({order.at(i), {i}});
    int at = 1;
    const auto meet = [&](const Tracked &a, const Tracked &b) {
        for (const qsizetype seat : a.seats)
            opponents[seat].append({at, b.contender.runs});
        for (const qsizetype seat : b.seats)
            opponents[seat].append({at, a.contender.runs});
        return Tracked{{{}, Union(a.contender.runs, b.contender.runs)}, a.seats + b.seats};
    };
    const auto contenders = [&left] {
        QList<Contender> list;
        for (const Tracked &tracked : std::as_const(left))
            list.append(tracked.contender);
        return list;
    };
    for (int later = round; later < dropsOf.size(); ++later) {
        if (later > round) {
            const Plan plan = BestPlan(contenders(), dropsOf, later, false);
            QList<Tracked> next;
            for (const Seat &seat : plan)
                next.append(seat.survivor < 0 ? Tracked{seat.drop, {}} : meet(left.at(seat.survivor), {seat.drop, {}}));
            left = next;
            ++at;
        }
        const qsizetype target = later + 1 < dropsOf.size() ? dropsOf.at(later + 1).size() : 1;
        while (left.size() > target) {
            QList<Tracked> next;
            qsizetype from = 0;
            for (const qsizetype i : MinorPairs(contenders(), target, later + 1 < dropsOf.size() ? dropsOf.at(later + 1) : QList<Contender>())) {
                next.append(left.mid(from, i - from));
                next.append(meet(left.at(i), left.at(i + 1)));
                from = i + 2;
            }
            next.append(left.mid(from));
            left = next;
            ++at;
        }
    }
    return opponents;
}

// Each survivor in turn (from the first, or from the last) meets the drop,
// of those no survivor meets yet, whose contender would meet anyone the
// survivor may have met as late as can be, were there no survivors.
Plan Seated(const QList<Contender> &survivors, const QList<Contender> &order, const Drops &dropsOf, int round,
            bool fromLast)
{
    const QList<QList<QPair<int, Runs>>> opponents = Opponents(order, dropsOf, round);
    Plan plan;
    for (const Contender &drop : order)
        plan.append({-1, drop});
    for (qsizetype turn = 0; turn < survivors.size(); ++turn) {
        const qsizetype j = fromLast ? survivors.size() - 1 - turn : turn;
        const Runs &runs = survivors.at(j).runs;
        qsizetype best = -1;
        int latest = -1;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (plan.at(i).survivor >= 0)
                continue;
            int met = std::numeric_limits<int>::max();
            if (Overlap(runs, order.at(i).runs)) {
                met = 0;
            } else {
                for (const QPair<int, Runs> &opponent : opponents.at(i)) {
                    if (Overlap(runs, opponent.second)) {
                        met = opponent.first;
                        break;
                    }
                }
            }
            if (met > latest) {
                latest = met;
                best = i;
            }
        }
        plan[best].survivor = j;
    }
    return plan;
}

// Looking ahead, rounds of drops up to this many also seat the survivors
// one by one (see Seated): the rounds where a few early drops must find
// their places.
constexpr qsizetype SearchedDrops = 64;

// Brackets of up to this many players, and this many rounds, plan each
// round looking ahead: each round's look costs a derivation of the rounds
// after it, so a bracket built as a long chain plans round by round.
constexpr qsizetype LookAheadPlayers = 1024;
constexpr int LookAheadRounds = 16;

// The major round of `round` that meets the survivors with the fewest
// possible rematches (see Rematches), an earlier round's counting before
// any later one's. Of plans as good the first found wins: the drops as they
// come, reversed, shifted by half, each of those with its halves reversed
// or its neighbours flipped, the survivors meeting the first drops or
// spread over them evenly, in their order; then, looking ahead, the
// survivors seated one by one.
Plan BestPlan(const QList<Contender> &survivors, const Drops &dropsOf, int round, bool lookAhead)
{
    const QList<Contender> &drops = dropsOf.at(round);
    const qsizetype m = drops.size();
    const qsizetype s = survivors.size();
    Q_ASSERT(s <= m);
    const qsizetype half = m / 2;
    // As positions in the drops' list; small rounds make many alike.
    QList<QList<qsizetype>> positions;
    for (const bool reversed : {false, true}) {
        QList<qsizetype> base(m);
        std::iota(base.begin(), base.end(), 0);
        if (reversed)
            std::reverse(base.begin(), base.end());
        QList<qsizetype> shifted = base;
        std::rotate(shifted.begin(), shifted.begin() + half, shifted.end());
        for (const QList<qsizetype> &order : {base, shifted}) {
            QList<qsizetype> halves = order;
            std::reverse(halves.begin(), halves.begin() + half);
            std::reverse(halves.begin() + half, halves.end());
            QList<qsizetype> flipped = order;
            for (qsizetype i = 0; i + 1 < flipped.size(); i += 2)
                flipped.swapItemsAt(i, i + 1);
            for (const QList<qsizetype> &candidate : {order, halves, flipped}) {
                if (!positions.contains(candidate))
                    positions.append(candidate);
            }
        }
    }
    QList<QList<Contender>> orders;
    for (const QList<qsizetype> &order : std::as_const(positions)) {
        QList<Contender> listed;
        listed.reserve(m);
        for (const qsizetype i : order)
            listed.append(drops.at(i));
        orders.append(listed);
    }
    QList<QList<qsizetype>> placements;
    {
        QList<qsizetype> first(m, -1);
        QList<qsizetype> spread(m, -1);
        for (qsizetype i = 0; i < s; ++i) {
            first[i] = i;
            spread[i * m / s] = i;
        }
        placements.append(first);
        if (spread != first)
            placements.append(spread);
    }

    Plan best;
    QList<int> fewest;
    for (const QList<qsizetype> &placement : std::as_const(placements)) {
        for (const QList<Contender> &order : std::as_const(orders)) {
            Plan plan;
            plan.reserve(m);
            for (qsizetype i = 0; i < m; ++i)
                plan.append({placement.at(i), order.at(i)});
            const QList<int> rematches = Rematches(survivors, plan, dropsOf, round, lookAhead);
            if (best.isEmpty() || rematches < fewest) {
                best = plan;
                fewest = rematches;
            }
        }
    }
    if (lookAhead && s > 0 && m <= SearchedDrops) {
        for (const QList<Contender> &order : std::as_const(orders)) {
            for (const bool fromLast : {false, true}) {
                const Plan plan = Seated(survivors, order, dropsOf, round, fromLast);
                const QList<int> rematches = Rematches(survivors, plan, dropsOf, round, lookAhead);
                if (rematches < fewest) {
                    best = plan;
                    fewest = rematches;
                }
            }
        }
    }
    return best;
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
    // The leaves each winners' match's tree holds, numbered top to bottom:
    // a run, as the entries' runs lie side by side. Lower levels first, so
    // each entry's run is known before its match's.
    QHash<const PlayerNode *, int> leafAt;
    leafAt.reserve(players.size());
    {
        QList<const PlayerNode *> open{&root->result};
        while (!open.isEmpty()) {
            const PlayerNode *node = open.takeLast();
            if (!node->match) {
                leafAt.insert(node, int(leafAt.size()));
                continue;
            }
            open.append(node->match->player2);
            open.append(node->match->player1);
        }
    }
    QHash<const MatchNode *, QPair<int, int>> treeOf;
    treeOf.reserve(winnersMatches.size());
    const auto runOf = [&](const PlayerNode *entry) {
        if (entry->match)
            return treeOf.value(entry->match);
        const int leaf = leafAt.value(entry);
        return QPair<int, int>(leaf, leaf);
    };
    for (const MatchNode *match : std::as_const(winnersMatches))
        treeOf.insert(match, {runOf(match->player1).first, runOf(match->player2).second});

    const int finalLevel = root->result.level;
    QList<QList<Contender>> dropsOf(finalLevel + 1);
    for (const MatchNode *match : std::as_const(winnersMatches))
        dropsOf[match->result.level].append({{Entry::WinnersLoser, match, -1}, {treeOf.value(match)}});
    for (int round = 1; round <= finalLevel; ++round) {
        // Every level up to the final's has a match: the tallest branch
        // plays one at each.
        Q_ASSERT(!dropsOf.at(round).isEmpty());
        // Of orders that meet the survivors equally well, odd rounds' drops
        // go top to bottom and even rounds' bottom to top.
        if (round % 2 == 0)
            std::reverse(dropsOf[round].begin(), dropsOf[round].end());
    }

    // Looking ahead costs a derivation of every later round for each plan
    // tried: worth it where a bracket is small enough to be laid out by hand
    // and an avoidable rematch is one of few; a large one compares the plans
    // by their own rounds.
    const bool lookAhead = players.size() <= LookAheadPlayers && finalLevel <= LookAheadRounds;
    QList<Contender> survivors;
    for (int round = 1; round <= finalLevel; ++round) {
        const QList<Contender> &drops = dropsOf.at(round);

        // Minor rounds, fed by the winners' rounds before this one, until
        // the survivors are no more than the drops and none of them has to
        // meet at once the player who just beat them.
        Plan plan;
        for (;;) {
            if (survivors.size() <= drops.size()) {
                plan = BestPlan(survivors, dropsOf, round, lookAhead);
                if (survivors.size() <= 1 || AvoidRematches(survivors, plan))
                    break;
            }
            ++losersRounds;
            QList<Contender> left;
            qsizetype next = 0;
            for (const qsizetype i : MinorPairs(survivors, survivors.size() > drops.size() ? drops.size() : 0, drops)) {
                left.append(survivors.mid(next, i - next));
                const Contender &first = survivors.at(i);
                const Contender &second = survivors.at(i + 1);
                const int k = Add({Bracket::Losers, losersRounds, round - 1, first.entry, second.entry, false});
                left.append({{Entry::DerivedWinner, nullptr, k}, Union(first.runs, second.runs)});
                next = i + 2;
            }
            left.append(survivors.mid(next));
            survivors = left;
        }

        // The major round: the new drops meet the survivors.
        if (survivors.isEmpty()) {
            for (const Seat &slot : std::as_const(plan))
                survivors.append(slot.drop);
            continue;
        }
        ++losersRounds;
        // A lone survivor meets the drops as they come, however they met
        // before: nobody else is left to meet them.
        AvoidRematches(survivors, plan);
        QList<Contender> left;
        for (const Seat &slot : std::as_const(plan)) {
            if (slot.survivor < 0) {
                left.append(slot.drop);
                continue;
            }
            const Contender &survivor = survivors.at(slot.survivor);
            const int k = Add({Bracket::Losers, losersRounds, round, survivor.entry, slot.drop.entry, false});
            left.append({{Entry::DerivedWinner, nullptr, k}, Union(survivor.runs, slot.drop.runs)});
        }
        survivors = left;
    }
    // The winners' final drops one player, and the minor rounds before it
    // leave at most one survivor to meet them.
    Q_ASSERT(survivors.size() == 1);
    Q_ASSERT(derived.size() == players.size() - 2);

    // The second grand final keeps the sides of the first: the winners'
    // champion, who lost it, first.
    const int grandFinal =
        Add({Bracket::GrandFinal, 0, finalLevel, {Entry::WinnersWinner, root, -1}, survivors.constFirst().entry, false});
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
