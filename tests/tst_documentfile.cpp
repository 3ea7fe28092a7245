/*
 * Tests how a Controller's bracket is written to and read back from its XML document: SaveDocument
 * writes it, LoadDocument reads it back, and DocumentFile::Save writes the same content to any
 * QIODevice. Before each test function and data row, init builds a fresh ModelCheck::Fixture and a
 * temporary folder, and cleanup deletes both, so no bracket or file carries over between cases.
 * Tests build brackets with AddPlayer, MakeMatch, SetWinner and SetScore, save, start a new
 * document, load, and then compare exact bytes, Snapshot text or ModelCheck invariants. The
 * helpers at the top turn a model into comparable lines, build random brackets, and give an
 * independent XML well-formedness check. Failure cases also check that the earlier file stays
 * whole, that no stray files remain and what lastFileError says.
 */
#include <QtTest>

#include <QBuffer>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <optional>

#include "app/controller.h"
#include "bracketfixture.h"
#include "files/documentfile.h"
#include "filesizelimit.h"
#include "model/tournamentformat.h"
#include "modelcheck.h"
#include "readonlyfolder.h"
#include "testsupport.h"

using BracketFixture::AddPlayer;
using BracketFixture::Names;
using TestSupport::ReadAll;
using TestSupport::WriteAll;
using ModelCheck::Positions;

namespace {

// Folder of hand-written documents read by brokenDocuments, derivedResultsThatDoNotFitAreLeftOut
// and mutatedDocuments; LUMORA_TEST_DATA must expand to a string literal, since it is joined to
// "/documents" at compile time.
const QString DocumentsData = QStringLiteral(LUMORA_TEST_DATA "/documents");

// Reference check that the tests hold LoadDocument's return value against: true only when Qt's
// stream reader reaches the end without an error.
bool WellFormed(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // A reader error also sets atEnd, so this loop ends on broken input too, including input cut
    // short.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Everything a document carries, plus the places, in comparable form (the
// entry order is not part of a document).
QStringList Snapshot(const Controller &controller)
{
    // One line per player row, with its index, texts, logo and computed place, then one line per
    // match; equal lists mean equal documents plus equal places.
    QStringList lines;
    for (const PlayerInfo *p : controller.players)
        lines << QStringLiteral("row ") + QString::number(p->index) + QLatin1Char(' ') + p->name + QLatin1Char('|')
                     + p->memo + QLatin1Char('|') + p->logoFile + QStringLiteral(" place ")
                     + QString::number(p->rank);
    // Maps each entry a match can hold to a name that survives a reload: a leaf becomes "row i"
    // and a match's result node "match i", since the node pointers themselves differ after
    // loading.
    QHash<const PlayerNode *, QString> positions;
    for (const PlayerNode *leaf : controller.playerNodes)
        positions.insert(leaf, QStringLiteral("row ") + QString::number(leaf->info->index));
    // The "match i" names use the position in controller.matches, so two snapshots are equal only
    // when the matches keep their order across save and load.
    for (int i = 0; i < controller.matches.size(); ++i)
        positions.insert(&controller.matches[i]->result, QStringLiteral("match ") + QString::number(i));
    for (const MatchNode *m : controller.matches) {
        // A match without a winner shows "none"; a winner is shown by its row index, not by its
        // name.
        const PlayerInfo *winner = m->result.info;
        // An entry node found in neither list gives an empty string from value() instead of
        // stopping the snapshot.
        lines << QStringLiteral("level ") + QString::number(m->result.level) + QLatin1Char(' ')
                     + positions.value(m->player1) + QStringLiteral(" vs ") + positions.value(m->player2)
                     + QStringLiteral(" winner ") + (winner ? QString::number(winner->index) : QStringLiteral("none"))
                     + (m->score ? QStringLiteral(" score %1-%2").arg(m->score->first).arg(m->score->second)
                                 : QString());
    }
    return lines;
}

// The derived matches' players, winners and scores, in derivation order.
QStringList DerivedSnapshot(const Controller &controller)
{
    // An entry with no player, such as a derived match waiting for an earlier result, shows as
    // "-", so an open match reads "- vs - winner -".
    const auto name = [](const PlayerNode *node) { return node->info ? node->info->name : QStringLiteral("-"); };
    QStringList lines;
    // The order is whatever Derived().Matches() gives, so the expected lists in the data rows
    // depend on that order too.
    for (const MatchNode *m : controller.Derived().Matches())
        lines << name(m->player1) + QStringLiteral(" vs ") + name(m->player2) + QStringLiteral(" winner ")
                     + name(&m->result)
                     + (m->score ? QStringLiteral(" score %1-%2").arg(m->score->first).arg(m->score->second)
                                 : QString());
    return lines;
}

QString RandomText(QRandomGenerator &rng)
{
    // Holds the characters that stress writing: XML's special characters, tab, newline and
    // carriage return, non-ASCII letters, and a last character that takes two QChars.
    static const QString alphabet = QStringLiteral("abcXYZ09 <>&\"'\t\n\r%é中") + QString::fromUtf8("\xF0\x9F\x8F\x86");
    QString text;
    // bounded(9) gives 0 to 8, so empty texts come up as well.
    const int length = rng.bounded(9);
    for (int i = 0; i < length; ++i) {
        // Landing on either half of the pair appends the whole pair through right(2); this depends
        // on the pair being the alphabet's last two QChars, and makes that character twice as
        // likely as any other.
        const int at = rng.bounded(alphabet.size());
        // Keep the emoji's surrogate pair whole.
        if (alphabet.at(at).isSurrogate())
            text += alphabet.right(2);
        else
            text += alphabet.at(at);
    }
    return text;
}

// Random adds, joins (where allowed), winners, deletions and arrangements.
void BuildRandomBracket(Controller &controller, QRandomGenerator &rng, const QString &logoFolder)
{
    // Four logo kinds: none, a file in the pics folder below the document's folder, an absolute
    // path elsewhere, and a relative path.
    const QStringList logos = {QString(), logoFolder + QStringLiteral("/pics/a.png"),
                               QStringLiteral("/elsewhere/b.png"), QStringLiteral("relative/c.png")};
    // Up to 19 players and up to 39 random steps; each step draws from the same generator, so a
    // seed always yields the same bracket.
    const int adds = rng.bounded(20);
    for (int i = 0; i < adds; ++i)
        AddPlayer(controller, RandomText(rng), RandomText(rng), logos.at(rng.bounded(logos.size())));
    const int steps = rng.bounded(40);
    for (int i = 0; i < steps; ++i) {
        // Recomputed on every step, since joins and deletions change which positions exist.
        const QList<PlayerNode *> positions = Positions(controller);
        // Stops early when no position is left, for example when no players were added.
        if (positions.isEmpty())
            return;
        // op in 0..19: 12 of 20 try a join, 5 set a winner, 1 deletes, 2 rearrange.
        const int op = rng.bounded(20);
        if (op < 12) {
            PlayerNode *target = positions.at(rng.bounded(positions.size()));
            PlayerNode *source = positions.at(rng.bounded(positions.size()));
            // Target and source may be the same node or an unfit pair; CanMakeMatch decides and
            // the step is skipped when it refuses.
            if (controller.CanMakeMatch(target, source))
                controller.MakeMatch(target, source);
        } else if (op < 17) {
            if (!controller.matches.isEmpty())
                controller.SetWinner(controller.matches.at(rng.bounded(controller.matches.size())),
                                     rng.bounded(-1, 2));
        } else if (op < 18) {
            controller.DeleteNode(positions.at(rng.bounded(positions.size())));
        } else {
            // Seeds the arrangement's own randomness from the test's generator, so ArrangeBrackets
            // gives the same result for the same test seed.
            Controller::SetRandomSeed(rng.generate());
            controller.ArrangeBrackets(rng.bounded(2) == 1);
        }
    }
}

// Fails every write once `capacity` bytes have gone through.
class FailingDevice : public QIODevice
{
public:
    // Opens itself write-only on construction so writes reach writeData; a capacity of 0 fails the
    // first non-empty write.
    explicit FailingDevice(qint64 capacity) : capacity(capacity) { open(QIODevice::WriteOnly); }

protected:
    // Never used for reading; any read reports failure.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // A write that would cross the capacity fails whole, and written stays unchanged: with
        // capacity 200 and 150 written, a write of 60 fails, while a later write of 40 would still
        // pass.
        if (written + length > capacity)
            return -1;
        written += length;
        return length;
    }

private:
    qint64 capacity;
    qint64 written = 0;
};

} // namespace

