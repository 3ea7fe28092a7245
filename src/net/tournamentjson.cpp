/*
 * Turns ShareContent into the JSON the sharing server sends: the whole tournament, and the changes
 * between two contents. Each player, entry and match goes through an ObjectOf overload, which
 * writes unset serials, places, winners and scores as null instead of leaving keys out. Changes
 * compares the top-level fields directly and the player and match lists through Compare, keyed by
 * serial or id. Compare writes each changed item with the same ObjectOf that Of uses, so a delta's
 * objects can replace the full document's whole.
 */
#include "net/tournamentjson.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "model/tournamentformat.h"

namespace {

using Section = DerivedBracket::Section;
using Status = ShareContent::Status;

// ThirdPlace breaks out to the final return, so every path returns a name, a value outside the
// enum included.
QString SectionName(Section section)
{
    switch (section) {
    case Section::Winners:
        return QStringLiteral("winners");
    case Section::Losers:
        return QStringLiteral("losers");
    case Section::GrandFinal:
        return QStringLiteral("grand-final");
    case Section::ThirdPlace:
        break;
    }
    return QStringLiteral("third-place");
}

QString StatusName(Status status)
{
    switch (status) {
    case Status::Waiting:
        return QStringLiteral("waiting");
    case Status::Ready:
        return QStringLiteral("ready");
    case Status::Done:
        return QStringLiteral("done");
    case Status::NotNeeded:
        break;
    }
    return QStringLiteral("not-needed");
}

// The value is built even when absent, so a place of NoRank, for example, still comes out as null.
QJsonValue OrNull(bool present, const QJsonValue &value)
{
    return present ? value : QJsonValue(QJsonValue::Null);
}

// Keeps NoSerial away from PlayerId, whose assertion rejects it.
QJsonValue PlayerIdOf(int serial)
{
    return serial == ShareContent::NoSerial ? QJsonValue(QJsonValue::Null) : QJsonValue(TournamentJson::PlayerId(serial));
}

QJsonObject ObjectOf(const ShareContent::Player &player)
{
    return {
        {QStringLiteral("id"), TournamentJson::PlayerId(player.serial)},
        {QStringLiteral("name"), player.name},
        {QStringLiteral("richName"), player.richName},
        {QStringLiteral("memo"), player.memo},
        {QStringLiteral("place"), OrNull(player.place != NoRank, player.place)},
    };
}

// Who plays in an entry: the player once known, and for an entry that a
// match feeds, which match and whether its winner or its loser.
QJsonObject ObjectOf(const ShareContent::Entry &entry)
{
    QJsonObject object{
        {QStringLiteral("player"), OrNull(entry.player != ShareContent::NoSerial, entry.name)},
        {QStringLiteral("playerId"), PlayerIdOf(entry.player)},
    };
    // Only an entry that a match feeds has a positive fromNumber; a seeded entry gets no "from"
    // key at all.
    if (entry.fromNumber > 0) {
        object.insert(QStringLiteral("from"),
                      QJsonObject{{QStringLiteral("match"), entry.fromNumber},
                                  {QStringLiteral("matchId"), entry.fromId},
                                  {QStringLiteral("outcome"),
                                   entry.fromLoser ? QStringLiteral("loser") : QStringLiteral("winner")}});
    }
    return object;
}

QJsonObject ObjectOf(const ShareContent::Match &match)
{
    // Every match is taken to have exactly two entries, read at indexes 0 and 1.
    return {
        {QStringLiteral("id"), match.id},
        {QStringLiteral("number"), match.number},
        {QStringLiteral("round"), match.round},
        {QStringLiteral("bracket"), SectionName(match.section)},
        {QStringLiteral("status"), StatusName(match.status)},
        {QStringLiteral("entries"), QJsonArray{ObjectOf(match.entries[0]), ObjectOf(match.entries[1])}},
        {QStringLiteral("winner"), OrNull(match.winner != ShareContent::NoSerial, match.winnerName)},
        {QStringLiteral("winnerId"), PlayerIdOf(match.winner)},
        {QStringLiteral("score"), match.score ? QJsonArray{match.score->first, match.score->second}
                                              : QJsonValue(QJsonValue::Null)},
    };
}

// The rows are the players' ids in the order content.players holds them.
QJsonArray RowsOf(const ShareContent &content)
{
    QJsonArray rows;
    for (const ShareContent::Player &player : content.players)
        rows.append(TournamentJson::PlayerId(player.serial));
    return rows;
}

// Only the order of serials counts here, so a renamed player leaves the rows alone and shows up in
// "players" instead.
bool SameRows(const ShareContent &a, const ShareContent &b)
{
    return std::equal(a.players.cbegin(), a.players.cend(), b.players.cbegin(), b.players.cend(),
                      [](const ShareContent::Player &x, const ShareContent::Player &y) { return x.serial == y.serial; });
}

// The objects of `after` that `before` lacks or has otherwise, and the ids
// of those of `before` that `after` lacks, each found by its key in one pass.
template<typename T, typename Key, typename Id>
void Compare(const QList<T> &before, const QList<T> &after, Key keyOf, Id idOf, QJsonArray &changed,
             QJsonArray &removed)
{
    // The key type is whatever keyOf returns, with reference and const removed: the serial for
    // players, the match id for matches.
    QHash<std::decay_t<decltype(keyOf(std::declval<const T &>()))>, const T *> earlier;
    earlier.reserve(before.size());
    for (const T &item : before) {
        Q_ASSERT(!earlier.contains(keyOf(item)));
        earlier.insert(keyOf(item), &item);
    }
    for (const T &item : after) {
        // take removes each matched key, so after this loop the hash holds only keys that `after`
        // lacks; a key not found gives null and counts as new.
        const T *old = earlier.take(keyOf(item));
        if (!old || *old != item)
            changed.append(ObjectOf(item));
    }
    // What is left went; in the order `before` had it.
    for (const T &item : before) {
        // Before p1, p2, p3 and after p2, p4: p4 and p2 (if it differs) go to changed, and p1 then
        // p3 go to removed.
        if (earlier.contains(keyOf(item)))
            removed.append(idOf(item));
    }
}

} // namespace

