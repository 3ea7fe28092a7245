#ifndef DERIVEDBRACKET_H
#define DERIVEDBRACKET_H

#include <QHash>
#include <QList>
#include <QPair>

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
// slotLeaves and outcomes carry on as they are. A derived match keeps its winner
// and score while its entries hold the players they held: an entry that
// held a player and now holds another or none makes its outcome stale, and
// the match loses winner and score, as the matches it feeds then may too.
class DerivedBracket
{
public:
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
    // players the old match of its index was played by keeps its outcome.
    void Rebuild(const TournamentFormat &derivation);
    // Deletes every node.
    void Clear();
    // Numbers the slotLeaves' rows from `firstRow` on, a heading row before each
    // section, and puts the matches' columns right of `winnersLevel`.
    void Place(int firstRow, int winnersLevel, TournamentFormat::Format format);
    // The slotLeaves take their players from their sources, and stale outcomes
    // go. True when anything shown changed.
    bool Resolve();
    // Sets every match's result as a picture of the document had it, the
    // slots following on the way; nothing is found stale. One outcome per
    // match.
    void SetOutcomes(const QList<DocumentState::Outcome> &outcomes);
    // Match k takes a result a document stored, once the matches before it
    // have taken theirs: its entries take their players first. False, and
    // nothing set, for a winner while an entry holds no player.
    bool SetStoredOutcome(qsizetype k, const DocumentState::Outcome &outcome);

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

    QList<Shape> shapes;
    QList<bool> onlyIfSecondWon;
    QList<MatchNode *> matches;
    QHash<const MatchNode *, int> indexOf;
    QList<PlayerNode *> slotLeaves;
    // The players each match's entries held when its outcome was last checked.
    QList<QPair<const PlayerInfo *, const PlayerInfo *>> seen;
    QList<Heading> headings;
    int rows = 0;
};

#endif // DERIVEDBRACKET_H