// Test slots; a slot with a _data companion runs once per data row, and init and cleanup run
// around each run.
class TestDocumentFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyDocument();
    void threePlayersOneMatch();
    void textsAreEscapedAndReadBack();
    void charactersXmlCannotHoldAreLeftOut();
    void logoPaths_data();
    void logoPaths();
    void logoFoundAfterMovingDocumentWithPictures();
    void entryOrderFollowsSavedRows();
    void staleWinnersWrittenAsNone();
    void scoresWrittenAndReadBack();
    void badScoresAreDropped_data();
    void badScoresAreDropped();
    void placesShownAfterLoad();
    void roundTrip_data();
    void roundTrip();
    void formatSavedAndReadBack_data();
    void formatSavedAndReadBack();
    void oddFormatsReadAsSingleElimination_data();
    void oddFormatsReadAsSingleElimination();
    void derivedResultsSavedAndReadBack_data();
    void derivedResultsSavedAndReadBack();
    void missingFileChangesNothing();
    void brokenDocuments_data();
    void brokenDocuments();
    void derivedResultsThatDoNotFitAreLeftOut_data();
    void derivedResultsThatDoNotFitAreLeftOut();
    void generatedHostileDocuments_data();
    void generatedHostileDocuments();
    void mutatedDocuments();
    void saveThatCannotOpenKeepsEarlierFile_data();
    void saveThatCannotOpenKeepsEarlierFile();
    void saveIntoReadOnlyFolder_data();
    void saveIntoReadOnlyFolder();
    void saveThatBreaksOffKeepsEarlierFile_data();
    void saveThatBreaksOffKeepsEarlierFile();
    void failureTellsWhy_data();
    void failureTellsWhy();
    void failingDeviceIsReported_data();
    void failingDeviceIsReported();

private:
    // Joins a name under the temporary folder; names may include subfolders, such as "t/doc.lmr".
    QString Path(const QString &name) const { return dir->filePath(name); }
    // Builds a small decided bracket: rows C, A, B, D, matches C-A and B-D and
    // the final, first entries winning.
    void BuildFourPlayerFinal();

    // The fixture owns the controller; controller is only a shortcut into it, so cleanup deletes
    // the fixture and just clears the pointer.
    ModelCheck::Fixture *fixture = nullptr;
    Controller *controller = nullptr;
    QTemporaryDir *dir = nullptr;
};

void TestDocumentFile::initTestCase()
{
    TestSupport::IsolateSettings();
}

void TestDocumentFile::init()
{
    // A fresh fixture and folder for every test function and data row, so files and bracket state
    // never leak between cases.
    fixture = new ModelCheck::Fixture;
    controller = fixture->controller;
    dir = new QTemporaryDir;
    // Without a usable temporary folder the case fails here, before any file is written.
    QVERIFY(dir->isValid());
}

void TestDocumentFile::cleanup()
{
    // Deleting the QTemporaryDir removes the folder with every file the test wrote in it.
    delete fixture;
    fixture = nullptr;
    controller = nullptr;
    delete dir;
    dir = nullptr;
}

void TestDocumentFile::BuildFourPlayerFinal()
{
    PlayerNode *a = AddPlayer(*controller, QStringLiteral("A"));
    PlayerNode *b = AddPlayer(*controller, QStringLiteral("B"));
    PlayerNode *c = AddPlayer(*controller, QStringLiteral("C"));
    PlayerNode *d = AddPlayer(*controller, QStringLiteral("D"));
    // MakeMatch(target, source) puts the source's row first, as the players' order in
    // threePlayersOneMatch shows, so this join gives rows C, A and the next one B, D.
    MatchNode *top = controller->MakeMatch(a, c);
    MatchNode *bottom = controller->MakeMatch(d, b);
    // The final joins the two match results, which the saved document writes as round ids 4 and 5.
    MatchNode *final = controller->MakeMatch(&bottom->result, &top->result);
    // Winner 0 is the first entry: C wins the top match, B the bottom match and C the final, so C
    // ends first.
    controller->SetWinner(top, 0);
    controller->SetWinner(bottom, 0);
    controller->SetWinner(final, 0);
}

void TestDocumentFile::emptyDocument()
{
    // Even an empty bracket writes the declaration, the root's empty name attribute and empty
    // players and rounds elements, with four-space indents.
    QSignalSpy spy(controller, &Controller::valueChanged);
    QVERIFY(controller->SaveDocument(Path("empty.lmr")));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(ReadAll(Path("empty.lmr")), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<match name=\"\">\n"
                                                    "    <players/>\n"
                                                    "    <rounds/>\n"
                                                    "</match>\n"));

    // Cleared so that only the load's own signals are counted below.
    spy.clear();
    QVERIFY(controller->LoadDocument(Path("empty.lmr")));
    QVERIFY(controller->players.isEmpty());
    QVERIFY(controller->matches.isEmpty());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
}

void TestDocumentFile::threePlayersOneMatch()
{
    // B joins no match and is still written as a row; rows written in players order take ids 0 to
    // 2, and the round continues the same numbering with id 3.
    PlayerNode *a = AddPlayer(*controller, QStringLiteral("A"));
    AddPlayer(*controller, QStringLiteral("B"));
    PlayerNode *c = AddPlayer(*controller, QStringLiteral("C"), QStringLiteral("seed"));
    MatchNode *match = controller->MakeMatch(a, c);
    QVERIFY(match);
    controller->SetWinner(match, 1);
    QCOMPARE(Names(controller->players), QStringList({"C", "A", "B"}));

    QVERIFY(controller->SaveDocument(Path("three.lmr")));
    // player1 and player2 hold ids from the shared numbering, and winner="1" names the second
    // entry, A, matching SetWinner(match, 1).
    QCOMPARE(ReadAll(Path("three.lmr")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<match name=\"\">\n"
                        "    <players>\n"
                        "        <player id=\"0\" name=\"C\" memo=\"seed\" logofile=\"\"/>\n"
                        "        <player id=\"1\" name=\"A\" memo=\"\" logofile=\"\"/>\n"
                        "        <player id=\"2\" name=\"B\" memo=\"\" logofile=\"\"/>\n"
                        "    </players>\n"
                        "    <rounds>\n"
                        "        <round id=\"3\" player1=\"0\" player2=\"1\" winner=\"1\"/>\n"
                        "    </rounds>\n"
                        "</match>\n"));

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("three.lmr")));
    MODELCHECK(*controller);
    QCOMPARE(Names(controller->players), QStringList({"C", "A", "B"}));
    QCOMPARE(controller->matches.size(), 1);
    const MatchNode *loaded = controller->matches.first();
    QCOMPARE(loaded->player1->info->name, QStringLiteral("C"));
    QCOMPARE(loaded->player2->info->name, QStringLiteral("A"));
    QCOMPARE(loaded->result.info, loaded->player2->info);
    // A match directly above two leaves has level 1.
    QCOMPARE(loaded->result.level, 1);
}

