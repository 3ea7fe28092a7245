/*
 * Checks the order and result tables of a bracket: ranks derived from decided matches, match
 * numbering and naming under each tournament format, column widths, the score column, rules and
 * printing across pages. Tables are drawn into a recording paint engine that keeps each text with
 * its baseline and each line with its pen, and Lines groups those texts into rows ordered top to
 * bottom so they can be compared with rows written as "a|b|c". ModelCheck::Fixture supplies a
 * controller wired to both tables, and FullBracket or Join build the matches the tests decide.
 * Printing goes through a recording device together with a small PDF printer whose page breaks are
 * logged into the same text list as "<page>" markers.
 */
#include <QtTest>

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/controller.h"
#include "model/node.h"
#include "modelcheck.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

using ModelCheck::FullBracket;
using ModelCheck::Join;

namespace {

// What a table drew: texts at their baselines, rules with their pens, and
// page breaks (a text "<page>").
struct Drawn
{
    // Baseline point in device coordinates; a page marker uses the origin, so with Lines it forms
    // a line of its own at baseline 0.
    QPointF at;
    QString text;
};

// Draws nothing and keeps only texts and line segments; pixmaps, paths and state changes are
// accepted and dropped.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The painter's transform is applied to the origin and added, so a text drawn under a
        // translation is kept at the same device point wherever it was drawn.
        texts.append({p + painter()->transform().map(QPointF()), item.text()});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        // Each segment is stored with the pen current at that moment, so a test can tell which pen
        // drew which rule.
        for (int i = 0; i < count; ++i)
            rules.append({lines[i], painter()->pen()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Drawn> texts;
    QList<QPair<QLineF, QPen>> rules;
};

// A paint device large enough that a widget rendered into it is never cut off, reporting its size
// through metric.
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        // 4000 by 100000 pixels at 96 dpi; the millimetre sizes match, for example 4000 / 96 *
        // 25.4 is about 1058.
        case PdmWidth: return 4000;
        case PdmHeight: return 100000;
        case PdmWidthMM: return 1058;
        case PdmHeightMM: return 26458;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // With a pixel ratio of 1, the scaled ratio is the scale factor itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
    // Mutable because paintEngine() is const yet must hand out the engine the painter records
    // into.
    mutable RecordingEngine engine;
};

// A PDF printer that also notes each page break in a recording.
class PagedPrinter : public QPrinter
{
public:
    // At screen resolution, so the printer's page rectangle is measured in the same pixels as the
    // widgets' fonts and rows.
    explicit PagedPrinter(QList<Drawn> *log) : QPrinter(QPrinter::ScreenResolution), log(log)
    {
        // A small page, so that a short table already needs several.
        setOutputFormat(QPrinter::PdfFormat);
        // 120 by 70 millimetres, so that a short table already needs several pages.
        setPageSize(QPageSize(QSizeF(120, 70), QPageSize::Millimeter));
    }
    // The marker is logged before the page is turned; a printer made with a null log only turns
    // the page.
    bool newPage() override
    {
        if (log)
            log->append({QPointF(), QStringLiteral("<page>")});
        return QPrinter::newPage();
    }
    QList<Drawn> *log;
};

// The texts of each drawn line, keyed by baseline, top to bottom.
QList<QStringList> Lines(const QList<Drawn> &texts)
{
    // A QMap keeps baselines in ascending order, so rows come out top to bottom; texts on one
    // baseline stay in the order they were drawn.
    QMap<qreal, QStringList> byBaseline;
    for (const Drawn &d : texts)
        byBaseline[d.at.y()].append(d.text);
    return byBaseline.values();
}

// Renders the whole widget into a recording device and returns its drawn lines of text.
QList<QStringList> Painted(QWidget &table)
{
    RecordingDevice device;
    table.render(&device);
    return Lines(device.engine.texts);
}

// Row("#1|P6") gives {"#1", "P6"}, the cells expected on one drawn line.
QStringList Row(const QString &spaced)
{
    return spaced.split(QLatin1Char('|'));
}

// Lists each row of the result table as name=rank, with N/A for a player whose rank is still
// NoRank.
QStringList Places(const ResultTable &table)
{
    QStringList places;
    for (const PlayerInfo *record : table.rows)
        places.append(record->name + QLatin1Char('=')
                      + (record->rank == NoRank ? QStringLiteral("N/A") : QString::number(record->rank)));
    return places;
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }

