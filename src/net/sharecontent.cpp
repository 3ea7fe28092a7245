/*
 * Copies what the share page shows out of the controller into a ShareContent. That covers the
 * title taken from the file name, the format, the page's words, every player in row order and
 * every match in playing order. Each match gets an id that stays while the match exists, a status,
 * and for each side either its player or the match that feeds it. The names object gives each
 * player's plain name, and EndRead tells it that this read is over.
 */
#include "net/sharecontent.h"

#include <QFileInfo>

#include "app/controller.h"
#include "net/plainname.h"
#include "net/sharepage.h"
#include "output/documentoutput.h"

namespace {

using Section = DerivedBracket::Section;

// The ids of the derived matches, by their index in the derivation: the
// section's prefix and the match's place in its section, counted from 1.
QList<QString> DerivedIds(const DerivedBracket &derived)
{
    QList<QString> ids;
    ids.reserve(derived.Matches().size());
    // One counter per section, in the derivation's order: a derivation of losers, losers, grand
    // final gives l1, l2, gf1.
    int losers = 0;
    int grandFinals = 0;
    for (const MatchNode *match : derived.Matches()) {
        switch (derived.SectionOf(match)) {
        case Section::Losers:
            ids.append(QLatin1Char('l') + QString::number(++losers));
            break;
        case Section::GrandFinal:
            ids.append(QLatin1String("gf") + QString::number(++grandFinals));
            break;
        case Section::ThirdPlace:
            // The derivation is expected to hold at most one third-place match; Q_ASSERT checks
            // this only in debug builds.
            Q_ASSERT(!ids.contains(QLatin1String("3rd")));
            ids.append(QStringLiteral("3rd"));
            break;
        case Section::Winners:
            // No derived match is in the winners' section; matches of the user's bracket get their
            // ids from their leaves in idOf.
            Q_UNREACHABLE();
        }
    }
    return ids;
}

ShareContent::Status StatusOf(const MatchNode *match)
{
    using Status = ShareContent::Status;
    // A decided match is Done even when one of its sides is marked not needed, because this test
    // comes first.
    if (match->result.info)
        return Status::Done;
    if (match->player1->NotNeeded() || match->player2->NotNeeded())
        return Status::NotNeeded;
    // Ready needs a player on both sides; if either is missing, the match is Waiting.
    return match->player1->info && match->player2->info ? Status::Ready : Status::Waiting;
}

} // namespace

ShareContent ShareContent::Of(const DocumentOutput &output, PlainNames &names)
{
    const Controller &controller = output.controller;
    ShareContent content;
    // Without a file name the title is empty, and the page shows its default name instead.
    content.title = output.fileName.isEmpty() ? QString() : QFileInfo(output.fileName).completeBaseName();
    content.format = controller.Format();
    content.words = SharePage::Words();

    content.players.reserve(controller.players.size());
    for (const PlayerInfo *player : controller.players) {
        // Players must arrive in index order, since nameOf later finds a player's row through its
        // index.
        Q_ASSERT(player->index == content.players.size());
        content.players.append({player->serial, names.Of(player->name), player->name, player->memo, player->rank});
    }
    names.EndRead();

    const DerivedBracket &derived = controller.Derived();
    const QList<QString> derivedIds = DerivedIds(derived);
    const auto idOf = [&derived, &derivedIds](const MatchNode *match) {
        if (match->result.derived)
            return derivedIds.at(derived.IndexOf(match));
        // A match of the user's bracket is named "w", the serial of its first leaf, a dash, and
        // the serial of its last leaf. For example, first leaf serial 4 and last leaf serial 9
        // give w4-9.
        return QLatin1Char('w') + QString::number(match->result.FirstLeaf()->info->serial) + QLatin1Char('-')
               + QString::number(match->result.LastLeaf()->info->serial);
    };
    // A player's row is its place in `players`.
    const auto nameOf = [&content](const PlayerInfo *player) {
        return player ? content.players.at(player->index).name : QString();
    };
    const QList<MatchNode *> &ordered = controller.OrderedMatches();
    content.matches.reserve(ordered.size());
    for (const MatchNode *match : ordered) {
        Match shown;
        shown.id = idOf(match);
        shown.number = controller.MatchNumber(match);
        shown.round = match->result.level;
        shown.section = derived.SectionOf(match);
        shown.status = StatusOf(match);
        const PlayerNode *sides[] = {match->player1, match->player2};
        for (int i = 0; i < 2; ++i) {
            const PlayerNode *side = sides[i];
            Entry &entry = shown.entries[i];
            // A side with no player yet gets NoSerial and an empty name; its feeder, when there is
            // one, tells where its player will come from.
            entry.player = side->info ? side->info->serial : NoSerial;
            entry.name = nameOf(side->info);
            if (const MatchNode *feeder = side->Feeder()) {
                entry.fromNumber = controller.MatchNumber(feeder);
                entry.fromId = idOf(feeder);
                // fromLoser is set only when the side has a source and takes that source's loser.
                entry.fromLoser = side->source && side->sourceLoser;
            }
        }
        shown.winner = match->result.info ? match->result.info->serial : NoSerial;
        shown.winnerName = nameOf(match->result.info);
        shown.score = match->score;
        content.matches.append(std::move(shown));
    }
    return content;
}