void TestDocumentFile::textsAreEscapedAndReadBack()
{
    // Leading and trailing blanks, quotes, angle brackets and the ampersand must all come back
    // unchanged.
    const QString name = QStringLiteral("  <Tom & \"Jerry\"> 'x'  ");
    const QString memo = QStringLiteral("line one\nline two\r\nthird\tcolumn 中文");
    AddPlayer(*controller, name, memo);
    QVERIFY(controller->SaveDocument(Path("texts.lmr")));
    const QByteArray bytes = ReadAll(Path("texts.lmr"));
    // The attribute is delimited by double quotes, so the apostrophe is written as it is while the
    // double quote is escaped.
    QVERIFY(bytes.contains("name=\"  &lt;Tom &amp; &quot;Jerry&quot;&gt; 'x'  \""));
    // Newline, carriage return and tab are written as character references, since XML readers turn
    // raw ones inside an attribute into spaces; the Chinese text stays raw UTF-8.
    QVERIFY(bytes.contains("memo=\"line one&#10;line two&#13;&#10;third&#9;column " + QString::fromUtf8("中文").toUtf8()));

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("texts.lmr")));
    QCOMPARE(controller->players.size(), 1);
    QCOMPARE(controller->players.first()->name, name);
    QCOMPARE(controller->players.first()->memo, memo);
}

void TestDocumentFile::charactersXmlCannotHoldAreLeftOut()
{
    // U+0001, U+001F, U+FFFF, the lone surrogate U+D800 and vertical tab U+000B cannot appear in
    // XML 1.0, so the writer drops them instead of producing a broken file.
    const QString name = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x1F) + QChar(0xFFFF)
                         + QStringLiteral("c");
    const QString memo = QStringLiteral("m") + QChar(0xD800) + QStringLiteral("n") + QChar(0x0B);
    AddPlayer(*controller, name, memo);
    QVERIFY(controller->SaveDocument(Path("controls.lmr")));
    // The reference reader confirms that dropping these characters leaves the document
    // well-formed.
    QVERIFY(WellFormed(ReadAll(Path("controls.lmr"))));
    // A name that cannot be written must not make later saves fail.
    QVERIFY(controller->SaveDocument(Path("controls.lmr")));

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("controls.lmr")));
    // After loading, only the characters XML can hold remain: "abc" and "mn".
    QCOMPARE(controller->players.first()->name, QStringLiteral("abc"));
    QCOMPARE(controller->players.first()->memo, QStringLiteral("mn"));
}

void TestDocumentFile::logoPaths_data()
{
    QTest::addColumn<QString>("documentFolder");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("stored");

    QTest::newRow("subfolder") << "t" << "t/pics/logo.png" << "pics/logo.png";
    QTest::newRow("beside the document") << "t" << "t/logo.png" << "logo.png";
    // On a case-sensitive file system "T" is another folder, yet the logo is still stored
    // relative, so the folder comparison ignores case.
    QTest::newRow("folder name differs in case") << "t" << "T/pics/logo.png" << "pics/logo.png";
    // "t2" shares its start with "t" but is not inside it, so the path stays absolute.
    QTest::newRow("sibling folder with the same start") << "t" << "t2/logo.png" << "<dir>/t2/logo.png";
    QTest::newRow("parent folder") << "t" << "logo.png" << "<dir>/logo.png";
    QTest::newRow("no logo") << "t" << "" << "";
}

void TestDocumentFile::logoPaths()
{
    QFETCH(QString, documentFolder);
    QFETCH(QString, logo);
    QFETCH(QString, stored);
    // An empty logo stays empty instead of becoming the temporary folder's own path.
    const QString logoPath = logo.isEmpty() ? QString() : Path(logo);
    stored.replace(QStringLiteral("<dir>"), dir->path());
    // Only the document's folder is made; the logo files never exist, so storing a path relative
    // depends on the path text alone.
    QVERIFY(QDir(dir->path()).mkpath(documentFolder));
    const QString document = Path(documentFolder + QStringLiteral("/doc.lmr"));

    AddPlayer(*controller, QStringLiteral("A"), QString(), logoPath);
    QVERIFY(controller->SaveDocument(document));

    QFile file(document);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    // Reads up to the first player element; if none is found, attributes() of the last token is
    // empty and the comparison fails.
    while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("player")))
        ;
    QCOMPARE(reader.attributes().value(QLatin1String("logofile")).toString(), stored);
}

void TestDocumentFile::logoFoundAfterMovingDocumentWithPictures()
{
    // The logo below the document is stored relative, the one in "/nowhere" absolute, so after the
    // folder is moved only the first follows the document.
    QVERIFY(QDir(dir->path()).mkpath("before/pics"));
    QVERIFY(WriteAll(Path("before/pics/logo.png"), "picture"));
    AddPlayer(*controller, QStringLiteral("A"), QString(), Path("before/pics/logo.png"));
    AddPlayer(*controller, QStringLiteral("B"), QString(), QStringLiteral("/nowhere/logo.png"));
    QVERIFY(controller->SaveDocument(Path("before/doc.lmr")));

    // Moves the document and its pictures together, as a user copying the whole folder would.
    QVERIFY(QDir(dir->path()).rename("before", "after"));
    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("after/doc.lmr")));
    // The stored relative path is resolved against the document's new place.
    QCOMPARE(controller->players.at(0)->logoFile, Path("after/pics/logo.png"));
    // A path outside the document's folder comes back unchanged even though no such file exists.
    QCOMPARE(controller->players.at(1)->logoFile, QStringLiteral("/nowhere/logo.png"));
}

void TestDocumentFile::entryOrderFollowsSavedRows()
{
    BuildFourPlayerFinal();
    QCOMPARE(Names(controller->players), QStringList({"C", "A", "B", "D"}));
    QVERIFY(controller->SaveDocument(Path("rows.lmr")));

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("rows.lmr")));
    // After loading, entryOrder follows the saved row order instead of the order players were
    // first added.
    QCOMPARE(Names(controller->entryOrder), QStringList({"C", "A", "B", "D"}));
    controller->ClearBrackets();
    // ClearBrackets puts the rows back into entryOrder, so the saved order survives dissolving the
    // bracket.
    QCOMPARE(Names(controller->players), QStringList({"C", "A", "B", "D"}));
    MODELCHECK(*controller);
}

void TestDocumentFile::staleWinnersWrittenAsNone()
{
    BuildFourPlayerFinal();
    MatchNode *top = controller->matches.at(0);
    MatchNode *final = controller->matches.at(2);
    QCOMPARE(final->result.info->name, QStringLiteral("C"));
    // Changed without the ranking that would clear the final's winner.
    top->SetWinner(1);

    QVERIFY(controller->SaveDocument(Path("stale.lmr")));
    const QByteArray bytes = ReadAll(Path("stale.lmr"));
    // Rows are ids 0 to 3 and the three rounds 4, 5 and 6; the top match is round 4 with A, entry
    // 1, as winner.
    QVERIFY(bytes.contains("<round id=\"4\" player1=\"0\" player2=\"1\" winner=\"1\"/>"));
    // The final's stale winner is written as -1, the value for no winner.
    QVERIFY(bytes.contains("<round id=\"6\" player1=\"4\" player2=\"5\" winner=\"-1\"/>"));
    // The save also clears the stale winner in the model itself.
    QCOMPARE(final->result.info, nullptr);
}

