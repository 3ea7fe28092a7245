/*
 * Works out each player's place and draws the results table. UpdateResults clears every rank and
 * gives each loser the level of the match lost. It then either takes given places or turns those
 * levels into competition places, sorts the rows, and resizes through Recompute. Painting and
 * printing share the header and row drawers through PagedRows, with NoRank shown as N/A.
 */
#include "tables/resulttable.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "model/node.h"
#include "scene/saferichtext.h"
#include "tables/pagedrows.h"

// The pens are set before Recompute, which sizes the widget for an empty table.
ResultTable::ResultTable(QWidget *parent)
    : QWidget(parent), top(30), left(10), playerX(0), right(0), rowHeight(0)
{
    headerPen.setWidth(2);
    rowPen.setWidth(1);
    rowPen.setStyle(Qt::DotLine);
    Recompute();
}

void ResultTable::UpdateResults(const QList<MatchNode *> &matches, const QVector<PlayerInfo *> &players,
                                const QHash<const PlayerInfo *, int> *places)
{
    // Every rank is reset, so a player who lost no match stays NoRank.
    rows.clear();
    for (PlayerInfo *record : players)
        record->rank = NoRank;

    // Each loser first gets the level of the match lost; ascending levels let a
    // stale winner cleared here stop counting for the matches above it.
    for (MatchNode *match : matches) {
        const PlayerInfo *winner = match->result.info;
        if (!winner)
            continue;
        PlayerNode *loser = nullptr;
        if (winner == match->player1->info) {
            loser = match->player2;
        } else if (winner == match->player2->info) {
            loser = match->player1;
        } else {
            match->result.info = nullptr;
            continue;
        }
        const int level = match->result.level;
        // Without a record the lost entry is open, so SetRankDown passes the level to both entries
        // of loser->match.
        if (loser->info) {
            loser->info->rank = level;
        } else {
            loser->match->player1->SetRankDown(level);
            loser->match->player2->SetRankDown(level);
        }
    }

    if (places) {
        // Given places replace the levels worked out above, and a player missing from places
        // becomes NoRank.
        for (PlayerInfo *record : players)
            record->rank = places->value(record, NoRank);
        // Players still in the running first, then by place; equal places
        // keep the display order.
        rows = players;
        std::stable_sort(rows.begin(), rows.end(), [](const PlayerInfo *a, const PlayerInfo *b) {
            // NoRank counts as 0 here, so unplaced players sort before place 1.
            return (a->rank == NoRank ? 0 : a->rank) < (b->rank == NoRank ? 0 : b->rank);
        });
        Recompute();
        update();
        return;
    }

    // Players without a place first (NoRank is the largest value), then those
    // who went out later; equal values keep the display order.
    rows = players;
    // A descending sort puts higher levels first, since a player who lost a higher-level match
    // went out later.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlayerInfo *a, const PlayerInfo *b) { return a->rank > b->rank; });

    // Standard competition ranking: equal levels share the place of the first.
    int unplaced = 0;
    int previous = 0;
    int place = 1;
    // Take sorted ranks NoRank, 3, 2, 2, 1. They give places –, 2, 3, 3, 5, because place is the
    // row's position p, and unplaced rows count in p. The champion rule below then makes the first
    // row 1.
    for (int p = 1; p <= rows.size(); ++p) {
        PlayerInfo *record = rows.at(p - 1);
        if (record->rank == NoRank) {
            ++unplaced;
            continue;
        }
        if (record->rank != previous) {
            previous = record->rank;
            place = p;
        }
        record->rank = place;
    }
    // The one player left when everybody else is out is the champion.
    if (rows.size() > 1 && unplaced == 1)
        rows.first()->rank = 1;

    Recompute();
    update();
}

void ResultTable::Recompute()
{
    const QFontMetrics metrics = fontMetrics();
    top = 30;
    left = 10;
    rowHeight = metrics.height() + 7;
    // The player column starts 150 pixels past the Rank header.
    playerX = metrics.horizontalAdvance(tr("Rank")) + left + 150;
    int nameW = metrics.horizontalAdvance(tr("Player"));
    for (const PlayerInfo *record : std::as_const(rows))
        nameW = std::max(nameW, nameWidths.Of(font(), record->name));
    right = playerX + nameW;
    // The widget is one header row plus one row per player high, with a 30-pixel margin above and
    // below.
    resize(right + 10, (rows.size() + 1) * rowHeight + top + 30);
}

void ResultTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    PagedRows::PaintExposed(event->rect(), top, rowHeight, int(rows.size()),
                            [&](int y) { DrawHeader(painter, y); },
                            [&](int y, int row) { DrawRow(painter, y, rows.at(row)); });
}

void ResultTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Recompute();
    QWidget::changeEvent(event);
}

void ResultTable::Print(QPainter *painter, QPagedPaintDevice *device)
{
    PagedRows::Print(device, top, rowHeight, int(rows.size()),
                     [&](int y) { DrawHeader(*painter, y); },
                     [&](int y, int row) { DrawRow(*painter, y, rows.at(row)); });
}

void ResultTable::DrawHeader(QPainter &painter, int y)
{
    painter.drawText(left, y, tr("Rank"));
    painter.drawText(playerX, y, tr("Player"));
    painter.setPen(headerPen);
    painter.drawLine(left, y + 4, right, y + 4);
}

void ResultTable::DrawRow(QPainter &painter, int y, const PlayerInfo *record)
{
    painter.setPen(rowPen);
    // A player with no place shows N/A.
    const QString place = record->rank == NoRank ? tr("N/A") : tr("#%1").arg(record->rank);
    painter.drawText(left, y, place);
    painter.drawText(playerX, y, SafeRichText::Abridged(record->name));
    painter.drawLine(left, y + 4, right, y + 4);
}