namespace TournamentJson {

// The int is cast to the enum, and any value that is not one of the first two names falls through
// to "double-elimination".
QString FormatName(int format)
{
    switch (TournamentFormat::Format(format)) {
    case TournamentFormat::SingleElimination:
        return QStringLiteral("single-elimination");
    case TournamentFormat::ThirdPlace:
        return QStringLiteral("third-place");
    case TournamentFormat::DoubleElimination:
        break;
    }
    return QStringLiteral("double-elimination");
}

QString PlayerId(int serial)
{
    Q_ASSERT(serial != ShareContent::NoSerial);
    // Serial 12 gives "p12".
    return QLatin1Char('p') + QString::number(serial);
}

QJsonObject Of(const ShareContent &content)
{
    QJsonArray players;
    for (const ShareContent::Player &player : content.players)
        players.append(ObjectOf(player));
    QJsonArray matches;
    for (const ShareContent::Match &match : content.matches)
        matches.append(ObjectOf(match));
    return {
        {QStringLiteral("title"), content.title},
        {QStringLiteral("format"), FormatName(content.format)},
        {QStringLiteral("players"), players},
        {QStringLiteral("rows"), RowsOf(content)},
        {QStringLiteral("matches"), matches},
        {QStringLiteral("words"), content.words},
    };
}

QJsonObject Changes(const ShareContent &before, const ShareContent &after)
{
    QJsonObject set;
    // "set" holds only the keys that differ, and it is an empty object when none do.
    if (before.title != after.title)
        set.insert(QStringLiteral("title"), after.title);
    if (before.format != after.format)
        set.insert(QStringLiteral("format"), FormatName(after.format));
    if (!SameRows(before, after))
        set.insert(QStringLiteral("rows"), RowsOf(after));
    if (before.words != after.words)
        set.insert(QStringLiteral("words"), after.words);
    QJsonArray players;
    QJsonArray removedPlayers;
    Compare(
        before.players, after.players, [](const ShareContent::Player &player) { return player.serial; },
        [](const ShareContent::Player &player) { return PlayerId(player.serial); }, players, removedPlayers);
    QJsonArray matches;
    QJsonArray removedMatches;
    const auto idOf = [](const ShareContent::Match &match) { return match.id; };
    // For matches the same id serves as the hash key and as the id listed in removedMatches.
    Compare(before.matches, after.matches, idOf, idOf, matches, removedMatches);
    return {
        {QStringLiteral("set"), set},
        {QStringLiteral("players"), players},
        {QStringLiteral("removedPlayers"), removedPlayers},
        {QStringLiteral("matches"), matches},
        {QStringLiteral("removedMatches"), removedMatches},
    };
}

} // namespace TournamentJson
