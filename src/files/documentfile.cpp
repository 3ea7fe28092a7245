#include "files/documentfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

#include "app/controller.h"
#include "files/bulkprogress.h"
#include "files/checkedsavefile.h"
#include "files/regularfile.h"
#include "model/tournamentformat.h"

namespace {

const QString FolderSeparator = QStringLiteral("/");

// The root element's format attribute. Single elimination is written as no
// attribute at all, so that its documents stay as they always were.
const QString FormatAttribute = QStringLiteral("format");
struct StoredFormat
{
    TournamentFormat::Format format;
    QLatin1String value;
};
const StoredFormat StoredFormats[] = {
    {TournamentFormat::SingleElimination, QLatin1String("single-elimination")},
    {TournamentFormat::ThirdPlace, QLatin1String("third-place")},
    {TournamentFormat::DoubleElimination, QLatin1String("double-elimination")},
};

QLatin1String StoredValue(TournamentFormat::Format format)
{
    for (const StoredFormat &stored : StoredFormats) {
        if (stored.format == format)
            return stored.value;
    }
    Q_UNREACHABLE();
}

// A missing or unknown value is single elimination: the rest of the
// document reads as it would without the attribute, as an odd winner or
// score leaves its round standing.
TournamentFormat::Format FormatOf(const QXmlStreamAttributes &rootAttributes)
{
    const QStringView value = rootAttributes.value(FormatAttribute);
    for (const StoredFormat &stored : StoredFormats) {
        if (value == stored.value)
            return stored.format;
    }
    return TournamentFormat::SingleElimination;
}

void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// XML 1.0 cannot carry most control characters, unpaired surrogates or
// U+FFFE/U+FFFF; names imported from arbitrary files may hold them, and
// writing them would make the writer fail on every later save.
QString XmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowedControl = u == u'\t' || u == u'\n' || u == u'\r';
        if (c.isSurrogate() || (u < 0x20 && !allowedControl) || u == 0xFFFE || u == 0xFFFF)
            continue;
        safe += c;
    }
    return safe;
}

// A logo beside or below the document is stored relative to it, so that a
// document moved together with its pictures still finds them. The separator
// after the folder keeps a sibling folder whose name merely starts the same
// from being taken for a subfolder.
QString StoredLogoPath(const QString &logoFile, const QString &documentFolder)
{
    QString prefix = documentFolder;
    if (!prefix.endsWith(FolderSeparator))
        prefix += FolderSeparator;
    if (logoFile.size() > prefix.size() && logoFile.startsWith(prefix, Qt::CaseInsensitive))
        return logoFile.mid(prefix.size());
    return logoFile;
}

QString ResolvedLogoPath(const QString &stored, const QString &documentFolder)
{
    if (stored.isEmpty() || QFileInfo::exists(stored))
        return stored;
    const QString joined = QDir(documentFolder).filePath(stored);
    return QFileInfo::exists(joined) ? joined : stored;
}

// The leaf of each row; the first leaf in adding order wins should two
// claim the same row.
QVector<PlayerNode *> LeavesByRow(const Controller &controller)
{
    QVector<PlayerNode *> rows(controller.playerNodes.size(), nullptr);
    for (PlayerNode *leaf : controller.playerNodes) {
        const int row = leaf->info->index;
        if (row >= 0 && row < rows.size() && !rows[row])
            rows[row] = leaf;
    }
    return rows;
}

void WritePlayers(QXmlStreamWriter &writer, const Controller &controller, const QString &documentFolder,
                  QHash<const PlayerNode *, int> &positions)
{
    writer.writeStartElement(QStringLiteral("players"));
    const QVector<PlayerNode *> rows = LeavesByRow(controller);
    for (int row = 0; row < rows.size(); ++row) {
        const PlayerNode *leaf = rows[row];
        if (!leaf)
            continue;
        positions.insert(leaf, row);
        writer.writeEmptyElement(QStringLiteral("player"));
        writer.writeAttribute(QStringLiteral("id"), QString::number(row));
        writer.writeAttribute(QStringLiteral("name"), XmlSafe(leaf->info->name));
        writer.writeAttribute(QStringLiteral("memo"), XmlSafe(leaf->info->memo));
        writer.writeAttribute(QStringLiteral("logofile"),
                              XmlSafe(StoredLogoPath(leaf->info->logoFile, documentFolder)));
    }
    writer.writeEndElement();
}

