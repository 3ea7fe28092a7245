#include "output/textexport.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <QStringList>

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/controller.h"
#include "files/checkedsavefile.h"
#include "files/localencoding.h"
#include "output/exportlimits.h"
#include "scene/openentry.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"

// Widths are counted in the columns a text takes in a fixed-pitch font, which
// for every text that GBK can encode is also its GBK byte length: East Asian
// wide and fullwidth characters take two columns, everything else one. The
// files themselves are written in the locale's code set, so that under a GBK
// locale the line characters become GBK's two-byte line codes.

namespace {

void SetError(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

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

// A bracket row: one character per column. A wide character fills its first
// column and leaves a continuation mark in the second.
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

void PutCell(GridRow &row, qint64 column, LineCell cell)
{
    row[size_t(column)] = cell.left;
    row[size_t(column + 1)] = cell.right;
}

bool IsHorizontalCell(const GridRow &row, qint64 column)
{
    return column + 1 < qint64(row.size()) && row[size_t(column)] == Horizontal
           && row[size_t(column + 1)] == Horizontal;
}

void PutText(GridRow &row, qint64 column, const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        const int width = CharWidth(c);
        if (column + width > qint64(row.size()))
            return;
        row[size_t(column++)] = c;
        if (width == 2)
            row[size_t(column++)] = Continuation;
    }
}

void AppendRowText(QString &text, const GridRow &row)
{
    for (char32_t c : row) {
        if (c == Continuation)
            continue;
        if (QChar::requiresSurrogates(c)) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
    }
    text += QLatin1Char('\n');
}

// An open entry is named after the match it comes from.
QString EntryText(const PlayerNode *entry, const Controller &controller)
{
    return entry->info ? entry->info->name : OpenEntry::Text(entry, controller.MatchNumber(entry->Feeder()));
}

bool IsEntryPlayer(const MatchNode *match, const PlayerInfo *info)
{
    return info == match->player1->info || info == match->player2->info;
}

// The rows of a position's subtree, counted from its first leaf: the row of
// the position itself and the row of its last leaf.
struct SubtreeRows
{
    int own = 0;
    int last = 0;
};

// Rows of the text: every player keeps its row, and a match sits half-way
// between its entries. Entries an odd number of rows apart have no row
// half-way, so one is inserted above the second entry's run, which moves
// that run and everything below it down a row.
//
// The rows of a subtree, counted from its first leaf, are final once its
// match is placed: a row inserted later lies above it or below it, never
// inside. So each match is placed from its entries' relative rows, the
// inserted rows are counted at the leaf they go above, and one pass down
// the leaves turns the counts into rows. `matches` come entries first; a
// leaf stands at `position(leaf)` of `positions`. Every match gets its row
// in `textRow` and the rows of the positions are returned, `offset` added;
// the work is linear in the size of the bracket.
template<typename Position>
std::vector<int> AssignTreeRows(const QList<MatchNode *> &matches, int positions, const Position &position,
                                int offset)
{
    std::vector<int> insertedAbove(size_t(positions) + 1, 0);
    QHash<const MatchNode *, SubtreeRows> relative;
    relative.reserve(matches.size());
    auto rowsOf = [&relative](const PlayerNode *position) {
        return position->match ? relative.value(position->match) : SubtreeRows();
    };
    for (const MatchNode *match : matches) {
        const SubtreeRows first = rowsOf(match->player1);
        const SubtreeRows second = rowsOf(match->player2);
        // The second entry's run begins right below the first's: no row
        // is inserted between them before this match.
        int secondRow = first.last + 1 + second.own;
        int last = first.last + 1 + second.last;
        if ((secondRow - first.own) % 2 != 0) {
            const int above = position(match->player2->FirstLeaf());
            Q_ASSERT(above >= 0 && above < positions);
            ++insertedAbove[size_t(above)];
            ++secondRow;
            ++last;
        }
        relative.insert(match, SubtreeRows{(first.own + secondRow) / 2, last});
    }

    std::vector<int> leafRows(static_cast<size_t>(positions));
    int inserted = 0;
    for (int index = 0; index < positions; ++index) {
        inserted += insertedAbove[size_t(index)];
        leafRows[size_t(index)] = offset + index + inserted;
    }
    for (MatchNode *match : matches)
        match->result.textRow = leafRows[size_t(position(match->result.FirstLeaf()))] + relative.value(match).own;
    return leafRows;
}

// The user's bracket from row `offset` on; returns the rows it ends before,
// at least one.
int AssignRows(Controller &controller, int offset)
{
    const std::vector<int> leafRows =
        AssignTreeRows(controller.matches, int(controller.players.size()),
                       [](const PlayerNode *leaf) { return leaf->info->index; }, offset);
    int rowCount = 1;
    for (PlayerNode *leaf : controller.playerNodes) {
        Q_ASSERT(controller.players.value(leaf->info->index) == leaf->info);
        leaf->textRow = leafRows[size_t(leaf->info->index)];
        rowCount = std::max(rowCount, leaf->textRow + 1);
    }
    return rowCount;
}

QString HeadingText(DerivedBracket::Section section)
{
    switch (section) {
    case DerivedBracket::Section::Winners:
        return QCoreApplication::translate("Controller", "Winners' Bracket");
    case DerivedBracket::Section::Losers:
        return QCoreApplication::translate("Controller", "Losers' Bracket");
    case DerivedBracket::Section::GrandFinal:
        return QCoreApplication::translate("Controller", "Grand Final");
    case DerivedBracket::Section::ThirdPlace:
        return QCoreApplication::translate("Controller", "Third Place");
    }
    return QString();
}

// A heading on a row of its own.
struct HeadingRow
{
    int row;
    QString text;
};

// The derived sections below the user's bracket, from row `offset` on, as
// the drawing lays them out: the slots keep the drawing's order and a free
// row and a heading row come before each section; the trees' rows follow the
// user's bracket's rule. Returns the rows they end before.
int AssignDerivedRows(const DerivedBracket &derived, int firstPosition, int offset, std::vector<HeadingRow> &headings)
{
    // Entries before the matches they feed.
    QList<MatchNode *> matches = derived.Matches();
    std::stable_sort(matches.begin(), matches.end(), [](const MatchNode *a, const MatchNode *b) {
        return a->result.level < b->result.level;
    });
    const auto position = [firstPosition](const PlayerNode *slot) { return slot->slotRow - firstPosition; };
    const std::vector<int> rows = AssignTreeRows(matches, derived.Rows(), position, offset);
    int rowCount = offset;
    for (PlayerNode *slot : derived.Slots()) {
        slot->textRow = rows[size_t(position(slot))];
        rowCount = std::max(rowCount, slot->textRow + 1);
    }
    for (const DerivedBracket::Heading &heading : derived.Headings()) {
        if (heading.section != DerivedBracket::Section::Winners)
            headings.push_back({rows[size_t(heading.row - firstPosition)], HeadingText(heading.section)});
    }
    return rowCount;
}

// Which levels have at least one decided match, and the highest level.
struct Levels
{
    QVector<bool> withWinners = QVector<bool>(1, false);
    int highest = 0;
};

// Only a winner that is one of its match's entries counts.
Levels LevelsOf(const QList<MatchNode *> &matches)
{
    Levels levels;
    for (const MatchNode *match : matches) {
        const int level = match->result.level;
        if (levels.withWinners.size() <= level)
            levels.withWinners.resize(level + 1);
        if (match->result.info && IsEntryPlayer(match, match->result.info))
            levels.withWinners[level] = true;
        levels.highest = std::max(levels.highest, level);
    }
    return levels;
}

// The bracket export sets back to null the winners that no longer belong to
// their match. The derived matches keep their own outcomes in line.
void ClearStaleWinners(Controller &controller)
{
    for (MatchNode *match : controller.matches) {
        if (match->result.info && !IsEntryPlayer(match, match->result.info))
            match->result.info = nullptr;
    }
}

// Room for the names, eight columns per level and a winner column for every
// level with winners, in whole tens.
qint64 LineLength(int w, const Levels &levels)
{
    qint64 length = w + 10;
    for (int level = 1; level <= levels.highest; ++level) {
        if (levels.withWinners[level])
            length += w + 2;
        if (level != levels.highest)
            length += 8;
    }
    return (length + 9) / 10 * 10;
}

// The bracket drawn a row at a time, so that memory holds one row whatever
// the size of the bracket; every row costs its length plus what is drawn in
// it.
class BracketRows
{
public:
    explicit BracketRows(Controller &controller)
        : controller(controller), derived(controller.DerivedNow()), all(AllMatches(controller, derived)),
          w(Width(controller, derived)), rowCount(AssignAllRows()), levels(LevelsOf(all)),
          length(std::max(LineLength(w, levels), HeadingsLength()))
    {
    }