// A score is two attributes after the winner; a match without one has
// neither, and 0-0 is a score like any other.
void TestDocumentFile::scoresWrittenAndReadBack()
{
    PlayerNode *a = AddPlayer(*controller, QStringLiteral("A"));
    PlayerNode *b = AddPlayer(*controller, QStringLiteral("B"));
    PlayerNode *c = AddPlayer(*controller, QStringLiteral("C"));
    PlayerNode *d = AddPlayer(*controller, QStringLiteral("D"));
    // These joins put rows in order A, B and C, D, so top is round 4 with A first and bottom round
    // 5 with C first.
    MatchNode *top = controller->MakeMatch(b, a);
    MatchNode *bottom = controller->MakeMatch(d, c);
    controller->MakeMatch(&bottom->result, &top->result);
    // Setting 2-5 picks entry 1, B, as winner, as winner="1" in the file shows; the 0-0 draw
    // leaves bottom's winner at -1, and the undecided final gets no score attributes.
    controller->SetScore(top, 2, 5);
    controller->SetScore(bottom, 0, 0);

    QVERIFY(controller->SaveDocument(Path("scores.lmr")));
    QCOMPARE(ReadAll(Path("scores.lmr")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<match name=\"\">\n"
                        "    <players>\n"
                        "        <player id=\"0\" name=\"A\" memo=\"\" logofile=\"\"/>\n"
                        "        <player id=\"1\" name=\"B\" memo=\"\" logofile=\"\"/>\n"
                        "        <player id=\"2\" name=\"C\" memo=\"\" logofile=\"\"/>\n"
                        "        <player id=\"3\" name=\"D\" memo=\"\" logofile=\"\"/>\n"
                        "    </players>\n"
                        "    <rounds>\n"
                        "        <round id=\"4\" player1=\"0\" player2=\"1\" winner=\"1\" score1=\"2\" score2=\"5\"/>\n"
                        "        <round id=\"5\" player1=\"2\" player2=\"3\" winner=\"-1\" score1=\"0\" score2=\"0\"/>\n"
                        "        <round id=\"6\" player1=\"4\" player2=\"5\" winner=\"-1\"/>\n"
                        "    </rounds>\n"
                        "</match>\n"));

    const QStringList saved = Snapshot(*controller);
    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("scores.lmr")));
    MODELCHECK(*controller);
    QCOMPARE(Snapshot(*controller), saved);
    // Saving the loaded bracket gives the same bytes, so the written form depends only on the
    // bracket, not on how it was built.
    QVERIFY(controller->SaveDocument(Path("again.lmr")));
    QCOMPARE(ReadAll(Path("again.lmr")), ReadAll(Path("scores.lmr")));
}

void TestDocumentFile::badScoresAreDropped_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("score");

    QTest::newRow("good") << QByteArray("score1=\"3\" score2=\"1\"") << "3-1";
    QTest::newRow("nil all") << QByteArray("score1=\"0\" score2=\"0\"") << "0-0";
    QTest::newRow("largest number") << QByteArray("score1=\"2147483647\" score2=\"07\"") << "2147483647-7";
    QTest::newRow("negative") << QByteArray("score1=\"-1\" score2=\"2\"") << "none";
    QTest::newRow("not a number") << QByteArray("score1=\"3\" score2=\"two\"") << "none";
    QTest::newRow("empty") << QByteArray("score1=\"\" score2=\"2\"") << "none";
    QTest::newRow("only the first") << QByteArray("score1=\"3\"") << "none";
    QTest::newRow("only the second") << QByteArray("score2=\"3\"") << "none";
    QTest::newRow("overflow") << QByteArray("score1=\"2147483648\" score2=\"1\"") << "none";
    // 400 nines, far beyond any int.
    QTest::newRow("far too long") << QByteArray("score1=\"1\" score2=\"") + QByteArray(400, '9') + "\"" << "none";
    QTest::newRow("sign") << QByteArray("score1=\"+3\" score2=\"1\"") << "none";
    QTest::newRow("blank") << QByteArray("score1=\" 3\" score2=\"1\"") << "none";
    QTest::newRow("fraction") << QByteArray("score1=\"3.0\" score2=\"1\"") << "none";
    QTest::newRow("other digits") << QByteArray("score1=\"\xd9\xa3\" score2=\"1\"") << "none";
}

// The round stands, with its winner; only a score that cannot be read is
// left out.
void TestDocumentFile::badScoresAreDropped()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, score);
    // Players carry only id and name, so memo and logofile may be absent; the round continues the
    // numbering at id 2.
    QVERIFY(WriteAll(Path("score.lmr"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<match name=\"\"><players>"
                                        "<player id=\"0\" name=\"A\"/><player id=\"1\" name=\"B\"/>"
                                        "</players><rounds>"
                                        "<round id=\"2\" player1=\"0\" player2=\"1\" winner=\"1\" "
                                            + attributes + "/></rounds></match>\n"));
    QVERIFY(controller->LoadDocument(Path("score.lmr")));
    MODELCHECK(*controller);
    QCOMPARE(controller->matches.size(), 1);
    const MatchNode *match = controller->matches.first();
    // The stored winner stands whatever the score says: in the "good" row 3-1 is read while B,
    // entry 1, stays the winner.
    QCOMPARE(match->result.info->name, QStringLiteral("B"));
    QCOMPARE(match->score ? QStringLiteral("%1-%2").arg(match->score->first).arg(match->score->second)
                          : QStringLiteral("none"),
             score);
    // HasScores is true only when a score was read.
    QCOMPARE(controller->HasScores(), score != QLatin1String("none"));
}

void TestDocumentFile::placesShownAfterLoad()
{
    BuildFourPlayerFinal();
    const QStringList saved = Snapshot(*controller);
    QVERIFY(controller->SaveDocument(Path("places.lmr")));

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("places.lmr")));
    // The document holds no places, yet C, who won the final, is first after loading, so places
    // are computed on load.
    QCOMPARE(controller->players.first()->rank, 1);
    QCOMPARE(Snapshot(*controller), saved);
    MODELCHECK(*controller);
}

void TestDocumentFile::roundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    // Forty fixed seeds, so every run builds the same forty brackets.
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestDocumentFile::roundTrip()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    // Documents are saved in the same folder passed as logoFolder, so a.png lies in pics below the
    // document and exercises the relative logo path.
    QVERIFY(QDir(dir->path()).mkpath("pics"));
    QVERIFY(WriteAll(Path("pics/a.png"), "picture"));
    BuildRandomBracket(*controller, rng, dir->path());
    const QList<MatchNode *> matches = controller->matches;
    for (MatchNode *match : matches) {
        // Roughly one match in three gets a score, each side 0 to 29.
        if (rng.bounded(3) == 0)
            controller->SetScore(match, rng.bounded(30), rng.bounded(30));
    }
    MODELCHECK(*controller);

    QVERIFY(controller->SaveDocument(Path("first.lmr")));
    const QStringList saved = Snapshot(*controller);
    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("first.lmr")));
    MODELCHECK(*controller);
    QCOMPARE(Snapshot(*controller), saved);
    QVERIFY(controller->SaveDocument(Path("second.lmr")));
    // The second save must equal the first byte for byte, proving nothing is lost or reordered in
    // between.
    QCOMPARE(ReadAll(Path("second.lmr")), ReadAll(Path("first.lmr")));
}

