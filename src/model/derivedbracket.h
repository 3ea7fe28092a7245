#ifndef DERIVEDBRACKET_H
#define DERIVEDBRACKET_H

#include <QHash>
#include <QList>
#include <QPair>

#include <optional>

#include "model/documentstate.h"
#include "model/node.h"
#include "model/tournamentformat.h"

// The matches a tournament format derives from the user's bracket, as
// nodes that draw like the user's own: a losers' bracket is one tree of
// matches whose leaves are the winners' bracket's drops; every other entry
// that a match feeds (a drop, a grand final's entries, a third place's) is
// a slot leaf that shows who comes out of its source match.
//
// The nodes stand while the derivation keeps its shape; only then do the
// slotLeaves and outcomes carry on as they are. A derived result belongs to
// the two players who played it: it stays with its match while the match's
// entries hold the players they held, and follows the pairing to whichever
// match the same two players meet in now (the points' sides turned with
// them) when an edit of the winners' bracket reorders the matches. A result
// whose pairing meets nowhere any more goes, as the results it fed then may
// too; so does a result on a match that is not needed.
class DerivedBracket
{
public:
    // A result as its players had it: the players its match's entries held
    // (first entry first), its winner and its points.
    struct Result
    {
        int index;  // the match it was set on
        const PlayerInfo *first;
        const PlayerInfo *second;
        PlayerInfo *winner;
        std::optional<MatchScore> score;
    };
    // What bringing the results in line with the bracket did.
    struct Resolution
    {
        bool changed = false;  // anything shown
        int cleared = 0;       // results that went
    };

    enum class Section { Winners, Losers, GrandFinal, ThirdPlace };
    // A heading drawn on a row of its own.
    struct Heading
    {
        Section section;
        int row;
    };
    DerivedBracket() = default;
    ~DerivedBracket();
    DerivedBracket(const DerivedBracket &) = delete;
    DerivedBracket &operator=(const DerivedBracket &) = delete;

    // Whether the nodes stand for what `derivation` derives.
    bool Fits(const TournamentFormat &derivation) const;
    // New nodes for the derivation: the old ones are deleted (their items
    // must be gone first); each new match whose entries come to hold the
    // players the old match of its index was played by keeps its outcome,
    // and the other old results, with `carried`, go to the matches where
    // their pairings meet (see Resolve).
    void Rebuild(const TournamentFormat &derivation, const QList<Result> &carried = {});
    // Every result, in the matches' order, each taken off its match: the
    // matches stand open, as for a derivation of another format.
    QList<Result> TakeResults();
    // Deletes every node.
    void Clear();
    // Numbers the slotLeaves' rows from `firstRow` on, a heading row before each
    // section, and puts the matches' columns right of `winnersLevel`.
    void Place(int firstRow, int winnersLevel, TournamentFormat::Format format);
    // The slots take their players from their sources; results follow their
    // pairings, and those that meet nowhere go.
    Resolution Resolve();
    // Sets every match's result as a picture of the document had it, the
    // slots following on the way; nothing is found stale. One outcome per
    // match.
    void SetOutcomes(const QList<DocumentState::Outcome> &outcomes);
    // Match k takes a result a document stored, once the matches before it
    // have taken theirs: its entries take their players first. Nothing is
    // set for a winner while an entry holds no player, nor for a match that
    // is not needed.
    enum class Stored { Set, OpenEntry, NotNeeded };
    Stored SetStoredOutcome(qsizetype k, const DocumentState::Outcome &outcome);
    // A match that will not be played: a second grand final whose first the
    // winners' champion won. It takes no result.
    bool NotNeeded(const MatchNode *match) const;

    const QList<MatchNode *> &Matches() const { return matches; }
    const QList<PlayerNode *> &Slots() const { return slotLeaves; }
    const QList<Heading> &Headings() const { return headings; }
    // The rows below the players' that the sections take.
    int Rows() const { return rows; }
    // The index of a derived match; -1 for any other.
    int IndexOf(const MatchNode *match) const;
    // The section a match is drawn in: a derived match's own, the winners'
    // for any other.
    Section SectionOf(const MatchNode *match) const;
    // The round of a match within its section: a losers' round, the first
    // or second grand final, the one third-place match, or a winners'
    // match's level.
    int RoundOf(const MatchNode *match) const;

private:
    struct Shape
    {
        TournamentFormat::Bracket bracket;
        TournamentFormat::Entry::Kind kinds[2];
        const MatchNode *winners[2];
        int derived[2];
    };
    static Shape ShapeOf(const TournamentFormat::DerivedMatch &match);
    // Match k's slots take their players; true when one changed.
    bool FillSlots(qsizetype k);
    bool Skipped(qsizetype k) const;

    QList<Shape> shapes;
    QList<int> rounds;
    QList<bool> onlyIfSecondWon;
    QList<MatchNode *> matches;
    QHash<const MatchNode *, int> indexOf;
    QList<PlayerNode *> slotLeaves;
    // The players each match's entries held when its outcome was last checked.
    QList<QPair<const PlayerInfo *, const PlayerInfo *>> seen;
    // Results looking for the match where their pairing meets, at the next
    // Resolve.
    QList<Result> carried;
    QList<Heading> headings;
    int rows = 0;
};

#endif // DERIVEDBRACKET_H