    // The size of the text in columns, line ends included.
    qint64 Columns() const { return qint64(rowCount) * (length + 1); }

    // Writes every row, in order, to `write`, a chunk of text at a time.
    bool Write(const std::function<bool(const QString &)> &write)
    {
        FileMarks();
        PlaceWinnerColumns();
        nextHeading = 0;
        std::vector<int> openVerticals(size_t(levels.highest) + 1, 0);
        GridRow drawn;
        GridRow row;
        QString chunk;
        for (int r = 0; r < rowCount; ++r) {
            drawn.assign(size_t(length), Blank);
            const auto first = marks.cbegin() + markStart[size_t(r)];
            const auto end = marks.cbegin() + markStart[size_t(r) + 1];
            // A match's line runs down from the row below its first entry
            // to the row above its second.
            for (auto mark = first; mark != end; ++mark) {
                if (mark->role == Role::Second)
                    --openVerticals[size_t(LevelOf(*mark))];
            }
            for (int level = 1; level <= levels.highest; ++level) {
                if (openVerticals[size_t(level)] > 0)
                    PutCell(drawn, Column(level), VerticalCell);
            }
            for (auto mark = first; mark != end; ++mark) {
                if (mark->role == Role::First)
                    ++openVerticals[size_t(LevelOf(*mark))];
            }
            if (r < int(leafAt.size()) && leafAt[size_t(r)])
                PutText(drawn, 1, EntryText(leafAt[size_t(r)], controller));
            for (auto mark = first; mark != end; ++mark)
                DrawMark(drawn, *mark);
            WidenForWinners(drawn, row);
            for (auto mark = first; mark != end; ++mark) {
                if (mark->role == Role::Result)
                    WriteWinner(row, *all.at(mark->match));
            }
            if (nextHeading < headings.size() && headings[nextHeading].row == r)
                PutText(row, 1, headings[nextHeading++].text);
            AppendRowText(chunk, row);
            if (chunk.size() >= ChunkCharacters || r + 1 == rowCount) {
                if (!write(chunk))
                    return false;
                chunk.clear();
            }
        }
        return true;
    }

private:
    static constexpr qsizetype ChunkCharacters = 1 << 20;