// Single elimination writes no attribute, so its documents are those of
// the program before there were formats.
void TestDocumentFile::formatSavedAndReadBack_data()
{
    QTest::addColumn<TournamentFormat::Format>("format");
    QTest::addColumn<QByteArray>("root");
    QTest::newRow("single elimination") << TournamentFormat::SingleElimination << QByteArray("<match name=\"\">");
    QTest::newRow("third place") << TournamentFormat::ThirdPlace
                                 << QByteArray("<match name=\"\" format=\"third-place\">");
    QTest::newRow("double elimination") << TournamentFormat::DoubleElimination
                                        << QByteArray("<match name=\"\" format=\"double-elimination\">");
}

void TestDocumentFile::formatSavedAndReadBack()
{
    QFETCH(TournamentFormat::Format, format);
    QFETCH(QByteArray, root);
    BuildFourPlayerFinal();
    // Set after the bracket is built; the expected bytes show that only the root element differs
    // between formats.
    controller->SetFormat(format);
    QVERIFY(controller->SaveDocument(Path("first.lmr")));
    const QStringList saved = Snapshot(*controller);
    QCOMPARE(ReadAll(Path("first.lmr")),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root
                 + "\n"
                   "    <players>\n"
                   "        <player id=\"0\" name=\"C\" memo=\"\" logofile=\"\"/>\n"
                   "        <player id=\"1\" name=\"A\" memo=\"\" logofile=\"\"/>\n"
                   "        <player id=\"2\" name=\"B\" memo=\"\" logofile=\"\"/>\n"
                   "        <player id=\"3\" name=\"D\" memo=\"\" logofile=\"\"/>\n"
                   "    </players>\n"
                   "    <rounds>\n"
                   "        <round id=\"4\" player1=\"0\" player2=\"1\" winner=\"0\"/>\n"
                   "        <round id=\"5\" player1=\"2\" player2=\"3\" winner=\"0\"/>\n"
                   "        <round id=\"6\" player1=\"4\" player2=\"5\" winner=\"0\"/>\n"
                   "    </rounds>\n"
                   "</match>\n");

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("first.lmr")));
    MODELCHECK(*controller);
    QCOMPARE(controller->Format(), format);
    QCOMPARE(Snapshot(*controller), saved);
    QVERIFY(controller->SaveDocument(Path("second.lmr")));
    QCOMPARE(ReadAll(Path("second.lmr")), ReadAll(Path("first.lmr")));

    // A new document is single elimination again.
    fixture->NewDocument();
    QCOMPARE(controller->Format(), TournamentFormat::SingleElimination);
}

// Derived matches are stored by their index in the derivation, in the
// bracket's playing order; a later one (the second grand final) is there
// only through the results of those before it.
void TestDocumentFile::derivedResultsSavedAndReadBack_data()
{
    QTest::addColumn<TournamentFormat::Format>("format");
    QTest::addColumn<QList<int>>("winners");  // per derived match; -1: none
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("derived");
    // The semifinal losers A and D meet for third place; winner 1 makes D third, and the scored
    // last match gets 1-3.
    QTest::newRow("third place") << TournamentFormat::ThirdPlace << QList<int>{1}
                                 << QByteArray("    <derived>\n"
                                               "        <result index=\"0\" winner=\"1\" score1=\"1\" score2=\"3\"/>\n"
                                               "    </derived>\n")
                                 << QStringList({"A vs D winner D score 1-3"});
    // The losers' champion wins the first grand final; the second is scored
    // but open.
    QTest::newRow("double elimination")
        << TournamentFormat::DoubleElimination << QList<int>{0, 1, 1, -1}
        << QByteArray("    <derived>\n"
                      "        <result index=\"0\" winner=\"0\"/>\n"
                      "        <result index=\"1\" winner=\"1\"/>\n"
                      "        <result index=\"2\" winner=\"1\"/>\n"
                      "        <result index=\"3\" winner=\"-1\" score1=\"2\" score2=\"2\"/>\n"
                      "    </derived>\n")
        << QStringList({"A vs D winner A", "A vs B winner B", "C vs B winner B", "C vs B winner - score 2-2"});
}

void TestDocumentFile::derivedResultsSavedAndReadBack()
{
    QFETCH(TournamentFormat::Format, format);
    QFETCH(QList<int>, winners);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, derived);
    BuildFourPlayerFinal();
    controller->SetFormat(format);
    QCOMPARE(controller->Derived().Matches().size(), winners.size());
    // Saved while no derived result exists, to see that nothing derived is written then.
    QVERIFY(controller->SaveDocument(Path("open.lmr")));
    // Decided in derivation order, since a later derived match takes its players from the results
    // before it.
    for (qsizetype k = 0; k < winners.size(); ++k) {
        if (winners.at(k) >= 0)
            controller->SetWinner(controller->Derived().Matches().at(k), winners.at(k));
    }
    MatchNode *scored = controller->Derived().Matches().last();
    // The last derived match gets 1-3 when its listed winner is 1, else 2-2, which decides
    // nothing.
    controller->SetScore(scored, winners.last() == 1 ? 1 : 2, winners.last() == 1 ? 3 : 2);
    QCOMPARE(DerivedSnapshot(*controller), derived);
    QVERIFY(controller->SaveDocument(Path("first.lmr")));
    const QStringList saved = Snapshot(*controller);

    // Stored after the rounds, only once there is a result to store.
    const QByteArray open = ReadAll(Path("open.lmr"));
    QVERIFY(!open.contains("<derived"));
    // "</match>\n" is 9 bytes, so this cuts the root's closing tag from the open document and
    // expects the derived block in its place, after the rounds.
    QCOMPARE(ReadAll(Path("first.lmr")), open.left(open.size() - 9) + stored + "</match>\n");

    fixture->NewDocument();
    QVERIFY(controller->LoadDocument(Path("first.lmr")));
    // An empty warning means every stored derived result fit the bracket.
    QVERIFY(controller->lastFileWarning.isEmpty());
    MODELCHECK(*controller);
    QCOMPARE(controller->Format(), format);
    QCOMPARE(DerivedSnapshot(*controller), derived);
    QCOMPARE(Snapshot(*controller), saved);
    QVERIFY(controller->SaveDocument(Path("second.lmr")));
    QCOMPARE(ReadAll(Path("second.lmr")), ReadAll(Path("first.lmr")));
}

// A format the program does not know, or one in the wrong place, leaves
// the document single elimination and otherwise read, as an odd winner
// leaves its round standing: no message.
void TestDocumentFile::oddFormatsReadAsSingleElimination_data()
{
    QTest::addColumn<QByteArray>("rootAttributes");
    QTest::addColumn<QByteArray>("playersAttributes");
    QTest::addColumn<TournamentFormat::Format>("format");
    // Only the exact lower-case names given by the program are known; "single-elimination" may
    // also be written out.
    QTest::newRow("known") << QByteArray("format=\"double-elimination\"") << QByteArray()
                           << TournamentFormat::DoubleElimination;
    QTest::newRow("single elimination named") << QByteArray("format=\"single-elimination\"") << QByteArray()
                                              << TournamentFormat::SingleElimination;
    QTest::newRow("unknown") << QByteArray("format=\"swiss\"") << QByteArray()
                             << TournamentFormat::SingleElimination;
    QTest::newRow("case differs") << QByteArray("format=\"Third-Place\"") << QByteArray()
                                  << TournamentFormat::SingleElimination;
    QTest::newRow("empty") << QByteArray("format=\"\"") << QByteArray() << TournamentFormat::SingleElimination;
    // A 100000-character value must not stop the load either.
    QTest::newRow("far too long") << "format=\"" + QByteArray(100000, 'x') + "\"" << QByteArray()
                                  << TournamentFormat::SingleElimination;
    // A format attribute on players instead of the root is ignored.
    QTest::newRow("not on the root") << QByteArray() << QByteArray("format=\"third-place\"")
                                     << TournamentFormat::SingleElimination;
}

