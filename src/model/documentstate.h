#ifndef DOCUMENTSTATE_H
#define DOCUMENTSTATE_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <optional>

#include "model/node.h"
#include "model/tournamentformat.h"

// Where a position of the bracket is, by the serial numbers of the players
// on its first and last row: in one state of a document no two positions
// share both (a leaf has its player on both ends).
using PositionKey = quint64;
PositionKey KeyOf(int firstSerial, int lastSerial);
PositionKey KeyOf(const PlayerNode *position);

// Numbers every distinct tree shape: a leaf by its player's serial, a match
// by the numbers of its two entries. Two states numbered by the same
// catalogue hold the same match exactly when the numbers agree.
class ShapeCatalogue
{
public:
    int MatchShape(int first, int second);
    qsizetype Size() const { return shapes.size(); }

private:
    QHash<QPair<int, int>, int> shapes;
};

// What a document is, in a form that outlives the controller's nodes: its
// players in entry order, their rows, its matches and its format.
struct DocumentState
{
    struct Player
    {
        int serial;
        QString name;
        QString memo;
        QString logoFile;

        friend bool operator==(const Player &a, const Player &b)
        {
            return a.serial == b.serial && a.name == b.name && a.memo == b.memo && a.logoFile == b.logoFile;
        }
    };
    struct Match
    {
        int shape;
        PositionKey key;
        PositionKey entry1;
        PositionKey entry2;
        int level;
        int winner;  // 0: the first entry's player, 1: the second's, -1: none
        std::optional<MatchScore> score;

        friend bool operator==(const Match &a, const Match &b)
        {
            return a.shape == b.shape && a.key == b.key && a.entry1 == b.entry1 && a.entry2 == b.entry2
                   && a.level == b.level && a.winner == b.winner && a.score == b.score;
        }
    };

    // The result of a derived match, by its index in the derivation: the
    // user's bracket and the format, which the state holds, derive the
    // same matches again.
    struct Outcome
    {
        int winner;  // 0: the first entry's player, 1: the second's, -1: none
        std::optional<MatchScore> score;

        friend bool operator==(const Outcome &a, const Outcome &b)
        {
            return a.winner == b.winner && a.score == b.score;
        }
    };

    // A derived match's result kept while its format is away, so that it
    // comes back with the format where its two players still meet: the
    // format, the match's index in that format's derivation, the players
    // its entries held by serial (first entry first) and its outcome.
    struct Kept
    {
        TournamentFormat::Format format;
        int index;
        int first;
        int second;
        Outcome outcome;

        friend bool operator==(const Kept &a, const Kept &b)
        {
            return a.format == b.format && a.index == b.index && a.first == b.first && a.second == b.second
                   && a.outcome == b.outcome;
        }
    };

    // The parts of the last state taken, with the versions of the
    // controller's records and rows they were read at: a later state whose
    // records or rows have not changed shares them instead of reading every
    // record again.
    struct Cache
    {
        quint64 playersVersion = ~quint64(0);
        quint64 rowsVersion = ~quint64(0);
        QList<Player> entries;
        QList<int> rows;
        // The matches as listed in `matches`, read at this structure of the
        // trees; only their winners and scores are read again while it stands.
        quint64 structure = ~quint64(0);
        QList<const MatchNode *> byLevel;
        QList<Match> matches;
    };

    // What a picture is taken from: the document's lists, and the counts
    // of their changes that tell a cache what it can reuse.
    struct Source
    {
        const QVector<PlayerInfo *> &players;
        const QList<PlayerNode *> &playerNodes;
        const QList<MatchNode *> &matches;
        const QList<MatchNode *> &derived;
        const QList<Kept> &kept;
        quint64 playersVersion;
        quint64 rowsVersion;
        quint64 structure;
        TournamentFormat::Format format;
    };

    static DocumentState Of(const Source &source, ShapeCatalogue &catalogue, Cache *cache = nullptr);

    QList<Player> entries;
    QList<int> rows;       // serials, top to bottom
    QList<Match> matches;  // lower levels first
    TournamentFormat::Format format = TournamentFormat::SingleElimination;
    QList<Outcome> derived;  // one per derived match, in the derivation's order
    QList<Kept> kept;        // results kept for formats away

    // Pictures of one document agree whether they were read through a
    // cache or afresh, as long as they number shapes by one catalogue.
    friend bool operator==(const DocumentState &a, const DocumentState &b)
    {
        return a.entries == b.entries && a.rows == b.rows && a.matches == b.matches && a.format == b.format
               && a.derived == b.derived && a.kept == b.kept;
    }
};

// The way from one state of a document to another: only what differs, so a
// small edit keeps a small record.
struct DocumentDelta
{
    struct Winner
    {
        PositionKey match;
        int winner;
    };
    struct Score
    {
        PositionKey match;
        std::optional<MatchScore> score;
    };
    struct Entry
    {
        int position;  // in entry order
        DocumentState::Player player;
    };

    static DocumentDelta Between(const DocumentState &from, const DocumentState &to);
    bool IsEmpty() const;

    // Matches of the old state to take away, highest level first.
    QList<PositionKey> removedMatches;
    bool removesAllMatches = false;
    QList<int> removedPlayers;
    // Players to add, by ascending place in entry order.
    QList<Entry> addedPlayers;
    QList<DocumentState::Player> editedPlayers;
    // The new rows, when they changed: the old state's first `keptTop` and
    // last `keptBottom` rows with `middleRows` between them.
    bool rowsChanged = false;
    int keptTop = 0;
    int keptBottom = 0;
    QList<int> middleRows;
    // Matches to make, entries before the matches they play in: first entry, second entry.
    QList<QPair<PositionKey, PositionKey>> addedMatches;
    // Winners that differ from the old state's, lower levels first.
    QList<Winner> winners;
    // Scores that differ from the old state's.
    QList<Score> scores;
    // The new format, when it changed.
    std::optional<TournamentFormat::Format> format;
    // Every derived match's result in the new state, when the step changes
    // any of them or anything they are derived from: a derivation made
    // again would drop what its own rules find stale on the way back.
    std::optional<QList<DocumentState::Outcome>> derived;
    // The results kept for formats away, when they or the format changed.
    std::optional<QList<DocumentState::Kept>> kept;
    // The edit showed the bracket from its start (a bulk change); otherwise
    // the view goes to what changed.
    bool centres = false;
};

#endif // DOCUMENTSTATE_H