void WriteRounds(QXmlStreamWriter &writer, const Controller &controller,
                 QHash<const PlayerNode *, int> &positions)
{
    writer.writeStartElement(QStringLiteral("rounds"));
    int id = controller.playerNodes.size();
    for (MatchNode *match : controller.matches) {
        const int winner = match->CheckedWinner();
        positions.insert(&match->result, id);
        writer.writeEmptyElement(QStringLiteral("round"));
        writer.writeAttribute(QStringLiteral("id"), QString::number(id));
        writer.writeAttribute(QStringLiteral("player1"), QString::number(positions.value(match->player1, -1)));
        writer.writeAttribute(QStringLiteral("player2"), QString::number(positions.value(match->player2, -1)));
        writer.writeAttribute(QStringLiteral("winner"), QString::number(winner));
        if (match->score) {
            writer.writeAttribute(QStringLiteral("score1"), QString::number(match->score->first));
            writer.writeAttribute(QStringLiteral("score2"), QString::number(match->score->second));
        }
        ++id;
    }
    writer.writeEndElement();
}

// The winner of a derived match as a choice (0, 1, or -1 for none).
int WinnerOf(const MatchNode *match)
{
    const PlayerInfo *winner = match->result.info;
    if (!winner)
        return -1;
    return winner == match->player1->info ? 0 : winner == match->player2->info ? 1 : -1;
}

// The results of the matches the format derives, by their index in the
// derivation (which the bracket fixes): only those with a winner or a
// score, and no element at all when there are none, so that a document
// whose derived matches are all open is written as before they were stored.
void WriteDerived(QXmlStreamWriter &writer, const DerivedBracket &derived)
{
    const QList<MatchNode *> &matches = derived.Matches();
    bool opened = false;
    for (qsizetype k = 0; k < matches.size(); ++k) {
        const MatchNode *match = matches.at(k);
        const int winner = WinnerOf(match);
        if (winner < 0 && !match->score)
            continue;
        if (!opened) {
            writer.writeStartElement(QStringLiteral("derived"));
            opened = true;
        }
        writer.writeEmptyElement(QStringLiteral("result"));
        writer.writeAttribute(QStringLiteral("index"), QString::number(k));
        writer.writeAttribute(QStringLiteral("winner"), QString::number(winner));
        if (match->score) {
            writer.writeAttribute(QStringLiteral("score1"), QString::number(match->score->first));
            writer.writeAttribute(QStringLiteral("score2"), QString::number(match->score->second));
        }
    }
    if (opened)
        writer.writeEndElement();
}

// The results kept for formats away, each format's in an <aside> of its
// own, the players by position: nothing at all when none is kept, so that
// a document without them is written as before they were kept.
void WriteKept(QXmlStreamWriter &writer, const Controller &controller, const QHash<const PlayerNode *, int> &positions)
{
    QHash<int, int> positionOf;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        if (!it.key()->match)
            positionOf.insert(it.key()->info->serial, it.value());
    }
    for (const StoredFormat &stored : StoredFormats) {
        bool opened = false;
        for (const DocumentState::Kept &kept : controller.Kept()) {
            if (kept.format != stored.format || !positionOf.contains(kept.first) || !positionOf.contains(kept.second))
                continue;
            if (!opened) {
                writer.writeStartElement(QStringLiteral("aside"));
                writer.writeAttribute(FormatAttribute, stored.value);
                opened = true;
            }
            writer.writeEmptyElement(QStringLiteral("kept"));
            writer.writeAttribute(QStringLiteral("index"), QString::number(kept.index));
            writer.writeAttribute(QStringLiteral("player1"), QString::number(positionOf.value(kept.first)));
            writer.writeAttribute(QStringLiteral("player2"), QString::number(positionOf.value(kept.second)));
            writer.writeAttribute(QStringLiteral("winner"), QString::number(kept.outcome.winner));
            if (kept.outcome.score) {
                writer.writeAttribute(QStringLiteral("score1"), QString::number(kept.outcome.score->first));
                writer.writeAttribute(QStringLiteral("score2"), QString::number(kept.outcome.score->second));
            }
        }
        if (opened)
            writer.writeEndElement();
    }
}

// A score's points: decimal digits only, as written (no sign, no blanks),
// within int.
std::optional<int> Points(QStringView text)
{
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int points = text.toInt(&ok);
    return ok ? std::optional<int>(points) : std::nullopt;
}

class DocumentReader
{
public:
    DocumentReader(Controller &controller, const QString &documentFolder)
        : controller(controller), documentFolder(documentFolder)
    {
    }

