#include "textexport.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <string>

#include "checkedsavefile.h"
#include "controller.h"
#include "localencoding.h"
#include "resulttable.h"

// Widths are counted in the columns a text takes in a fixed-pitch font, which
// for every text that GBK can encode is also its GBK byte length: East Asian
// wide and fullwidth characters take two columns, everything else one. The
// files themselves are written in the locale's code set, so that under a GBK
// locale the line characters become GBK's two-byte line codes.

namespace {

struct WideRange
{
    char32_t first;
    char32_t last;
};

// The East Asian Wide and Fullwidth characters (Unicode 14), together with the
// CJK blocks that are wide even where they are still unassigned.
constexpr WideRange WideRanges[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E}, {0x3041, 0x3247}, {0x3250, 0x4DBF}, {0x4E00, 0xA4C6}, {0xA960, 0xA97C},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6},
    {0x20000, 0x3FFFD},
};

int CharWidth(char32_t c)
{
    const auto end = std::end(WideRanges);
    const auto it = std::lower_bound(std::begin(WideRanges), end, c,
                                     [](const WideRange &range, char32_t value) { return range.last < value; });
    return it != end && it->first <= c ? 2 : 1;
}

int TextWidth(const QString &text)
{
    int width = 0;
    for (char32_t c : text.toUcs4())
        width += CharWidth(c);
    return width;
}

// Blanks are only ever added: a text as wide as the column or wider runs
// straight into the next field.
QString Padded(const QString &text, int width)
{
    return text + QString(std::max(0, width - TextWidth(text)), QLatin1Char(' '));
}

// The widest name of any player, made even so that the two-column line cells
// of the bracket stay on even columns.
int ColumnWidth(const QVector<PlayerInfo *> &players)
{
    int width = 0;
    for (const PlayerInfo *player : players)
        width = std::max(width, TextWidth(player->name));
    return width + width % 2;
}

// The order and result files keep their columns at least this wide so that
// the headers and "#n Winner" fit.
constexpr int MinimumTableWidth = 20;

int TableColumnWidth(const QVector<PlayerInfo *> &players)
{
    return std::max(ColumnWidth(players), MinimumTableWidth);
}

// The bracket grid: one character per column. A wide character fills its
// first column and leaves a continuation mark in the second.
using GridRow = std::u32string;
constexpr char32_t Continuation = 0;
constexpr char32_t Blank = U' ';
constexpr char32_t Horizontal = U'\u2500';

// A line-drawing cell is two columns wide, written as two one-column
// characters so that every row keeps its width.
struct LineCell
{
    char32_t left;
    char32_t right;
};
constexpr LineCell HorizontalCell{Horizontal, Horizontal};
constexpr LineCell VerticalCell{U'\u2502', Blank};
constexpr LineCell FirstCornerCell{U'\u2510', Blank};
constexpr LineCell MatchCell{U'\u251C', Horizontal};
constexpr LineCell SecondCornerCell{U'\u2518', Blank};

void PutCell(GridRow &row, int column, LineCell cell)
{
    row[column] = cell.left;
    row[column + 1] = cell.right;
}

bool IsHorizontalCell(const GridRow &row, int column)
{
    return row[column] == Horizontal && row[column + 1] == Horizontal;
}

void PutText(GridRow &row, int column, const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        const int width = CharWidth(c);
        if (column + width > int(row.size()))
            return;
        row[column++] = c;
        if (width == 2)
            row[column++] = Continuation;
    }
}

QString RowText(const GridRow &row)
{
    GridRow shown;
    shown.reserve(row.size());
    for (char32_t c : row) {
        if (c != Continuation)
            shown.push_back(c);
    }
    return QString::fromUcs4(shown.data(), qsizetype(shown.size()));
}

bool IsEntryPlayer(const MatchNode *match, const PlayerInfo *info)
{
    return info == match->player1->info || info == match->player2->info;
}