    // After the first two rounds the finalists P1 and P6 are unplaced, the semifinal losers share
    // 3 and the four first-round losers share 5; a win for entry 1 in the final then makes P6
    // first and P1 second.
    void decidedEightPlayerBracket()
    {
        ModelCheck::Fixture f;
        const QList<QList<MatchNode *>> rounds = FullBracket(f.controller, f.AddNumbered(8));
        // The first entry wins everywhere but in P5-P6 and the final.
        for (MatchNode *m : rounds[0])
            f.controller->SetWinner(m, m == rounds[0][2] ? 1 : 0);
        for (MatchNode *m : rounds[1])
            f.controller->SetWinner(m, 0);
        QCOMPARE(Places(f.resultTable),
                 QString("P1=N/A P6=N/A P3=3 P7=3 P2=5 P4=5 P5=5 P8=5").split(' '));

        f.controller->SetWinner(rounds[2][0], 1);
        QCOMPARE(Places(f.resultTable), QString("P6=1 P1=2 P3=3 P7=3 P2=5 P4=5 P5=5 P8=5").split(' '));
        MODELCHECK(*f.controller);

        // Nine lines: the header and eight players, with tied players each showing their shared
        // rank, as P3 and P7 both do with #3.
        const QList<QStringList> painted = Painted(f.resultTable);
        QCOMPARE(painted.size(), 9);
        QCOMPARE(painted[0], Row("Rank|Player"));
        QCOMPARE(painted[1], Row("#1|P6"));
        QCOMPARE(painted[2], Row("#2|P1"));
        QCOMPARE(painted[4], Row("#3|P7"));
        QCOMPARE(painted[8], Row("#5|P8"));
    }