    bool Read(QIODevice &device, QString *reason)
    {
        BulkProgress progress(controller, device.size());
        QXmlStreamReader reader(&device);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            progress.Step(device.pos());
            if (!rootRead) {
                rootRead = true;
                controller.SetFormat(FormatOf(reader.attributes()));
            }
            if (reader.name() == QLatin1String("player"))
                ReadPlayer(reader.attributes());
            else if (reader.name() == QLatin1String("round"))
                ReadRound(reader.attributes());
            else if (reader.name() == QLatin1String("result"))
                ReadDerivedResult(reader.attributes(), reader.lineNumber());
            else if (reader.name() == QLatin1String("aside"))
                asideFormat = AsideFormat(reader.attributes().value(FormatAttribute));
            else if (reader.name() == QLatin1String("kept"))
                ReadKept(reader.attributes(), reader.lineNumber());
        }
        if (!reader.hasError())
            return true;
        SetReason(reason, QCoreApplication::translate("MainWindow", "line %1, column %2: %3")
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber())
                              .arg(reader.errorString()));
        return false;
    }

    // The derived matches, derived from the bracket as read, take their
    // results in playing order: a winner's entry holds its player only once
    // the matches feeding it have theirs.
    // The results kept for formats away name their players by position:
    // those named now, before the derived matches take any result, since
    // the document's own format may take some of them back.
    void SetKept()
    {
        QList<DocumentState::Kept> kept;
        for (const StoredKept &stored : std::as_const(keptResults)) {
            const PlayerNode *first = PositionAt(stored.first);
            const PlayerNode *second = PositionAt(stored.second);
            if (!first || !second || first->match || second->match || first == second) {
                leftOut.append({stored.line, Problem::NoSuchPlayers, stored.kept.index});
                continue;
            }
            DocumentState::Kept result = stored.kept;
            result.first = first->info->serial;
            result.second = second->info->serial;
            kept.append(result);
        }
        controller.SetKept(kept);
    }

    void SetDerivedResults()
    {
        if (derivedResults.isEmpty())
            return;
        std::sort(derivedResults.begin(), derivedResults.end(),
                  [](const StoredResult &a, const StoredResult &b) { return a.index < b.index; });
        DerivedBracket &derived = controller.DerivedNow();
        for (const StoredResult &stored : std::as_const(derivedResults)) {
            if (stored.index >= derived.Matches().size()) {
                leftOut.append({stored.line, Problem::NoSuchMatch, stored.index});
                continue;
            }
            switch (derived.SetStoredOutcome(stored.index, stored.outcome)) {
            case DerivedBracket::Stored::Set:
                break;
            case DerivedBracket::Stored::OpenEntry:
                leftOut.append({stored.line, Problem::OpenEntry, stored.index});
                break;
            case DerivedBracket::Stored::NotNeeded:
                leftOut.append({stored.line, Problem::NotNeeded, stored.index});
                break;
            }
        }
    }

    // What was left out, one line each in the document's order; empty when
    // nothing was. However many were left out, the lines shown are few.
    QString LeftOut() const
    {
        if (leftOut.isEmpty())
            return QString();
        QList<Problem> problems = leftOut;
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem &a, const Problem &b) { return a.line < b.line; });
        QString text = QCoreApplication::translate(
            "MainWindow", "Results of derived matches that do not fit the bracket were left out:");
        for (qsizetype i = 0; i < problems.size() && i < ShownProblems; ++i) {
            text += QLatin1Char('\n')
                    + QCoreApplication::translate("MainWindow", "line %1: %2")
                          .arg(QString::number(problems.at(i).line), Wording(problems.at(i)));
        }
        if (problems.size() > ShownProblems)
            text += QLatin1Char('\n')
                    + QCoreApplication::translate("MainWindow", "(%1 more)").arg(problems.size() - ShownProblems);
        return text;
    }

