/*
 * Lays out and draws the order table, one row per match in the order matchList holds them.
 * Recompute measures every column from the current font and the widest text it may hold.
 * RecomputeScores then adds the score column while some match has a score and resizes the widget
 * to fit. Screen painting and printing both go through PagedRows with the same header and row
 * drawers. The widget only reads matchList and the matchNumber, sectionOf and roundOf callbacks,
 * and matchNumber must be set whenever rows are drawn.
 */
#include "tables/ordertable.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "model/node.h"
#include "scene/openentry.h"
#include "scene/saferichtext.h"
#include "tables/pagedrows.h"

namespace {

// Measuring and drawing use this same text, so the score column is as wide as what is drawn in it.
QString ScoreText(const MatchScore &score)
{
    return QStringLiteral("%1 - %2").arg(score.first).arg(score.second);
}

} // namespace

// Lower level first; on equal levels, the match whose first leaf has the smaller index comes
// first.
bool MatchLessThan(const MatchNode *a, const MatchNode *b)
{
    if (a->result.level != b->result.level)
        return a->result.level < b->result.level;
    return a->result.FirstLeaf()->info->index < b->result.FirstLeaf()->info->index;
}

// matchList starts null, so the first Recompute sizes the widget for a header alone.
OrderTable::OrderTable(QWidget *parent)
    : QWidget(parent), top(30), left(10), levelX(0), player1X(0), player2X(0), right(0), rowHeight(0),
      matchList(nullptr)
{
    Recompute();
    headerPen.setWidth(2);
    rowPen.setWidth(1);
    rowPen.setStyle(Qt::DotLine);
}

void OrderTable::Recompute()
{
    const QFontMetrics metrics = fontMetrics();
    left = 10;
    top = 30;
    // The row pitch is a line of text plus 7 pixels, and the rule drawn 4 pixels below each
    // baseline falls within it.
    rowHeight = metrics.height() + 7;
    // Each column starts 50 pixels past the widest header before it: a 40-pixel "Round" gives
    // levelX = 40 + 10 + 50 = 100.
    levelX = metrics.horizontalAdvance(tr("Round")) + left + 50;
    sectionX = metrics.horizontalAdvance(tr("Level")) + levelX + 50;
    player1X = sectionX;
    // Without sectionOf the bracket column takes no room, because player1X stays at sectionX.
    if (sectionOf) {
        int sectionW = metrics.horizontalAdvance(SectionHeader());
        // The column must fit its header and the short name of every section.
        for (const DerivedBracket::Section section :
             {DerivedBracket::Section::Winners, DerivedBracket::Section::Losers, DerivedBracket::Section::GrandFinal,
              DerivedBracket::Section::ThirdPlace})
            sectionW = std::max(sectionW, metrics.horizontalAdvance(SectionText(section)));
        player1X = sectionX + sectionW + 50;
    }

    int nameW = metrics.horizontalAdvance(tr("Player 1"));
    // The open-entry texts are measured for count, the number of matches in the list.
    const int count = matchList ? matchList->size() : 0;
    if (matchList) {
        nameW = std::max(nameW, metrics.horizontalAdvance(OpenEntry::Winner(count)));
        if (sectionOf) {
            nameW = std::max(nameW, metrics.horizontalAdvance(OpenEntry::Loser(count)));
            // The second grand final's entries say it is played only if needed.
            for (const QString &name : {OpenEntry::Winner(count), OpenEntry::Loser(count)})
                nameW = std::max(nameW, metrics.horizontalAdvance(OpenEntry::IfNeeded(name)));
            nameW = std::max(nameW, metrics.horizontalAdvance(OpenEntry::NotNeeded()));
        }
        for (const MatchNode *match : std::as_const(*matchList)) {
            // A null record is an open entry, whose text the placeholders above already cover.
            for (const PlayerInfo *record : {match->player1->info, match->player2->info, match->result.info}) {
                if (record)
                    nameW = std::max(nameW, nameWidths.Of(font(), record->name));
            }
        }
    }
    // Both entry columns get the same width, so player 2 starts one name width plus 50 pixels
    // after player 1.
    player2X = player1X + nameW + 50;
    entryWidth = nameW;
    // RecomputeScores also places the score column and resizes the widget, so Recompute relies on
    // it to finish.
    RecomputeScores();
}