    enum class Role { First, Result, Second };
    struct Mark
    {
        int match;
        Role role;
    };

    qint64 Column(int level) const { return w + 8 * qint64(level); }

    int LevelOf(const Mark &mark) const { return all.at(mark.match)->result.level; }

    // The user's matches, then the derived ones.
    static QList<MatchNode *> AllMatches(const Controller &controller, const DerivedBracket &derived)
    {
        if (derived.Matches().isEmpty())
            return controller.matches;
        return controller.matches + derived.Matches();
    }

    // The name column holds the slots' texts too.
    static int Width(const Controller &controller, const DerivedBracket &derived)
    {
        int width = ColumnWidth(controller.players);
        for (const PlayerNode *slot : derived.Slots()) {
            const int slotWidth = TextWidth(EntryText(slot, controller));
            width = std::max(width, slotWidth + slotWidth % 2);
        }
        return width;
    }

    // The user's bracket under its heading, if it has one, then the derived
    // sections; the headings in row order.
    int AssignAllRows()
    {
        if (derived.Matches().isEmpty())
            return AssignRows(controller, 0);
        const QList<DerivedBracket::Heading> &sections = derived.Headings();
        const bool winnersHeading =
            !sections.isEmpty() && sections.constFirst().section == DerivedBracket::Section::Winners;
        if (winnersHeading)
            headings.push_back({0, HeadingText(DerivedBracket::Section::Winners)});
        const int winnersEnd = AssignRows(controller, winnersHeading ? 1 : 0);
        return AssignDerivedRows(derived, int(controller.players.size()), winnersEnd, headings);
    }

    // Room for every heading after the first column, in whole tens.
    qint64 HeadingsLength() const
    {
        qint64 length = 0;
        for (const HeadingRow &heading : headings)
            length = std::max(length, qint64(TextWidth(heading.text)) + 1);
        return (length + 9) / 10 * 10;
    }

