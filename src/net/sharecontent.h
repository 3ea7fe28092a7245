#ifndef SHARECONTENT_H
#define SHARECONTENT_H

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

#include "model/derivedbracket.h"
#include "model/node.h"

struct DocumentOutput;
class PlainNames;

// What sharing shows of the document at one moment, in the language of the
// moment: read on the window's thread, plain data afterwards, from which
// the snapshot's JSON and page are written in a thread of their own.
// Nothing here points into the document, which goes on changing. Two
// contents are equal when no viewer could tell them apart, so a change that
// shows nothing new makes no new version.
struct ShareContent
{
    // Players, matches and entries without a player have NoSerial.
    static constexpr int NoSerial = -1;

    struct Player
    {
        // Names the player while it exists, undo and redo included.
        int serial = NoSerial;
        QString name;  // plain text
        QString richName;
        QString memo;
        int place = NoRank;

        friend bool operator==(const Player &a, const Player &b)
        {
            return a.serial == b.serial && a.name == b.name && a.richName == b.richName && a.memo == b.memo
                   && a.place == b.place;
        }
        friend bool operator!=(const Player &a, const Player &b) { return !(a == b); }
    };

    // Who plays in one side of a match.
    struct Entry
    {
        int player = NoSerial;
        QString name;
        // The match whose winner or loser plays here: its number (0 for
        // none) and id.
        int fromNumber = 0;
        QString fromId;
        bool fromLoser = false;

        friend bool operator==(const Entry &a, const Entry &b)
        {
            return a.player == b.player && a.name == b.name && a.fromNumber == b.fromNumber && a.fromId == b.fromId
                   && a.fromLoser == b.fromLoser;
        }
        friend bool operator!=(const Entry &a, const Entry &b) { return !(a == b); }
    };

    enum class Status {
        Waiting,    // an entry has no player yet
        Ready,      // both players known, no winner
        Done,       // decided
        NotNeeded,  // the deciding grand final, once the winners' champion won the first
    };

    struct Match
    {
        // Stays while the same match exists: a match of the user's bracket
        // is named by the players on its first and last row, a derived one
        // by its section and place in it.
        QString id;
        int number = 0;
        int round = 0;
        DerivedBracket::Section section = DerivedBracket::Section::Winners;
        Status status = Status::Waiting;
        std::array<Entry, 2> entries;
        int winner = NoSerial;
        QString winnerName;
        std::optional<MatchScore> score;

        friend bool operator==(const Match &a, const Match &b)
        {
            return a.id == b.id && a.number == b.number && a.round == b.round && a.section == b.section
                   && a.status == b.status && a.entries == b.entries && a.winner == b.winner
                   && a.winnerName == b.winnerName && a.score == b.score;
        }
        friend bool operator!=(const Match &a, const Match &b) { return !(a == b); }
    };

    QString title;
    int format = 0;
    // In the order of the drawing's rows, top to bottom.
    QList<Player> players;
    // In playing order.
    QList<Match> matches;
    // The page's own words, in the language of the moment.
    QJsonObject words;

    // `names` keeps the plain names from one read to the next.
    static ShareContent Of(const DocumentOutput &output, PlainNames &names);

    friend bool operator==(const ShareContent &a, const ShareContent &b)
    {
        return a.title == b.title && a.format == b.format && a.players == b.players && a.matches == b.matches
               && a.words == b.words;
    }
    friend bool operator!=(const ShareContent &a, const ShareContent &b) { return !(a == b); }
};

#endif // SHARECONTENT_H