void TestDocumentFile::oddFormatsReadAsSingleElimination()
{
    QFETCH(QByteArray, rootAttributes);
    QFETCH(QByteArray, playersAttributes);
    QFETCH(TournamentFormat::Format, format);
    QVERIFY(WriteAll(Path("format.lmr"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<match name=\"\" " + rootAttributes + "><players " + playersAttributes
                                             + "><player id=\"0\" name=\"A\"/><player id=\"1\" name=\"B\"/>"
                                               "</players><rounds>"
                                               "<round id=\"2\" player1=\"0\" player2=\"1\" winner=\"1\"/>"
                                               "</rounds></match>\n"));
    QVERIFY(controller->LoadDocument(Path("format.lmr")));
    // Each row loads with no error message, and the round and its winner stand.
    QVERIFY(controller->lastFileError.isEmpty());
    MODELCHECK(*controller);
    QCOMPARE(controller->Format(), format);
    QCOMPARE(Names(controller->players), QStringList({"A", "B"}));
    QCOMPARE(controller->matches.size(), 1);
    QCOMPARE(controller->matches.first()->result.info->name, QStringLiteral("B"));
}

void TestDocumentFile::missingFileChangesNothing()
{
    AddPlayer(*controller, QStringLiteral("A"));
    QSignalSpy spy(controller, &Controller::valueChanged);
    // Neither a missing file nor a folder path loads, and neither touches the existing player or
    // emits valueChanged.
    QVERIFY(!controller->LoadDocument(Path("missing.lmr")));
    QVERIFY(!controller->LoadDocument(dir->path()));
    QCOMPARE(controller->players.size(), 1);
    QCOMPARE(spy.size(), 0);
}

void TestDocumentFile::brokenDocuments_data()
{
    // wellFormed is both what the reference reader says and what LoadDocument must return; rows
    // and matches are what must remain after loading.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("matches");

    QTest::newRow("empty file") << "empty.lmr" << false << QStringList() << 0;
    // Even a malformed document keeps what was read before the error: the truncated file leaves
    // three rows and a match.
    QTest::newRow("truncated") << "truncated.lmr" << false << QStringList({"C", "A", "B"}) << 1;
    QTest::newRow("wrong nesting") << "wrong-nesting.lmr" << false << QStringList({"A", "B"}) << 0;
    QTest::newRow("unknown root") << "unknown-root.lmr" << true << QStringList({"A", "B"}) << 1;
    QTest::newRow("elements in odd places") << "odd-places.lmr" << true << QStringList({"B", "A", "C"}) << 1;
    QTest::newRow("missing attributes") << "missing-attributes.lmr" << true << QStringList({"", ""}) << 1;
    QTest::newRow("references out of range") << "out-of-range.lmr" << true << QStringList({"A", "B", "C"}) << 2;
    QTest::newRow("self references") << "self-reference.lmr" << true << QStringList({"A", "B"}) << 0;
    QTest::newRow("position under the other") << "position-under-other.lmr" << true
                                                << QStringList({"A", "B", "C"}) << 2;
    QTest::newRow("position used twice") << "position-reused.lmr" << true << QStringList({"A", "B", "C", "D"})
                                         << 3;
    QTest::newRow("numbers that are not numbers") << "non-numeric.lmr" << true << QStringList({"A", "B"}) << 1;
    QTest::newRow("huge numbers") << "huge-numbers.lmr" << true << QStringList({"B", "A", "C"}) << 1;
    QTest::newRow("entity expansion") << "entity-expansion.lmr" << false << QStringList() << 0;
    QTest::newRow("external entity") << "external-entity.lmr" << false << QStringList() << 0;
    QTest::newRow("binary garbage") << "garbage.lmr" << false << QStringList() << 0;
    // A UTF-16 file with a byte-order mark reads like a UTF-8 one, non-ASCII names included.
    QTest::newRow("UTF-16 with byte-order mark") << "utf16.lmr" << true << QStringList({"Zoë", "不上"}) << 1;
    QTest::newRow("CR LF line ends") << "crlf.lmr" << true << QStringList({"A", "B"}) << 1;
    QTest::newRow("derived results that do not fit") << "derived-misfits.lmr" << true
                                                     << QStringList({"C", "A", "B", "D"}) << 3;
    QTest::newRow("derived results without a tree") << "derived-without-tree.lmr" << true
                                                    << QStringList({"C", "A", "B", "D"}) << 2;
}

void TestDocumentFile::brokenDocuments()
{
    QFETCH(QString, file);
    QFETCH(bool, wellFormed);
    QFETCH(QStringList, rows);
    QFETCH(int, matches);
    const QString fileName = DocumentsData + QLatin1Char('/') + file;
    QVERIFY(QFileInfo::exists(fileName));
    // Checks the data file itself, so a row cannot pass because its file is differently broken
    // than the row claims.
    QCOMPARE(WellFormed(ReadAll(fileName)), wellFormed);

    // The load's result equals well-formedness, and in every case the model must still pass
    // ModelCheck.
    QCOMPARE(controller->LoadDocument(fileName), wellFormed);
    MODELCHECK(*controller);
    QCOMPARE(Names(controller->players), rows);
    QCOMPARE(controller->matches.size(), matches);
}

// Each stored derived result that does not fit is left out on its own, and
// one warning lists them by line; what fits stays, in playing order whatever
// the order stored.
void TestDocumentFile::derivedResultsThatDoNotFitAreLeftOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("derived");
    QTest::addColumn<QStringList>("warning");
    QTest::newRow("misfits") << "derived-misfits.lmr"
                             << QStringList({"A vs D winner A", "A vs B winner B", "C vs B winner C score 3-0",
                                             "- vs - winner -"})
                             << QStringList({"line 15: a result for match 3, which is not needed",
                                             "line 17: a second result for index 0",
                                             "line 18: no derived match has index 9",
                                             "line 19: the points cannot be read",
                                             "line 20: the winner cannot be read",
                                             "line 21: the index cannot be read",
                                             "line 23: the points cannot be read"});
    QTest::newRow("not one tree") << "derived-without-tree.lmr" << QStringList()
                                  << QStringList({"line 14: no derived match has index 0"});
    // A result for a derived match with an open entry is refused, so that match and those after it
    // stay undecided.
    QTest::newRow("a winner while an entry is open") << "derived-open-entry.lmr" << QStringList({"A vs - winner -", "- vs - winner -", "- vs - winner -", "- vs - winner -"})
                                                     << QStringList({"line 15: a winner while an entry of the match holds no player"});
    QTest::newRow("kept results that do not fit") << "kept-misfits.lmr" << QStringList()
                                                  << QStringList({"line 16: a kept result whose players cannot be found",
                                                                  "line 17: a kept result whose players cannot be found",
                                                                  "line 18: the winner cannot be read",
                                                                  "line 21: a kept result outside a known format"});
}