// Which levels have at least one decided match, and the highest level.
struct Levels
{
    QVector<bool> withWinners = QVector<bool>(1, false);
    int highest = 0;
};

// Rows of the text: every player keeps its row, and a match sits half-way
// between its entries. Entries an odd number of rows apart have no row
// half-way, so one is inserted above the second entry's run. Winners that no
// longer belong to their match are dropped on the way.
Levels AssignRows(Controller &controller)
{
    QList<PlayerNode *> positions;
    for (PlayerNode *leaf : controller.playerNodes) {
        leaf->textRow = leaf->info->index;
        positions.append(leaf);
    }
    Levels levels;
    for (MatchNode *match : controller.matches) {
        if ((match->player2->textRow - match->player1->textRow) % 2 != 0) {
            const int inserted = match->player2->FirstLeaf()->textRow;
            for (PlayerNode *position : positions) {
                if (position->textRow >= inserted)
                    ++position->textRow;
            }
        }
        match->result.textRow = (match->player1->textRow + match->player2->textRow) / 2;
        positions.append(&match->result);
        const int level = match->result.level;
        if (levels.withWinners.size() <= level)
            levels.withWinners.resize(level + 1);
        if (match->result.info) {
            if (IsEntryPlayer(match, match->result.info))
                levels.withWinners[level] = true;
            else
                match->result.info = nullptr;
        }
        levels.highest = std::max(levels.highest, level);
    }
    return levels;
}

// Room for the names, eight columns per level and a winner column for every
// level with winners, in whole tens.
int LineLength(int w, const Levels &levels)
{
    int length = w + 10;
    for (int level = 1; level <= levels.highest; ++level) {
        if (levels.withWinners[level])
            length += w + 2;
        if (level != levels.highest)
            length += 8;
    }
    return (length + 9) / 10 * 10;
}

void DrawNamesAndLines(QVector<GridRow> &grid, const Controller &controller, int w)
{
    for (const PlayerNode *leaf : controller.playerNodes)
        PutText(grid[leaf->textRow], 1, leaf->info->name);

    for (const MatchNode *match : controller.matches) {
        const int column = w + 8 * match->result.level;
        const int first = match->player1->textRow;
        const int second = match->player2->textRow;
        for (int c = w + 8 * match->player1->level + 2; c < column; c += 2)
            PutCell(grid[first], c, HorizontalCell);
        for (int c = w + 8 * match->player2->level + 2; c < column; c += 2)
            PutCell(grid[second], c, HorizontalCell);
        for (int row = first + 1; row < second; ++row)
            PutCell(grid[row], column, VerticalCell);
        PutCell(grid[first], column, FirstCornerCell);
        PutCell(grid[match->result.textRow], column, MatchCell);
        PutCell(grid[second], column, SecondCornerCell);
    }
}

// A level with winners gets a column of its own right of its matches, through
// which the lines that cross it are carried on. A line crosses it exactly
// where the cell at its left edge is a line: lines further right belong to
// later levels and start after the column, so looking there would draw stray
// pieces of line wherever names are long.
void InsertWinnerColumns(QVector<GridRow> &grid, const Controller &controller, int w, const Levels &levels)
{
    const int span = w + 2;
    int inserted = 0;
    for (int level = 1; level <= levels.highest; ++level) {
        if (!levels.withWinners[level])
            continue;
        const int u = w + 8 * level + 2 + inserted;
        inserted += span;
        for (GridRow &row : grid) {
            const size_t length = row.size();
            const bool crossed = IsHorizontalCell(row, u);
            row.insert(size_t(u), size_t(span), crossed ? Horizontal : Blank);
            row.resize(length);
        }
        for (const MatchNode *match : controller.matches) {
            if (match->result.level != level || !match->result.info)
                continue;
            GridRow &row = grid[match->result.textRow];
            row.replace(size_t(u), size_t(span), size_t(span), Blank);
            PutText(row, u + 1, match->result.info->name);
        }
    }
}

