#ifndef TOURNAMENTFORMAT_H
#define TOURNAMENTFORMAT_H

#include <QHash>
#include <QList>

class MatchNode;
struct PlayerInfo;

// The matches a tournament format adds to a finished winners' bracket, and
// the places it gives. The bracket the user builds is one tree of matches;
// this derives, as plain data, whatever else the format plays:
//
// Third place: when both entries of the final are matches, the losers of
// those two semifinals meet, just before the final.
//
// Double elimination: winners' rounds are the matches' levels (a stretched
// branch or a bye plays its matches at the levels it has, and a bye drops
// nobody). For each winners' round r in turn:
//   - minor rounds: while the losers' bracket holds more survivors than
//     round r drops, survivors meet. A whole round pairs neighbours from the
//     top; with an odd number the first survivor (who has just won) waits,
//     so that nobody waits twice running. Where fewer matches will do,
//     neighbours who both come from the tree of one of round r's matches
//     meet first, then those fewest leaves apart, and the others wait;
//   - the major round: each survivor meets one of the drops; drops left
//     over wait for the next round. The round-1 drops find the bracket
//     empty and wait: they meet the round-2 drops or, where they outnumber
//     them, each other first.
// A losers' match may be a rematch when its entries may hold two players
// who met before: one beat the other in the winners' bracket, or both
// played in a losers' match that feeds this one. Each major round is
// planned so that as few losers' matches as can be may be rematches, an
// earlier round's counting before any later one's: the drops top to bottom
// in odd rounds and bottom to top in even ones, reversed, shifted by half,
// each with its halves reversed or its neighbours flipped; the survivors
// meeting the first drops or spread over them evenly. Up to 1,024 players
// and 16 rounds a plan is judged by the whole losers' bracket that would
// follow it (each later round planned alike without looking further), and
// survivors may also be seated one by one where their first possible
// rematch comes latest. Of plans as good, the first wins. Measured for
// Auto Arrange from 4 to 1,024 players, as few or fewer losers' matches may
// be rematches as with fixed orders per round (natural, reversed, half
// shifted, pairs flipped) in a bracket padded with byes, and the first of
// them comes no more rounds before the losers' final (tst_tournamentformat).
// Uneven rounds can still draw a survivor who has not played since dropping
// against the player who beat them, just dropped in turn: then that drop
// trades places with the nearest drop (the later of two as near) that makes
// no such pair, and where no trade helps (a random draw that pairs both
// round-1 winners) one more minor round comes first. Only a lone survivor
// meets such a drop regardless, as in a bracket of three.
// So the winners' final's loser meets the last survivor in the losers'
// final, and the losers' champion meets the winners' champion in the grand
// final; if the losers' champion wins it, both have lost once and a second
// grand-final match decides. Every losers' match puts one player out, so
// there are N - 2 of them for N players.
//
// Places: single elimination shares places by the round lost in; the third
// place match makes 3 and 4 of its winner and loser; double elimination
// gives 1 to the champion, 2 to the last grand-final match's loser, then shares places
// by the losers' round of the second loss, the later the better (the losers'
// final's loser is 3, the round before's 4, then 5-6, 7-8, 9-12, ... for a
// bracket of a power of two). Everywhere a place is one more than the number
// of players still playing or out later.
class TournamentFormat
{
public:
    enum Format { SingleElimination, ThirdPlace, DoubleElimination };
    enum class Bracket { ThirdPlace, Losers, GrandFinal, GrandFinalReset };

    // Who plays in an entry of a derived match.
    struct Entry
    {
        enum Kind { WinnersLoser, WinnersWinner, DerivedWinner, DerivedLoser };
        Kind kind;
        const MatchNode *match;  // the winners' match, for the first two kinds
        int derived;             // index into Matches(), for the other two
    };

    struct DerivedMatch
    {
        Bracket bracket;
        int round;       // losers' round, counted from 1; 0 outside the losers' bracket
        int afterRound;  // played after winners' round (level) afterRound and before the next one
        Entry first;
        Entry second;
        // The second grand-final match is played only when the second entry
        // (the losers' champion) won the first.
        bool onlyIfSecondWon;
    };

    // A step of the playing order: a winners' match or a derived one.
    struct Slot
    {
        const MatchNode *winners;  // null for a derived match
        int derived;               // -1 for a winners' match
    };

    // Who plays a derived match as things stand; null where still open.
    struct Played
    {
        const PlayerInfo *first = nullptr;
        const PlayerInfo *second = nullptr;
        const PlayerInfo *winner = nullptr;  // only ever one of the two
        // The match will not be played: a second grand final whose first
        // was won by the winners' champion.
        bool skipped = false;

        const PlayerInfo *Loser() const
        {
            if (!winner)
                return nullptr;
            return winner == first ? second : first;
        }
    };

    struct Standing
    {
        QList<Played> matches;                  // one per derived match
        QHash<const PlayerInfo *, int> places;  // players with a place so far
    };

    // `root` is the winners' bracket's final, whose tree holds every match;
    // null when the bracket is not one tree yet (then nothing is derived).
    TournamentFormat(Format format, const MatchNode *root);

    // The winners' matches by level, each level top to bottom: the order
    // in which the order table numbers them.
    const QList<const MatchNode *> &WinnersMatches() const { return winnersMatches; }
    // In playing order: each derived match refers only to matches before it.
    const QList<DerivedMatch> &Matches() const { return derived; }
    // Every match, the winners' and the derived ones, in playing order.
    QList<Slot> PlayingOrder() const;

    // Winners' matches carry their own winners; derivedWinners gives the
    // winner chosen for each derived match (missing or null: none yet). A
    // winner who is not one of the entries' players now counts as none.
    Standing Resolve(const QList<const PlayerInfo *> &derivedWinners) const;

private:
    void DeriveThirdPlace();
    void DeriveDoubleElimination();
    int Add(const DerivedMatch &match);

    Format format;
    const MatchNode *root;
    QList<const MatchNode *> winnersMatches;
    QList<const PlayerInfo *> players;  // the leaves, top to bottom
    QList<DerivedMatch> derived;
    int losersRounds = 0;
};

#endif // TOURNAMENTFORMAT_H