private:
    void ReadPlayer(const QXmlStreamAttributes &attributes)
    {
        PlayerInfo info;
        info.name = attributes.value(QLatin1String("name")).toString();
        info.memo = attributes.value(QLatin1String("memo")).toString();
        info.logoFile = ResolvedLogoPath(attributes.value(QLatin1String("logofile")).toString(), documentFolder);
        if (PlayerNode *leaf = controller.AddPlayer(info))
            positions.append(leaf);
    }

    // A round is rebuilt only from two distinct positions that do not play in
    // a match yet: joining a position that already plays would delete the
    // matches above it and leave stale entries in the position list.
    void ReadRound(const QXmlStreamAttributes &attributes)
    {
        PlayerNode *first = PositionAt(attributes.value(QLatin1String("player1")).toInt());
        PlayerNode *second = PositionAt(attributes.value(QLatin1String("player2")).toInt());
        if (!first || !second || first == second || first->parent || second->parent
            || !controller.CanMakeMatch(second, first))
            return;
        MatchNode *match = controller.MakeMatch(second, first);
        if (!match)
            return;
        match->SetWinner(attributes.value(QLatin1String("winner")).toInt());
        // A score that cannot be read is left out; the round stands without it.
        const std::optional<int> points1 = Points(attributes.value(QLatin1String("score1")));
        const std::optional<int> points2 = Points(attributes.value(QLatin1String("score2")));
        if (points1 && points2)
            match->score = MatchScore{*points1, *points2};
        positions.append(&match->result);
    }

    // Derived matches exist only once the whole bracket is read: their
    // results wait until then. What cannot be read is left out now.
    void ReadDerivedResult(const QXmlStreamAttributes &attributes, qint64 line)
    {
        const std::optional<int> index = Points(attributes.value(QLatin1String("index")));
        if (!index) {
            leftOut.append({line, Problem::UnreadableIndex, 0});
            return;
        }
        DocumentState::Outcome outcome;
        if (!ReadOutcome(attributes, line, *index, outcome))
            return;
        if (derivedIndexes.contains(*index)) {
            leftOut.append({line, Problem::Duplicate, *index});
            return;
        }
        derivedIndexes.insert(*index);
        derivedResults.append({line, *index, outcome});
    }

    // An outcome as written: a winner of 0, 1 or -1 and the points, both or
    // neither. False, with the problem noted, when it cannot be read.
    bool ReadOutcome(const QXmlStreamAttributes &attributes, qint64 line, int index, DocumentState::Outcome &outcome)
    {
        const QStringView winnerText = attributes.value(QLatin1String("winner"));
        const int winner = winnerText == QLatin1String("0") ? 0 : winnerText == QLatin1String("1") ? 1 : -1;
        if (winner < 0 && winnerText != QLatin1String("-1")) {
            leftOut.append({line, Problem::UnreadableWinner, index});
            return false;
        }
        const bool scored = attributes.hasAttribute(QLatin1String("score1"))
                            || attributes.hasAttribute(QLatin1String("score2"));
        const std::optional<int> points1 = Points(attributes.value(QLatin1String("score1")));
        const std::optional<int> points2 = Points(attributes.value(QLatin1String("score2")));
        if (scored && !(points1 && points2)) {
            leftOut.append({line, Problem::UnreadablePoints, index});
            return false;
        }
        outcome = {winner, scored ? std::optional<MatchScore>(MatchScore{*points1, *points2}) : std::nullopt};
        return true;
    }

    // A result kept for a format away, under the <aside> of its format.
    void ReadKept(const QXmlStreamAttributes &attributes, qint64 line)
    {
        const std::optional<int> index = Points(attributes.value(QLatin1String("index")));
        if (!index || !asideFormat) {
            leftOut.append({line, index ? Problem::NoFormat : Problem::UnreadableIndex, index.value_or(0)});
            return;
        }
        const std::optional<int> first = Points(attributes.value(QLatin1String("player1")));
        const std::optional<int> second = Points(attributes.value(QLatin1String("player2")));
        if (!first || !second) {
            leftOut.append({line, Problem::NoSuchPlayers, *index});
            return;
        }
        DocumentState::Outcome outcome;
        if (ReadOutcome(attributes, line, *index, outcome))
            keptResults.append({line, *first, *second, {*asideFormat, *index, -1, -1, outcome}});
    }

    // The format an <aside> keeps results for: one the document can have
    // besides single elimination, or none.
    static std::optional<TournamentFormat::Format> AsideFormat(QStringView value)
    {
        for (const StoredFormat &stored : StoredFormats) {
            if (value == stored.value && stored.format != TournamentFormat::SingleElimination)
                return stored.format;
        }
        return std::nullopt;
    }

    struct StoredResult
    {
        qint64 line;
        int index;
        DocumentState::Outcome outcome;
    };
    struct StoredKept
    {
        qint64 line;
        int first;   // positions of the players
        int second;
        DocumentState::Kept kept;
    };
    // A stored result left out, and why; worded only when shown.
    struct Problem
    {
        enum Kind {
            UnreadableIndex,
            UnreadableWinner,
            UnreadablePoints,
            Duplicate,
            NoSuchMatch,
            OpenEntry,
            NotNeeded,
            NoFormat,
            NoSuchPlayers
        };
        qint64 line;
        Kind kind;
        int index;
    };
    static constexpr qsizetype ShownProblems = 10;

    static QString Wording(const Problem &problem)
    {
        switch (problem.kind) {
        case Problem::UnreadableIndex:
            return QCoreApplication::translate("MainWindow", "the index cannot be read");
        case Problem::UnreadableWinner:
            return QCoreApplication::translate("MainWindow", "the winner cannot be read");
        case Problem::UnreadablePoints:
            return QCoreApplication::translate("MainWindow", "the points cannot be read");
        case Problem::Duplicate:
            return QCoreApplication::translate("MainWindow", "a second result for index %1").arg(problem.index);
        case Problem::NoSuchMatch:
            return QCoreApplication::translate("MainWindow", "no derived match has index %1").arg(problem.index);
        case Problem::OpenEntry:
            return QCoreApplication::translate("MainWindow", "a winner while an entry of the match holds no player");
        case Problem::NotNeeded:
            return QCoreApplication::translate("MainWindow", "a result for match %1, which is not needed")
                .arg(problem.index);
        case Problem::NoFormat:
            return QCoreApplication::translate("MainWindow", "a kept result outside a known format");
        case Problem::NoSuchPlayers:
            return QCoreApplication::translate("MainWindow", "a kept result whose players cannot be found");
        }
        Q_UNREACHABLE();
    }

    PlayerNode *PositionAt(int number) const
    {
        return number >= 0 && number < positions.size() ? positions[number] : nullptr;
    }

    Controller &controller;
    const QString documentFolder;
    QVector<PlayerNode *> positions;
    QList<StoredResult> derivedResults;
    QList<StoredKept> keptResults;
    // The format of the <aside> being read.
    std::optional<TournamentFormat::Format> asideFormat;
    QSet<int> derivedIndexes;
    QList<Problem> leftOut;
    // The first element met is the root, whatever its name (a document
    // that is one bare player still reads as that player).
    bool rootRead = false;
};

} // namespace