    // Sorts the three rows of every match, and the leaves, by row.
    void FileMarks()
    {
        markStart.assign(size_t(rowCount) + 1, 0);
        const QList<MatchNode *> &matches = all;
        auto rowsOf = [](const MatchNode *match) {
            return std::array<int, 3>{match->player1->textRow, match->result.textRow, match->player2->textRow};
        };
        for (const MatchNode *match : matches) {
            for (int row : rowsOf(match))
                ++markStart[size_t(row) + 1];
        }
        for (size_t r = 1; r < markStart.size(); ++r)
            markStart[r] += markStart[r - 1];
        marks.resize(size_t(markStart.back()));
        std::vector<int> next(markStart.begin(), markStart.end() - 1);
        for (int i = 0; i < int(matches.size()); ++i) {
            const std::array<int, 3> rows = rowsOf(matches.at(i));
            const Role roles[] = {Role::First, Role::Result, Role::Second};
            for (int k = 0; k < 3; ++k)
                marks[size_t(next[size_t(rows[size_t(k)])]++)] = Mark{i, roles[k]};
        }
        leafAt.assign(size_t(rowCount), nullptr);
        for (const PlayerNode *leaf : controller.playerNodes)
            leafAt[size_t(leaf->textRow)] = leaf;
        for (const PlayerNode *slot : derived.Slots())
            leafAt[size_t(slot->textRow)] = slot;
    }

    // What a match draws in one of its three rows: the line in from its
    // entry (a leaf's line starts at W + 2, a match's just right of its
    // ├) and its corner, or its ├.
    void DrawMark(GridRow &row, const Mark &mark) const
    {
        const MatchNode *match = all.at(mark.match);
        const qint64 column = Column(match->result.level);
        if (mark.role == Role::Result) {
            PutCell(row, column, MatchCell);
            return;
        }
        const PlayerNode *entry = mark.role == Role::First ? match->player1 : match->player2;
        // A slot's text stands in the name column, as a player's does.
        const int from = entry->match ? entry->level : 0;
        for (qint64 c = Column(from) + 2; c < column; c += 2)
            PutCell(row, c, HorizontalCell);
        PutCell(row, column, mark.role == Role::First ? FirstCornerCell : SecondCornerCell);
    }

    // A level with winners gets a column of its own right of its matches,
    // through which the lines that cross it are carried on. A line crosses
    // it exactly where the cell at its left edge is a line: lines further
    // right belong to later levels and start after the column, so looking
    // there would draw stray pieces of line wherever names are long.
    void PlaceWinnerColumns()
    {
        winnerColumn.assign(size_t(levels.highest) + 1, -1);
        qint64 inserted = 0;
        for (int level = 1; level <= levels.highest; ++level) {
            if (!levels.withWinners[level])
                continue;
            winnerColumn[size_t(level)] = Column(level) + 2 + inserted;
            inserted += w + 2;
        }
    }

    // The drawn row with the winner columns let in, cut to the line length.
    void WidenForWinners(const GridRow &drawn, GridRow &row) const
    {
        const size_t span = size_t(w) + 2;
        row.clear();
        size_t from = 0;
        for (int level = 1; level <= levels.highest && row.size() < size_t(length); ++level) {
            if (winnerColumn[size_t(level)] < 0)
                continue;
            const size_t at = size_t(Column(level) + 2);
            row.append(drawn, from, at - from);
            row.append(span, IsHorizontalCell(drawn, qint64(at)) ? Horizontal : Blank);
            from = at;
        }
        if (row.size() < size_t(length))
            row.append(drawn, from, size_t(length) - row.size());
        row.resize(size_t(length));
    }

    void WriteWinner(GridRow &row, const MatchNode &match) const
    {
        const PlayerInfo *winner = match.result.info;
        if (!winner || !IsEntryPlayer(&match, winner))
            return;
        const qint64 u = winnerColumn[size_t(match.result.level)];
        Q_ASSERT(u >= 0);
        row.replace(size_t(u), size_t(w) + 2, size_t(w) + 2, Blank);
        PutText(row, u + 1, winner->name);
    }

    Controller &controller;
    const DerivedBracket &derived;
    const QList<MatchNode *> all;
    std::vector<HeadingRow> headings;
    size_t nextHeading = 0;
    int w;
    int rowCount;
    Levels levels;
    qint64 length;
    std::vector<int> markStart;
    std::vector<Mark> marks;
    std::vector<const PlayerNode *> leafAt;
    std::vector<qint64> winnerColumn;
};

QStringList Padded(const QList<QStringList> &rows, int w)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &cells : rows) {
        QString line;
        for (const QString &cell : cells)
            line += Padded(cell, w);
        lines.append(line);
    }
    return lines;
}

QString Stored(const QString &name)
{
    return name;
}