QStringList BracketLines(Controller &controller)
{
    const int w = ColumnWidth(controller.players);
    const Levels levels = AssignRows(controller);
    int rowCount = 1;
    for (const PlayerNode *leaf : controller.playerNodes)
        rowCount = std::max(rowCount, leaf->textRow + 1);

    QVector<GridRow> grid(rowCount, GridRow(LineLength(w, levels), Blank));
    DrawNamesAndLines(grid, controller, w);
    InsertWinnerColumns(grid, controller, w, levels);

    QStringList lines;
    for (const GridRow &row : grid)
        lines.append(RowText(row));
    return lines;
}

// An open entry is named after the match it comes from.
QString EntryText(const PlayerNode *entry, const Controller &controller)
{
    if (entry->info)
        return entry->info->name;
    return QCoreApplication::translate("Controller", "#%1 Winner").arg(controller.MatchNumber(entry->match));
}

QStringList OrderLines(const Controller &controller)
{
    const int w = TableColumnWidth(controller.players);
    // Without scores the file is what it was before there were any.
    const bool scores = controller.HasScores();
    QStringList lines;
    QString header = Padded(QCoreApplication::translate("Controller", "Round"), w)
                     + Padded(QCoreApplication::translate("Controller", "Level"), w)
                     + Padded(QCoreApplication::translate("Controller", "Player 1"), w)
                     + Padded(QCoreApplication::translate("Controller", "Player 2"), w);
    if (scores)
        header += Padded(QCoreApplication::translate("Controller", "Score"), w);
    lines.append(header);
    for (const MatchNode *match : controller.matches) {
        QString line = Padded(QCoreApplication::translate("Controller", "#%1").arg(controller.MatchNumber(match)), w)
                       + Padded(QString::number(match->result.level), w)
                       + Padded(EntryText(match->player1, controller), w)
                       + Padded(EntryText(match->player2, controller), w);
        if (scores) {
            const QString score = match->score
                ? QStringLiteral("%1-%2").arg(match->score->first).arg(match->score->second)
                : QString();
            line += Padded(score, w);
        }
        lines.append(line);
    }
    return lines;
}

QStringList ResultLines(const Controller &controller)
{
    const int w = TableColumnWidth(controller.players);
    QStringList lines;
    lines.append(Padded(QCoreApplication::translate("Controller", "Rank"), w)
                 + Padded(QCoreApplication::translate("Controller", "Player"), w));
    if (!controller.resultTable)
        return lines;
    for (const PlayerInfo *record : controller.resultTable->rows) {
        // Places are worded as the result table words them; the export's
        // own "#%1" numbers matches.
        const QString place = record->rank == NoRank
                                  ? QCoreApplication::translate("Controller", "N/A")
                                  : QCoreApplication::translate("ResultTable", "#%1").arg(record->rank);
        lines.append(Padded(place, w) + Padded(record->name, w));
    }
    return lines;
}

// Opens the file first so that nothing is computed (and no stale winner
// cleared) for a file that cannot be written; the old file stays whole until
// the new one is complete.
template<typename MakeLines>
bool WriteText(const QString &fileName, MakeLines makeLines)
{
    CheckedSaveFile file(fileName);
    if (!file.Open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QString text;
    for (const QString &line : makeLines()) {
        text += line;
        text += QLatin1Char('\n');
    }
    QStringEncoder encoder = LocalEncoding::Encoder();
    const QByteArray bytes = encoder.encode(text);
    return file.Commit(file.write(bytes) == bytes.size());
}

} // namespace

namespace TextExport {

bool Brackets(Controller &controller, const QString &fileName)
{
    return WriteText(fileName, [&controller] { return BracketLines(controller); });
}

bool Order(Controller &controller, const QString &fileName)
{
    return WriteText(fileName, [&controller] { return OrderLines(controller); });
}

bool Result(Controller &controller, const QString &fileName)
{
    return WriteText(fileName, [&controller] { return ResultLines(controller); });
}

} // namespace TextExport