    // Each row gives a player count and the expected places after the only match, P2 against P1,
    // goes to P1.
    void places_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("places");
        QTest::newRow("single player") << 1 << "P1=N/A";
        QTest::newRow("two players decided") << 2 << "P1=1 P2=2";
        // Both unplaced players still count for the places below them.
        QTest::newRow("free player blocks the champion") << 3 << "P1=N/A P3=N/A P2=3";
    }
    // With one player no match is joined; the winner is index 0, the match's first entry, which is
    // P1 as Join places its second argument first.
    void places()
    {
        QFETCH(int, players);
        QFETCH(QString, places);
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(players);
        if (players > 1)
            f.controller->SetWinner(Join(f.controller, p[1], p[0]), 0);
        QCOMPARE(Places(f.resultTable).join(' '), places);
        MODELCHECK(*f.controller);
    }

    // A format gives exact places: the first entry wins every match,
    // played in the order of the order table.
    void formatPlaces_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("places");
        QTest::newRow("third place of 4") << int(TournamentFormat::ThirdPlace) << 4 << "P1=1 P3=2 P2=3 P4=4";
        // Losers' rounds: P2-P4 and P6-P8 (out: 7-8), P2-P7 and P6-P3 (5-6),
        // P2-P6 (4), P2-P5, the winners' final's loser (3); the grand final
        // goes to P1, the winners' champion, at once.
        QTest::newRow("double of 8") << int(TournamentFormat::DoubleElimination) << 8
                                     << "P1=1 P2=2 P5=3 P6=4 P3=5 P7=5 P4=7 P8=7";
    }
    // The matches are listed once in order-table order, and a match is played only if both its
    // entries hold a player when the loop reaches it, so later matches are filled by the earlier
    // results.
    void formatPlaces()
    {
        QFETCH(int, format);
        QFETCH(int, players);
        QFETCH(QString, places);
        ModelCheck::Fixture f;
        FullBracket(f.controller, f.AddNumbered(players));
        f.controller->SetFormat(TournamentFormat::Format(format));
        const QList<MatchNode *> order = f.controller->OrderedMatches();
        for (MatchNode *match : order) {
            if (match->player1->info && match->player2->info)
                f.controller->SetWinner(match, 0);
        }
        QCOMPARE(Places(f.resultTable).join(' '), places);
        MODELCHECK(*f.controller);
    }

    // P3 beats the result of a match still open, so P3 is first and both players of that match
    // share second place.
    void winnerAgainstAnUndecidedMatch()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(3);
        MatchNode *open = Join(f.controller, p[1], p[0]);
        MatchNode *root = Join(f.controller, p[2], &open->result);
        f.controller->SetWinner(root, 1);
        QCOMPARE(Places(f.resultTable).join(' '), QStringLiteral("P3=1 P1=2 P2=2"));
        MODELCHECK(*f.controller);
    }

    // Empty tables are one row tall plus a 60-pixel margin, and a row is the font's height plus 7;
    // only the header line is drawn.
    void emptyOrderTable()
    {
        OrderTable table(nullptr);
        QCOMPARE(table.height(), table.rowHeight + 60);
        QCOMPARE(table.rowHeight, table.fontMetrics().height() + 7);
        QCOMPARE(Painted(table), QList<QStringList>{Row("Round|Level|Player 1|Player 2")});

        ResultTable results(nullptr);
        QCOMPARE(results.height(), results.rowHeight + 60);
        QCOMPARE(Painted(results), QList<QStringList>{Row("Rank|Player")});
    }

    // An entry that waits on a match names it, as "#1 Winner"; once match 1 goes to its second
    // entry and match 2 to its first, the final shows P2 against P3.
    void openEntriesNameTheirMatch()
    {
        ModelCheck::Fixture f;
        const QList<QList<MatchNode *>> rounds = FullBracket(f.controller, f.AddNumbered(4));
        QCOMPARE(Painted(f.orderTable),
                 (QList<QStringList>{Row("Round|Level|Player 1|Player 2"), Row("#1|1|P1|P2"), Row("#2|1|P3|P4"),
                                     Row("#3|2|#1 Winner|#2 Winner")}));
        // Three matches plus the header make four rows, again with the 60-pixel margin.
        QCOMPARE(f.orderTable.height(), 4 * f.orderTable.rowHeight + 60);

        f.controller->SetWinner(rounds[0][0], 1);
        f.controller->SetWinner(rounds[0][1], 0);
        QCOMPARE(Painted(f.orderTable).last(), Row("#3|2|P2|P3"));
    }

    // Under a format every match, the derived ones too, is numbered in
    // playing order, a column names its bracket and the level is the round
    // within that bracket; single elimination keeps its table as it was.
    void formatsNumberEveryMatch_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("single") << int(TournamentFormat::SingleElimination)
                                << QStringList{"Round|Level|Player 1|Player 2", "#1|1|P1|P2", "#2|1|P3|P4",
                                               "#3|2|#1 Winner|#2 Winner"};
        QTest::newRow("third place") << int(TournamentFormat::ThirdPlace)
                                     << QStringList{"Round|Level|Bracket|Player 1|Player 2", "#1|1|W|P1|P2",
                                                    "#2|1|W|P3|P4", "#3|1|3rd|#1 Loser|#2 Loser",
                                                    "#4|2|W|#1 Winner|#2 Winner"};
        QTest::newRow("double") << int(TournamentFormat::DoubleElimination)
                                << QStringList{"Round|Level|Bracket|Player 1|Player 2", "#1|1|W|P1|P2",
                                               "#2|1|W|P3|P4", "#3|1|L|#1 Loser|#2 Loser",
                                               "#4|2|W|#1 Winner|#2 Winner", "#5|2|L|#3 Winner|#4 Loser",
                                               "#6|1|GF|#4 Winner|#5 Winner",
                                               "#7|2|GF|#6 Loser (if needed)|#6 Winner (if needed)"};
    }
    // The expected height counts the header among the rows, so the double-elimination table with
    // eight lines is 8 rows plus 60 pixels tall.
    void formatsNumberEveryMatch()
    {
        QFETCH(int, format);
        QFETCH(QStringList, rows);
        ModelCheck::Fixture f;
        FullBracket(f.controller, f.AddNumbered(4));
        f.controller->SetFormat(TournamentFormat::Format(format));
        QList<QStringList> expected;
        for (const QString &row : std::as_const(rows))
            expected.append(Row(row));
        const QList<QStringList> painted = Painted(f.orderTable);
        QCOMPARE(painted, expected);
        QCOMPARE(f.orderTable.height(), int(rows.size()) * f.orderTable.rowHeight + 60);
        MODELCHECK(*f.controller);
    }

    // Join puts its second argument first, so the second match lists P4 as player 1 and the first
    // match's winner as player 2.
    void freePlayerAgainstAMatch()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(4);
        MatchNode *first = Join(f.controller, p[1], p[0]);
        Join(f.controller, &first->result, p[3]);
        QCOMPARE(Painted(f.orderTable),
                 (QList<QStringList>{Row("Round|Level|Player 1|Player 2"), Row("#1|1|P1|P2"),
                                     Row("#2|2|P4|#1 Winner")}));
    }

    // A player column is as wide as its widest entry, which at first is the header "Player 1" or
    // "#1 Winner", plus a 50-pixel gap; the long name, once entered, sets the width instead.
    void playerColumnsFitTheLongestEntry()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(3);
        const QString longName = QStringLiteral("A rather long name for a player");
        p[2]->info->name = longName;
        Join(f.controller, p[1], p[0]);
        const QFontMetrics metrics = f.orderTable.fontMetrics();
        const int open = std::max(metrics.horizontalAdvance(QStringLiteral("Player 1")),
                                  metrics.horizontalAdvance(QStringLiteral("#1 Winner")));
        QCOMPARE(f.orderTable.player2X - f.orderTable.player1X, open + 50);

        Join(f.controller, p[2], &p[0]->parent->result);
        const int nameW = metrics.horizontalAdvance(longName);
        QCOMPARE(f.orderTable.player2X - f.orderTable.player1X, nameW + 50);
        // The table ends where the second player column's widest text ends, and the widget adds 10
        // pixels to that.
        QCOMPARE(f.orderTable.right, f.orderTable.player2X + nameW);
        QCOMPARE(f.orderTable.width(), f.orderTable.right + 10);

        f.resultTable.UpdateResults(f.controller->matches, f.controller->players);
        // The result table's player column fits the same long name with no gap added.
        QCOMPARE(f.resultTable.right - f.resultTable.playerX, nameW);
    }

    // A name too long to lay out cheaply is shown cut with an ellipsis, in
    // both tables; the player keeps the whole name.
    void outsizedNamesAreCut()
    {
        // A name of 100000 characters is shown as its first 100 followed by the ellipsis
        // character, so both columns are exactly as wide as that cut text.
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(2);
        const QString longName(100000, u'x');
        p[0]->info->name = longName;
        Join(f.controller, p[1], p[0]);
        f.resultTable.UpdateResults(f.controller->matches, f.controller->players);

        const int cutW = f.orderTable.fontMetrics().horizontalAdvance(QString(100, u'x') + QChar(0x2026));
        QCOMPARE(f.orderTable.player2X - f.orderTable.player1X, cutW + 50);
        QCOMPARE(f.resultTable.right - f.resultTable.playerX, cutW);
        // Only the drawn text is cut; the stored name keeps all 100000 characters.
        QCOMPARE(p[0]->info->name, longName);
    }

    // The score column shows while any match has a score, on screen and in
    // print alike, to the right of the entries; without scores the table is
    // as it always was.
    void scoreColumnComesAndGoes()
    {
        // Match 2 goes to P3 before any score is set, so the unscored drawing and right edge can
        // be compared when the score is cleared again.
        ModelCheck::Fixture f;
        const QList<QList<MatchNode *>> rounds = FullBracket(f.controller, f.AddNumbered(4));
        f.controller->SetWinner(rounds[0][1], 0);
        const QList<QStringList> unscored = Painted(f.orderTable);
        const int right = f.orderTable.right;

        f.controller->SetScore(rounds[0][1], 3, 1);
        const QList<QStringList> scored{Row("Round|Level|Player 1|Player 2|Score"), Row("#1|1|P1|P2"),
                                        Row("#2|1|P3|P4|3 - 1"), Row("#3|2|#1 Winner|P3")};
        QCOMPARE(Painted(f.orderTable), scored);
        const QFontMetrics metrics = f.orderTable.fontMetrics();
        // The score column begins 50 pixels past the former right edge and is as wide as the wider
        // of its header and the widest score.
        QCOMPARE(f.orderTable.scoreX, right + 50);
        QCOMPARE(f.orderTable.right, f.orderTable.scoreX
                                         + std::max(metrics.horizontalAdvance(QStringLiteral("Score")),
                                                    metrics.horizontalAdvance(QStringLiteral("3 - 1"))));
        QCOMPARE(f.orderTable.width(), f.orderTable.right + 10);

        RecordingDevice device;
        // The printer logs page breaks into the same list the engine records into; since a
        // "<page>" marker would show up as an extra line, the comparison below also proves the
        // print fit one page.
        PagedPrinter printer(&device.engine.texts);
        {
            QPainter painter(&device);
            f.orderTable.Print(&painter, &printer);
        }
        QCOMPARE(Lines(device.engine.texts), scored);

        // Clearing the only score removes the column, and drawing and width return to exactly what
        // they were before.
        f.controller->ClearScore(rounds[0][1]);
        QCOMPARE(Painted(f.orderTable), unscored);
        QCOMPARE(f.orderTable.right, right);
    }

    // With two players there is one match, so two rules are drawn: a solid 2-pixel line under the
    // header at y 34 from x 10 to the table's right edge, then a dotted 1-pixel line.
    void rulesUseTheTablePens()
    {
        ModelCheck::Fixture f;
        FullBracket(f.controller, f.AddNumbered(2));
        RecordingDevice device;
        f.orderTable.render(&device);
        const auto &rules = device.engine.rules;
        QCOMPARE(rules.size(), 2);
        QCOMPARE(rules[0].second.width(), 2);
        QCOMPARE(rules[0].second.style(), Qt::SolidLine);
        QCOMPARE(rules[0].first, QLineF(10, 34, f.orderTable.right, 34));
        QCOMPARE(rules[1].second.style(), Qt::DotLine);
        QCOMPARE(rules[1].second.width(), 1);
    }

    // Both tables break pages the same way: header on every page, numbering
    // continues, nothing drawn below the page limit.
    void printSpreadsOverPages_data()
    {
        QTest::addColumn<bool>("orders");
        QTest::newRow("order table") << true;
        QTest::newRow("result table") << false;
    }
    // Twenty-four players arranged give 23 matches in the order table and 24 rows in the result
    // table.
    void printSpreadsOverPages()
    {
        QFETCH(bool, orders);
        ModelCheck::Fixture f;
        f.AddNumbered(24);
        f.controller->ArrangeBrackets(false);
        const int rows = orders ? 23 : 24;
        const int rowHeight = orders ? f.orderTable.rowHeight : f.resultTable.rowHeight;
        const QString header = orders ? QStringLiteral("Round") : QStringLiteral("Rank");

        RecordingDevice device;
        PagedPrinter printer(&device.engine.texts);
        // Rows must stay 30 pixels above the page's bottom edge.
        const int limit = int(printer.pageRect(QPrinter::DevicePixel).height() - 30);
        {
            QPainter painter(&device);
            if (orders)
                f.orderTable.Print(&painter, &printer);
            else
                f.resultTable.Print(&painter, &printer);
        }

        // The recorded texts are split at each page marker, starting with one page for the texts
        // before the first break.
        QList<QList<Drawn>> pages{{}};
        for (const Drawn &d : std::as_const(device.engine.texts)) {
            if (d.text == QLatin1String("<page>"))
                pages.append(QList<Drawn>());
            else
                pages.last().append(d);
        }
        // Rows that fit on a page under the 30-pixel top; for example a limit of 220 and rows 24
        // tall give (220 - 1 - 30) / 24 = 7 rows, and 23 rows then need 4 pages.
        const int perPage = (limit - 1 - 30) / rowHeight;
        QCOMPARE(pages.size(), (rows + perPage - 1) / perPage);
        QVERIFY(pages.size() >= 2);
        int number = 0;
        for (const QList<Drawn> &page : std::as_const(pages)) {
            const QList<QStringList> lines = Lines(page);
            QCOMPARE(lines.first().first(), header);
            // Every page restarts its header at the top, 30 pixels down.
            QCOMPARE(page.first().at.y(), 30.0);
            for (int i = 1; i < lines.size(); ++i) {
                if (orders)
                    QCOMPARE(lines[i].first(), QStringLiteral("#%1").arg(++number));
            }
            for (const Drawn &d : page)
                QVERIFY(d.at.y() < limit);
        }
        if (orders)
            QCOMPARE(number, rows);

        // The same on a real PDF: one page per page break plus one.
        QTemporaryDir dir;
        // A null log turns pages without recording, since here only the written PDF is checked.
        PagedPrinter pdf(nullptr);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("table.pdf")));
        {
            QPainter painter(&pdf);
            if (orders)
                f.orderTable.Print(&painter, &pdf);
            else
                f.resultTable.Print(&painter, &pdf);
        }
        QFile file(pdf.outputFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The written file must hold one page object per recorded page.
        QCOMPARE(bytes.count("/Type /Page\n"), qsizetype(pages.size()));
    }
};

QTEST_MAIN(TestTables)
#include "tst_tables.moc"