namespace DocumentFile {

bool Save(Controller &controller, QIODevice &device, const QString &documentFolder)
{
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("match"));
    writer.writeAttribute(QStringLiteral("name"), QString());
    if (controller.Format() != TournamentFormat::SingleElimination)
        writer.writeAttribute(FormatAttribute, StoredValue(controller.Format()));
    QHash<const PlayerNode *, int> positions;
    WritePlayers(writer, controller, documentFolder, positions);
    WriteRounds(writer, controller, positions);
    if (controller.Format() != TournamentFormat::SingleElimination)
        WriteDerived(writer, controller.Derived());
    WriteKept(writer, controller, positions);
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}

bool Save(Controller &controller, const QString &fileName, QString *reason)
{
    CheckedSaveFile file(fileName);
    if (!file.Open(QIODevice::WriteOnly | QIODevice::Text)) {
        SetReason(reason, file.errorString());
        return false;
    }
    if (!file.Commit(Save(controller, file, QFileInfo(fileName).absolutePath()))) {
        SetReason(reason, file.errorString());
        return false;
    }
    emit controller.valueChanged(false);
    return true;
}

bool Load(Controller &controller, const QString &fileName, QString *reason, QString *warning)
{
    // Binary mode: the XML reader normalises line ends itself, and text mode
    // would drop carriage-return bytes out of a UTF-16 document.
    QFile file(fileName);
    if (!RegularFile::OpenForReading(file, reason))
        return false;
    bool wellFormed = false;
    {
        // One batch: the drawing, the tables and the title follow once at the end.
        Controller::Batch batch(controller);
        // One pass of positions: each new match's drawing then finds the
        // heights below it worked out already, however deep the bracket.
        const PositionMemo memo;
        DocumentReader reader(controller, QFileInfo(fileName).absolutePath());
        wellFormed = reader.Read(file, reason);
        file.close();
        reader.SetKept();
        reader.SetDerivedResults();
        if (warning)
            *warning = reader.LeftOut();
        // Winners were set without ranking; the results must show their places.
        controller.UpdateResults();
        controller.CentreView();
        controller.Refresh();
    }
    // Winners were set without their labels being measured.
    controller.MeasureWinnerLabels();
    emit controller.valueChanged(false);
    return wellFormed;
}

} // namespace DocumentFile