void OrderTable::RecomputeScores()
{
    // The width starts again from the end of the second entry column, so repeated calls after
    // score changes never add up.
    right = player2X + entryWidth;
    showScores = matchList && AnyScored(*matchList);
    if (showScores) {
        // Scores repeat as names do, so they are measured the same way.
        int scoreW = nameWidths.Of(font(), tr("Score"));
        for (const MatchNode *match : std::as_const(*matchList)) {
            if (match->score)
                scoreW = std::max(scoreW, nameWidths.Of(font(), ScoreText(*match->score)));
        }
        // With player2X 300 and entryWidth 120, right is 420, scoreX is 470, and right ends at 470
        // plus the score width.
        scoreX = right + 50;
        right = scoreX + scoreW;
    }
    const int count = matchList ? int(matchList->size()) : 0;
    // The height holds the header row, one row per match, the top margin and 30 pixels below. With
    // 3 matches and rowHeight 22 that is 4 × 22 + 30 + 30 = 148.
    resize(right + 10, (count + 1) * rowHeight + top + 30);
}

void OrderTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const int count = matchList ? int(matchList->size()) : 0;
    // matchList is read only for rows that reach the exposed rectangle, and with no list the count
    // is zero, so none are drawn.
    PagedRows::PaintExposed(event->rect(), top, rowHeight, count,
                            [&](int y) { DrawHeader(painter, y); },
                            [&](int y, int row) { DrawRow(painter, y, matchList->at(row)); });
}

void OrderTable::changeEvent(QEvent *event)
{
    // The language changes the header and placeholder words, so the columns are measured again.
    if (event->type() == QEvent::LanguageChange)
        Recompute();
    QWidget::changeEvent(event);
}

void OrderTable::Print(QPainter *painter, QPagedPaintDevice *device)
{
    const int count = matchList ? int(matchList->size()) : 0;
    // Printing uses the same top and row height as the screen. PagedRows turns the device's pages
    // while this painter draws.
    PagedRows::Print(device, top, rowHeight, count,
                     [&](int y) { DrawHeader(*painter, y); },
                     [&](int y, int row) { DrawRow(*painter, y, matchList->at(row)); });
}

QString OrderTable::SectionHeader()
{
    return tr("Bracket");
}

// ThirdPlace breaks out of the switch, so every path, including a value outside the enum, ends in
// the final return.
QString OrderTable::SectionText(DerivedBracket::Section section)
{
    switch (section) {
    case DerivedBracket::Section::Winners:
        return tr("W");
    case DerivedBracket::Section::Losers:
        return tr("L");
    case DerivedBracket::Section::GrandFinal:
        return tr("GF");
    case DerivedBracket::Section::ThirdPlace:
        break;
    }
    return tr("3rd");
}

void OrderTable::DrawHeader(QPainter &painter, int y)
{
    painter.drawText(left, y, tr("Round"));
    painter.drawText(levelX, y, tr("Level"));
    if (sectionOf)
        painter.drawText(sectionX, y, SectionHeader());
    painter.drawText(player1X, y, tr("Player 1"));
    painter.drawText(player2X, y, tr("Player 2"));
    if (showScores)
        painter.drawText(scoreX, y, tr("Score"));
    painter.setPen(headerPen);
    painter.drawLine(left, y + 4, right, y + 4);
}

void OrderTable::DrawRow(QPainter &painter, int y, const MatchNode *match)
{
    // An open entry is named after the match that feeds it.
    auto entryText = [this](const PlayerNode *entry) {
        // A known player's name is abridged for display; an open entry gets OpenEntry's text built
        // from its feeder's running number.
        return entry->info ? SafeRichText::Abridged(entry->info->name)
                           : OpenEntry::Text(entry, matchNumber(entry->Feeder()));
    };

    // DrawHeader leaves headerPen on the painter, so each row sets rowPen again before drawing its
    // dotted rule.
    painter.setPen(rowPen);
    painter.drawText(left, y, tr("#%1").arg(matchNumber(match)));
    // Shows roundOf where it is set, and otherwise the match's level.
    painter.drawText(levelX, y, QString::number(roundOf ? roundOf(match) : match->result.level));
    if (sectionOf)
        painter.drawText(sectionX, y, SectionText(sectionOf(match)));
    painter.drawText(player1X, y, entryText(match->player1));
    painter.drawText(player2X, y, entryText(match->player2));
    // A match without a score leaves its cell blank even while the column shows.
    if (showScores && match->score)
        painter.drawText(scoreX, y, ScoreText(*match->score));
    painter.drawLine(left, y + 4, right, y + 4);
}