void TestDocumentFile::derivedResultsThatDoNotFitAreLeftOut()
{
    QFETCH(QString, file);
    QFETCH(QStringList, derived);
    QFETCH(QStringList, warning);
    // Misfits make a warning, not a failure: the load succeeds.
    QVERIFY(controller->LoadDocument(DocumentsData + QLatin1Char('/') + file));
    MODELCHECK(*controller);
    QCOMPARE(DerivedSnapshot(*controller), derived);
    // The warning is a header line followed by one line per left-out result, joined by newlines.
    QCOMPARE(controller->lastFileWarning,
             (QStringList({"Results of derived matches that do not fit the bracket were left out:"}) + warning)
                 .join(QLatin1Char('\n')));
}

void TestDocumentFile::generatedHostileDocuments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("players");

    // A 256 KiB attribute value in one player.
    const QByteArray hugeName(256 * 1024, 'x');
    QTest::newRow("huge attribute value")
        << QByteArray("<match><players><player name=\"" + hugeName + "\"/></players></match>") << true << 1;
    // 100000 levels of unknown elements, with no match root, around one player, which is still
    // read.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    deep += "<player name=\"deep\"/>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    QTest::newRow("deep nesting") << deep << true << 1;
    // The whole text is 700021 bytes: 300000 of opening tags, 21 for the player and 400000 of
    // closing tags, so size / 2 + 30 gives 350040 bytes, keeping the player and some 12500 closing
    // tags and leaving the rest open.
    QTest::newRow("deep nesting, never closed") << deep.left(deep.size() / 2 + 30) << false << 1;
    // 50000 rounds whose entries both name position 0, while neither player has an id.
    QTest::newRow("many rounds naming nothing")
        << QByteArray("<match><player/><player/>" + QByteArray("<round player1=\"0\" player2=\"0\"/>").repeated(50000)
                      + "</match>")
        << true << 2;
    // 50000 derived results all claiming index 0, next to two players without a bracket.
    QTest::newRow("many derived results naming nothing")
        << QByteArray("<match format=\"double-elimination\"><player/><player/>"
                      + QByteArray("<result index=\"0\" winner=\"0\"/>").repeated(50000) + "</match>")
        << true << 2;
}

void TestDocumentFile::generatedHostileDocuments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wellFormed);
    QFETCH(int, players);
    QVERIFY(WriteAll(Path("hostile.lmr"), bytes));
    QCOMPARE(controller->LoadDocument(Path("hostile.lmr")), wellFormed);
    QCOMPARE(controller->players.size(), players);
    // None of these documents yields a match.
    QVERIFY(controller->matches.isEmpty());
    // However much is left out, the warning names only the first few.
    QVERIFY(controller->lastFileWarning.count(QLatin1Char('\n')) <= 11);
    MODELCHECK(*controller);
}

void TestDocumentFile::mutatedDocuments()
{
    // Valid documents of different shapes to start from.
    QList<QByteArray> originals;
    // Two hand-written documents and one saved by the program are the starting points.
    for (const char *name : {"unknown-root.lmr", "utf16.lmr"})
        originals << ReadAll(DocumentsData + QLatin1Char('/') + QLatin1String(name));
    BuildFourPlayerFinal();
    AddPlayer(*controller, QStringLiteral("E & <F>"), QStringLiteral("two\nlines"));
    QVERIFY(controller->SaveDocument(Path("original.lmr")));
    originals << ReadAll(Path("original.lmr"));

    // A fixed seed, so a failing mutant comes back on every run.
    QRandomGenerator rng(20261216);
    const int mutantsPerOriginal = 800;
    for (const QByteArray &original : std::as_const(originals)) {
        for (int n = 0; n < mutantsPerOriginal; ++n) {
            QByteArray mutant = original;
            // One to three mutations per mutant, each at a random byte.
            const int mutations = 1 + rng.bounded(3);
            for (int m = 0; m < mutations && !mutant.isEmpty(); ++m) {
                const int at = rng.bounded(mutant.size());
                // The run length is 1 to the smaller of 24 and the bytes left from at: with 10
                // bytes and at 7, bounded(3) gives 0..2 and so a length of 1 to 3.
                const int length = 1 + rng.bounded(qMin<int>(24, mutant.size() - at));
                // Three kinds of damage, equally likely: flip one bit of a byte, delete a run, or
                // duplicate a run in place.
                switch (rng.bounded(3)) {
                case 0:
                    mutant[at] = char(mutant.at(at) ^ (1 << rng.bounded(8)));
                    break;
                case 1:
                    mutant.remove(at, length);
                    break;
                default:
                    // Inserting the run's own copy at its start makes those bytes appear twice in
                    // a row.
                    mutant.insert(at, mutant.mid(at, length));
                    break;
                }
            }
            QVERIFY(WriteAll(Path("mutant.lmr"), mutant));
            // Each mutant loads into a fresh document, so earlier mutants cannot affect the check.
            fixture->NewDocument();
            const bool loaded = controller->LoadDocument(Path("mutant.lmr"));
            const QString violation = ModelCheck::Violation(*controller);
            // Any byte sequence must load exactly when the reference reader finds it well-formed,
            // and must leave a model that passes ModelCheck.
            if (loaded != WellFormed(mutant) || !violation.isEmpty()) {
                const QString kept = Path("failing-mutant.lmr");
                WriteAll(kept, mutant);
                // The message carries the mutant percent-encoded, leaving blanks, angle brackets,
                // equals signs, quotes, slashes and newlines readable.
                QFAIL(qPrintable(QStringLiteral("mutant %1: loaded %2, %3\n%4")
                                     .arg(n)
                                     .arg(loaded)
                                     .arg(violation, QString::fromUtf8(mutant.toPercentEncoding(" <>=\"/\n")))));
            }
        }
    }
}

void TestDocumentFile::saveThatCannotOpenKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("fileName");
    // Three ways opening fails: a path below a regular file, the name of an existing folder, and a
    // folder that does not exist.
    QTest::newRow("parent is a regular file") << "earlier.lmr/doc.lmr";
    QTest::newRow("name of a folder") << "folder";
    QTest::newRow("missing folder") << "missing/doc.lmr";
}

void TestDocumentFile::saveThatCannotOpenKeepsEarlierFile()
{
    QFETCH(QString, fileName);
    QVERIFY(WriteAll(Path("earlier.lmr"), "earlier"));
    QVERIFY(QDir(dir->path()).mkdir("folder"));
    AddPlayer(*controller, QStringLiteral("A"));
    QSignalSpy spy(controller, &Controller::valueChanged);

    QVERIFY(!controller->SaveDocument(Path(fileName)));
    QCOMPARE(spy.size(), 0);
    // A failed save must not touch the other file, and emits no valueChanged.
    QCOMPARE(ReadAll(Path("earlier.lmr")), QByteArray("earlier"));
    QVERIFY(QFileInfo(Path("folder")).isDir());
    // No temporary or partial file may remain beside the two entries the test made.
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({"earlier.lmr", "folder"}));
}