// Writes the text a chunk at a time in the locale's code set. The file is
// opened before anything is computed, so that nothing is (and no stale winner
// cleared) for a file that cannot be written; the old file stays whole until
// the new one is complete.
bool WriteText(const QString &fileName, QString *error,
               const std::function<bool(const std::function<bool(const QString &)> &)> &produce)
{
    CheckedSaveFile file(fileName);
    if (!file.Open(QIODevice::WriteOnly | QIODevice::Text)) {
        SetError(error, file.errorString());
        return false;
    }
    QStringEncoder encoder = LocalEncoding::Encoder();
    const bool written = produce([&file, &encoder](const QString &text) {
        const QByteArray bytes = encoder.encode(text);
        return file.write(bytes) == bytes.size();
    });
    if (file.Commit(written))
        return true;
    SetError(error, file.errorString());
    return false;
}

bool WriteLines(const QString &fileName, QString *error, const QStringList &lines)
{
    return WriteText(fileName, error, [&lines](const std::function<bool(const QString &)> &write) {
        QString text;
        for (const QString &line : lines) {
            text += line;
            text += QLatin1Char('\n');
        }
        return write(text);
    });
}

} // namespace

namespace TextExport {

QList<QStringList> OrderCells(const Controller &controller, const std::function<QString(const QString &)> &nameText)
{
    // Without scores the table is what it was before there were any.
    const bool scores = controller.HasScores();
    // Single elimination has one bracket, and its table no bracket column.
    const bool sections = controller.Format() != TournamentFormat::SingleElimination;
    QList<QStringList> rows;
    QStringList header{QCoreApplication::translate("Controller", "Round"),
                       QCoreApplication::translate("Controller", "Level")};
    if (sections)
        header.append(OrderTable::SectionHeader());
    header << QCoreApplication::translate("Controller", "Player 1") << QCoreApplication::translate("Controller", "Player 2");
    if (scores)
        header.append(QCoreApplication::translate("Controller", "Score"));
    rows.append(header);
    const auto entry = [&](const PlayerNode *node) {
        return node->info ? nameText(node->info->name) : EntryText(node, controller);
    };
    // The level is a match's round within its own bracket, as the Orders
    // table shows it: the drawing's column would count a losers' round after
    // the winners' rounds beside it.
    for (const MatchNode *match : controller.OrderedMatches()) {
        QStringList cells{QCoreApplication::translate("Controller", "#%1").arg(controller.MatchNumber(match)),
                          QString::number(controller.Derived().RoundOf(match))};
        if (sections)
            cells.append(OrderTable::SectionText(controller.Derived().SectionOf(match)));
        cells << entry(match->player1) << entry(match->player2);
        if (scores) {
            cells.append(match->score ? QStringLiteral("%1-%2").arg(match->score->first).arg(match->score->second)
                                      : QString());
        }
        rows.append(cells);
    }
    return rows;
}

QList<QStringList> ResultCells(const Controller &controller, const std::function<QString(const QString &)> &nameText)
{
    QList<QStringList> rows;
    rows.append({QCoreApplication::translate("Controller", "Rank"), QCoreApplication::translate("Controller", "Player")});
    if (!controller.resultTable)
        return rows;
    for (const PlayerInfo *record : controller.resultTable->rows) {
        // Places are worded as the result table words them; the export's
        // own "#%1" numbers matches.
        const QString place = record->rank == NoRank
                                  ? QCoreApplication::translate("Controller", "N/A")
                                  : QCoreApplication::translate("ResultTable", "#%1").arg(record->rank);
        rows.append({place, nameText(record->name)});
    }
    return rows;
}

bool Brackets(Controller &controller, const QString &fileName, QString *error)
{
    BracketRows rows(controller);
    const QString tooLarge = ExportLimits::TextTooLarge(rows.Columns());
    if (!tooLarge.isEmpty()) {
        SetError(error, tooLarge);
        return false;
    }
    return WriteText(fileName, error, [&](const std::function<bool(const QString &)> &write) {
        ClearStaleWinners(controller);
        return rows.Write(write);
    });
}

bool Order(Controller &controller, const QString &fileName, QString *error)
{
    // An open entry's name ("#14 Loser (if needed)") may be longer than any
    // player's: it keeps a gap before the next column too.
    int width = TableColumnWidth(controller.players);
    for (const MatchNode *match : controller.OrderedMatches()) {
        for (const PlayerNode *entry : {match->player1, match->player2}) {
            if (!entry->info)
                width = std::max(width, TextWidth(EntryText(entry, controller)) + 2);
        }
    }
    return WriteLines(fileName, error, Padded(OrderCells(controller, Stored), width));
}

bool Result(Controller &controller, const QString &fileName, QString *error)
{
    return WriteLines(fileName, error, Padded(ResultCells(controller, Stored), TableColumnWidth(controller.players)));
}

} // namespace TextExport
