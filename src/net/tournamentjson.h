#ifndef TOURNAMENTJSON_H
#define TOURNAMENTJSON_H

#include <QJsonObject>
#include <QString>

#include "net/sharecontent.h"

// The document as `/api/tournament.json` gives it to other programs, without
// the instance and version that name it: the title, the format, every player
// (its id, its name as plain text and as the stored rich text, its memo and
// place) in the order of the rows, the rows as player ids, every match in
// playing order (id, number, round, bracket, status, entries, winner and
// score), numbered and labelled as the order table numbers them, and the
// page's words.
namespace TournamentJson {

QJsonObject Of(const ShareContent &content);

// What brings a reader of `before` to `after`: "set" holds the top-level
// fields that changed (title, format, rows, words), "players" and "matches"
// the objects that changed or came, whole, and "removedPlayers" and
// "removedMatches" the ids of those that went. Linear in the size of both.
QJsonObject Changes(const ShareContent &before, const ShareContent &after);

// The names the JSON gives the formats and the brackets of matches.
QString FormatName(int format);
QString PlayerId(int serial);

} // namespace TournamentJson

#endif // TOURNAMENTJSON_H