// A folder that takes no new file cannot hold a temporary file beside the
// document; a document the user may write is then written in place, but only
// once the disk has room for the whole new content: a limit on the file's
// size stands for a nearly full disk, and the old document stays whole.
void TestDocumentFile::saveIntoReadOnlyFolder_data()
{
    // sizeLimit is the file-size limit in bytes, 0 for none; saved is whether SaveDocument must
    // succeed.
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<int>("sizeLimit");
    QTest::addColumn<bool>("saved");
    QTest::newRow("writable document") << true << QByteArray("earlier") << 0 << true;
    // The earlier 20000 bytes are longer than the new content, so writing in place must also cut
    // off the old tail for the content to match.
    QTest::newRow("writable document, longer before") << true << QByteArray(20000, 'x') << 0 << true;
    QTest::newRow("read-only document") << false << QByteArray("earlier") << 0 << false;
    QTest::newRow("writable document, disk nearly full") << true << QByteArray("earlier") << 64 << false;
    // A 96-byte earlier file with a 128-byte limit: the old content fits, the new content does
    // not.
    QTest::newRow("writable document, longer before, disk nearly full")
        << true << QByteArray(96, 'x') << 128 << false;
}

void TestDocumentFile::saveIntoReadOnlyFolder()
{
    QFETCH(bool, fileWritable);
    QFETCH(QByteArray, earlier);
    QFETCH(int, sizeLimit);
    QFETCH(bool, saved);
    QVERIFY(QDir(dir->path()).mkdir("locked"));
    const QString document = Path("locked/doc.lmr");
    QVERIFY(WriteAll(document, earlier));
    if (!fileWritable)
        QVERIFY(QFile::setPermissions(document, QFile::ReadOwner));
    for (int i = 0; i < 20; ++i)
        AddPlayer(*controller, QStringLiteral("Player %1").arg(i));
    QVERIFY(controller->SaveDocument(Path("expected.lmr")));
    // The new document is over twice the limit, so the limit surely stops it from being written
    // whole.
    QVERIFY(QFileInfo(Path("expected.lmr")).size() > 2 * sizeLimit);

    // Starts at the opposite of the expected value, so the comparison below can pass only once the
    // save has run.
    bool result = !saved;
    {
        // Both guards live in this block and end before any file is read back.
        ReadOnlyFolder locked(Path("locked"));
        // A process that can still create files in the folder, as a superuser can, cannot test
        // this case.
        if (!locked.Enforced())
            QSKIP("A read-only folder does not stop this process from making files in it.");
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0) {
            // rlim_t is the POSIX resource-limit type; a write beyond the limit fails with EFBIG.
            limit.emplace(rlim_t(sizeLimit));
            QVERIFY(limit->Active());
        }
        result = controller->SaveDocument(document);
    }
    QCOMPARE(result, saved);
    // A failed in-place save must leave the earlier bytes, shorter or longer, exactly as they
    // were.
    QCOMPARE(ReadAll(document), saved ? ReadAll(Path("expected.lmr")) : earlier);
    // An error message is set exactly when the save fails.
    QCOMPARE(controller->lastFileError.isEmpty(), saved);
    if (sizeLimit > 0)
        QCOMPARE(controller->lastFileError, qt_error_string(EFBIG));
    // Whatever happened, no temporary file stays in the folder.
    QCOMPARE(QDir(Path("locked")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList("doc.lmr"));
}

// A full disk shows only once the written bytes leave the file's buffer (up
// to 16 KB): a small document fails inside the final flush, a big one part-way.
void TestDocumentFile::saveThatBreaksOffKeepsEarlierFile_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<bool>("big");
    // 60 players stay under 16 KB and 300 go over it, which the sizing save below confirms.
    QTest::newRow("small document") << 60 << false;
    QTest::newRow("big document") << 300 << true;
}

void TestDocumentFile::saveThatBreaksOffKeepsEarlierFile()
{
    QFETCH(int, players);
    QFETCH(bool, big);
    AddPlayer(*controller, QStringLiteral("Earlier"));
    QVERIFY(controller->SaveDocument(Path("doc.lmr")));
    const QByteArray earlier = ReadAll(Path("doc.lmr"));
    for (int i = 0; i < players; ++i)
        AddPlayer(*controller, QStringLiteral("Player %1").arg(i));
    QVERIFY(controller->SaveDocument(Path("sizing.lmr")));
    const qint64 size = QFileInfo(Path("sizing.lmr")).size();
    QCOMPARE(size > 16 * 1024, big);
    // Removed so that the folder listing afterwards shows only doc.lmr.
    QVERIFY(QFile::remove(Path("sizing.lmr")));
    QSignalSpy spy(controller, &Controller::valueChanged);

    bool saved = true;
    {
        // Half the new size lets the earlier one-player document stand while the new content
        // cannot be written whole.
        FileSizeLimit limit(rlim_t(size / 2));
        QVERIFY(limit.Active());
        saved = controller->SaveDocument(Path("doc.lmr"));
    }
    QVERIFY(!saved);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(controller->lastFileError, qt_error_string(EFBIG));
    // The failed save leaves the earlier document byte for byte, emits no valueChanged and leaves
    // no temporary file.
    QCOMPARE(ReadAll(Path("doc.lmr")), earlier);
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"doc.lmr"}));

    // Once the disk has room again the same document saves.
    QVERIFY(controller->SaveDocument(Path("doc.lmr")));
    QVERIFY(controller->lastFileError.isEmpty());
    // The last player's name is written only once the whole content has gone out.
    QVERIFY(ReadAll(Path("doc.lmr")).contains(QStringLiteral("Player %1").arg(players - 1).toUtf8()));
}

// The reason shown to the user: the system's word for a file that cannot be
// opened, and where a document stops being well-formed XML.
void TestDocumentFile::failureTellsWhy_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    // qt_error_string gives the system's message for an errno value, so the expected text follows
    // the platform's wording.
    QTest::newRow("open a missing file") << false << "missing.lmr" << QByteArray() << qt_error_string(ENOENT);
    QTest::newRow("save into a missing folder") << true << "missing/doc.lmr" << QByteArray()
                                                << qt_error_string(ENOENT);
    // For malformed XML the reason is "line L, column C: " followed by the reader's message.
    QTest::newRow("mismatched tags") << false << "doc.lmr" << QByteArray("<match>\n<players>\n</match>\n")
                                     << "line 3, column 8: Opening and ending tag mismatch.";
    QTest::newRow("cut short") << false << "doc.lmr" << QByteArray("<match>\n  <players>")
                               << "line 2, column 11: Premature end of document.";
}

void TestDocumentFile::failureTellsWhy()
{
    QFETCH(bool, save);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (!content.isEmpty())
        QVERIFY(WriteAll(Path(fileName), content));
    AddPlayer(*controller, QStringLiteral("A"));

    // The chosen call must fail, and lastFileError must hold the reason exactly.
    QVERIFY(!(save ? controller->SaveDocument(Path(fileName)) : controller->LoadDocument(Path(fileName))));
    QCOMPARE(controller->lastFileError, reason);
}

void TestDocumentFile::failingDeviceIsReported_data()
{
    QTest::addColumn<qint64>("capacity");
    // 0 fails the very first write; 200 lets part of the document out before failing.
    QTest::newRow("first write") << qint64(0);
    QTest::newRow("part-way") << qint64(200);
}

void TestDocumentFile::failingDeviceIsReported()
{
    QFETCH(qint64, capacity);
    for (int i = 0; i < 20; ++i)
        AddPlayer(*controller, QStringLiteral("Player %1").arg(i));
    FailingDevice device(capacity);
    // Failing writes must make Save return false, whether the failure comes first or part-way.
    QVERIFY(!DocumentFile::Save(*controller, device, dir->path()));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(DocumentFile::Save(*controller, buffer, dir->path()));
    // The whole document is over 200 bytes, so the 200-byte row really breaks off in the middle.
    QVERIFY(buffer.data().size() > 200);
}

// QTEST_MAIN builds the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
