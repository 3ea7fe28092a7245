#include "net/tournamentjson.h"

#include <QJsonArray>

#include "app/controller.h"
#include "model/derivedbracket.h"
#include "model/tournamentformat.h"
#include "net/plainname.h"

namespace {

QString SectionName(DerivedBracket::Section section)
{
    switch (section) {
    case DerivedBracket::Section::Winners:
        return QStringLiteral("winners");
    case DerivedBracket::Section::Losers:
        return QStringLiteral("losers");
    case DerivedBracket::Section::GrandFinal:
        return QStringLiteral("grand-final");
    case DerivedBracket::Section::ThirdPlace:
        break;
    }
    return QStringLiteral("third-place");
}

QJsonValue NameOf(const PlayerInfo *player)
{
    return player ? QJsonValue(PlainName::Of(player->name)) : QJsonValue(QJsonValue::Null);
}

// Who plays in an entry: the player once known, and for an entry that a
// match feeds, which match and whether its winner or its loser.
QJsonObject EntryOf(const PlayerNode *entry, const Controller &controller)
{
    QJsonObject object{{QStringLiteral("player"), NameOf(entry->info)}};
    const MatchNode *feeding = entry->Feeder();
    if (feeding) {
        object.insert(QStringLiteral("from"),
                      QJsonObject{{QStringLiteral("match"), controller.MatchNumber(feeding)},
                                  {QStringLiteral("outcome"), entry->source && entry->sourceLoser
                                                                  ? QStringLiteral("loser")
                                                                  : QStringLiteral("winner")}});
    }
    return object;
}

} // namespace

namespace TournamentJson {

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

QJsonObject Of(const Controller &controller, const QString &title)
{
    QJsonArray players;
    for (const PlayerInfo *player : controller.players) {
        players.append(QJsonObject{
            {QStringLiteral("name"), PlainName::Of(player->name)},
            {QStringLiteral("richName"), player->name},
            {QStringLiteral("memo"), player->memo},
            {QStringLiteral("place"), player->rank == NoRank ? QJsonValue(QJsonValue::Null) : QJsonValue(player->rank)},
        });
    }
    QJsonArray matches;
    for (const MatchNode *match : controller.OrderedMatches()) {
        QJsonValue score(QJsonValue::Null);
        if (match->score)
            score = QJsonArray{match->score->first, match->score->second};
        matches.append(QJsonObject{
            {QStringLiteral("number"), controller.MatchNumber(match)},
            {QStringLiteral("round"), match->result.level},
            {QStringLiteral("bracket"), SectionName(controller.Derived().SectionOf(match))},
            {QStringLiteral("entries"),
             QJsonArray{EntryOf(match->player1, controller), EntryOf(match->player2, controller)}},
            {QStringLiteral("winner"), NameOf(match->result.info)},
            {QStringLiteral("score"), score},
        });
    }
    return {
        {QStringLiteral("title"), title},
        {QStringLiteral("format"), FormatName(controller.Format())},
        {QStringLiteral("players"), players},
        {QStringLiteral("matches"), matches},
    };
}

} // namespace TournamentJson
