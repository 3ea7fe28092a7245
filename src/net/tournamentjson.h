#ifndef TOURNAMENTJSON_H
#define TOURNAMENTJSON_H

#include <QJsonObject>
#include <QString>

class Controller;

// The document as `/api/tournament.json` gives it to other programs, without
// its version: the title, the format, every player (its name as plain text
// and as the stored rich text, its memo and place) and every match in
// playing order (number, round, bracket, entries, winner and score), numbered
// and labelled as the order table numbers them.
namespace TournamentJson {

QJsonObject Of(const Controller &controller, const QString &title);

// The names the JSON gives the formats and the brackets of matches.
QString FormatName(int format);

} // namespace TournamentJson

#endif // TOURNAMENTJSON_H
