/*
 * Tests that ShareSnapshot::Make turns the ShareContent read from a MainWindow's output into
 * compact JSON, a quoted etag, a hello message and, when given the previous content, a delta. The
 * first test checks a version made with no previous content. The data-driven test builds one
 * double-elimination bracket, applies the edit its row picks, and makes versions 7 and 8 from the
 * content before and after that edit. Applied replays the delta on version 7's JSON, and the
 * result must equal version 8's. Changed and Gone then check that the delta lists exactly the
 * players and matches that were added, altered or removed.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QUndoStack>

#include <algorithm>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "net/plainname.h"
#include "net/sharecontent.h"
#include "net/sharesnapshot.h"
#include "output/documentoutput.h"
#include "testsupport.h"

namespace {

// Instance id passed to every snapshot here; tests expect it back in the instance field, the hello
// message and the etag.
const QByteArray Instance = "5f0c2a9e81d4b377";

// On a parse error this only warns and returns document.object(), which is an empty object for an
// invalid document, so bad JSON shows up as a failed comparison.
QJsonObject Parsed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

// The objects of the array by their ids.
QHash<QString, QJsonObject> ById(const QJsonArray &objects)
{
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue &object : objects)
        byId.insert(object[QLatin1String("id")].toString(), object.toObject());
    return byId;
}

// Accepts entries that are either objects with an id field or bare strings, so the same helper
// reads object arrays and removed lists whatever form their entries take.
QSet<QString> IdsOf(const QJsonArray &values)
{
    QSet<QString> ids;
    for (const QJsonValue &value : values)
        ids.insert(value.isObject() ? value[QLatin1String("id")].toString() : value.toString());
    return ids;
}

// What a page does with a delta: the fields set, the objects replaced,
// added and removed by id, then the players in the order of the rows and
// the matches in the order of their numbers.
QJsonObject Applied(QJsonObject json, const QJsonObject &delta)
{
    const QJsonObject set = delta[QLatin1String("set")].toObject();
    for (auto field = set.begin(); field != set.end(); ++field)
        json.insert(field.key(), field.value());
    // The version comes from the delta, so a correct replay also matches the next version's own
    // version field.
    json.insert(QStringLiteral("version"), delta[QLatin1String("version")]);
    for (const char *kind : {"players", "matches"}) {
        QHash<QString, QJsonObject> objects = ById(json[QLatin1String(kind)].toArray());
        // Builds the removed-list key by upper-casing the first letter of kind, e.g. "players"
        // gives "removedPlayers".
        const QString removed = QStringLiteral("removed") + QChar(kind[0]).toUpper() + QLatin1String(kind + 1);
        // Removals go before additions, so an id that is both removed and listed in the delta ends
        // up present.
        for (const QString &id : IdsOf(delta[removed].toArray()))
            objects.remove(id);
        for (const QJsonValue &object : delta[QLatin1String(kind)].toArray())
            objects.insert(object[QLatin1String("id")].toString(), object.toObject());
        // QHash values come in no fixed order, so the list must be sorted before comparing it with
        // the served JSON.
        QList<QJsonObject> list = objects.values();
        if (kind == QLatin1String("players")) {
            const QJsonArray rows = json[QLatin1String("rows")].toArray();
            // Sorts players by their id's position in rows, read after the set fields were
            // applied, so a delta that reorders rows reorders the players. An id missing from rows
            // gets index -1 and sorts first.
            std::sort(list.begin(), list.end(), [&rows](const QJsonObject &a, const QJsonObject &b) {
                return rows.toVariantList().indexOf(a[QLatin1String("id")].toVariant())
                       < rows.toVariantList().indexOf(b[QLatin1String("id")].toVariant());
            });
        } else {
            std::sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return a[QLatin1String("number")].toInt() < b[QLatin1String("number")].toInt();
            });
        }
        QJsonArray array;
        for (const QJsonObject &object : std::as_const(list))
            array.append(object);
        json.insert(QLatin1String(kind), array);
    }
    return json;
}

// The ids of the objects of `after` that `before` lacks or has otherwise.
QSet<QString> Changed(const QJsonArray &before, const QJsonArray &after)
{
    const QHash<QString, QJsonObject> earlier = ById(before);
    QSet<QString> changed;
    for (const QJsonValue &object : after) {
        const QString id = object[QLatin1String("id")].toString();
        // value() gives an empty object for an id that was not there before, so a new object
        // counts as changed.
        if (earlier.value(id) != object.toObject())
            changed.insert(id);
    }
    return changed;
}

QSet<QString> Gone(const QJsonArray &before, const QJsonArray &after)
{
    // For example, before {a, b, c} and after {a, c} gives {b}.
    return IdsOf(before).subtract(IdsOf(after));
}

} // namespace

// A version of what sharing serves, written from the document read for it
// and the version before.
class TestShareSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; init resets program state before each test function and each
    // data row.
    void initTestCase() { TestSupport::IsolateProgram(); }
    void init() { TestSupport::ResetProgram(); }

    void firstVersion()
    {
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        PlainNames names;
        // nullptr as the previous content: a first version, which has nothing to diff against.
        const auto snapshot = ShareSnapshot::Make(ShareContent::Of(window.Output(), names), Instance, 1, nullptr);
        const QJsonObject json = Parsed(snapshot->json);
        QCOMPARE(json["instance"].toString(), QString::fromLatin1(Instance));
        QCOMPARE(json["version"].toInt(), 1);
        // Compact: one line.
        QVERIFY(!snapshot->json.contains('\n'));
        // The etag is the instance and the version joined by a hyphen, wrapped in double quotes.
        QCOMPARE(snapshot->etag, QByteArray("\"5f0c2a9e81d4b377-1\""));
        QCOMPARE(Parsed(snapshot->hello),
                 QJsonObject({{"type", "hello"}, {"instance", QString::fromLatin1(Instance)}, {"version", 1}}));
        // With no previous content there is no delta.
        QVERIFY(snapshot->delta.isEmpty());
    }

    // A delta brings the JSON of the version before to this version's, and
    // holds no more than what changed.
    void deltaBringsThePreviousVersionToThis_data()
    {
        QTest::addColumn<int>("edit");
        // The top-level fields that change.
        QTest::addColumn<QStringList>("set");
        // edit selects a case of the switch below; set lists the top-level keys the delta must
        // set, compared in the order QJsonObject::keys returns them.
        QTest::newRow("set winner") << 0 << QStringList();
        QTest::newRow("set score") << 1 << QStringList();
        QTest::newRow("winner in the losers' bracket") << 2 << QStringList();
        QTest::newRow("add player") << 3 << QStringList{"rows"};
        QTest::newRow("delete player") << 4 << QStringList{"rows"};
        QTest::newRow("drag: swap players") << 5 << QStringList{"rows"};
        QTest::newRow("format") << 6 << QStringList{"format"};
        QTest::newRow("title: save as") << 7 << QStringList{"title"};
        QTest::newRow("edit player") << 8 << QStringList();
        QTest::newRow("undo") << 9 << QStringList();
        QTest::newRow("nothing") << 10 << QStringList();
    }
    void deltaBringsThePreviousVersionToThis()
    {
        QFETCH(int, edit);
        QFETCH(QStringList, set);
        MainWindow window;
        Controller &controller = *window.controller;
        // Six players, two of them named Ann, so two entries share one name.
        for (const char *name : {"Ann", "Bo", "Cy", "Ann", "Di", "Ed"})
            BracketFixture::AddPlayer(controller, QString::fromLatin1(name));
        controller.ArrangeBrackets(false);
        controller.SetFormat(TournamentFormat::DoubleElimination);
        // A winner is set before the before content is read, so that content already has a decided
        // match.
        controller.SetWinner(controller.matches.first(), 0);
        PlainNames names;
        const ShareContent before = ShareContent::Of(window.Output(), names);

        // Declared outside the switch, because jumping to a case past an initialized local is
        // ill-formed. It also keeps case 7's saved file until the test ends.
        QTemporaryDir folder;
        switch (edit) {
        case 0:
            controller.SetWinner(controller.matches.at(1), 1);
            break;
        case 1:
            controller.SetScore(controller.matches.at(1), 4, 2);
            break;
        case 2:
            controller.SetWinner(controller.matches.at(1), 1);
            controller.SetWinner(controller.Derived().Matches().first(), 0);
            break;
        case 3:
            BracketFixture::AddPlayer(controller, QStringLiteral("Fay"));
            break;
        case 4:
            controller.DeleteNode(controller.playerNodes.at(2));
            break;
        case 5: {
            // Dragging a match's second entry onto its first.
            MatchNode *match = controller.matches.first();
            QVERIFY(controller.MakeMatch(match->player1, match->player2));
            break;
        }
        case 6:
            controller.SetFormat(TournamentFormat::ThirdPlace);
            break;
        case 7:
            // The answer is queued before SaveFileAs so the save prompt takes this path; the row
            // expects the delta to set title.
            Prompt::PushAnswer(folder.filePath(QStringLiteral("Spring Cup.lmr")));
            QVERIFY(window.fileOpenUtility->SaveFileAs());
            break;
        case 8:
            // Registered before EditPlayer opens its modal dialog; it renames the player to Gus
            // and presses OK.
            BracketFixture::OnNextModal([](QWidget *dialog) {
                BracketFixture::Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Gus"));
                BracketFixture::Press(dialog, QDialogButtonBox::Ok);
            });
            controller.EditPlayer(controller.players.at(3));
            break;
        case 9:
            window.undoStack->undo();
            break;
        case 10:
            break;
        }
        const ShareContent after = ShareContent::Of(window.Output(), names);
        // Passing &before makes the second snapshot diff against the first, so its base must read
        // 7.
        const auto first = ShareSnapshot::Make(before, Instance, 7, nullptr);
        const auto second = ShareSnapshot::Make(after, Instance, 8, &before);
        const QJsonObject previous = Parsed(first->json);
        const QJsonObject next = Parsed(second->json);
        const QJsonObject delta = Parsed(second->delta);
        QCOMPARE(delta["type"].toString(), QStringLiteral("delta"));
        QCOMPARE(delta["instance"].toString(), QString::fromLatin1(Instance));
        QCOMPARE(delta["version"].toInt(), 8);
        QCOMPARE(delta["base"].toInt(), 7);
        // The keys must match exactly: a top-level field the edit did not change must not be set,
        // e.g. "set winner" expects none.
        QCOMPARE(delta["set"].toObject().keys(), set);
        QCOMPARE(Applied(previous, delta), next);

        // Checks the delta is minimal: its object lists hold exactly the new or altered ids, and
        // its removed lists hold exactly the vanished ones.
        for (const char *kind : {"players", "matches"}) {
            const QJsonArray was = previous[QLatin1String(kind)].toArray();
            const QJsonArray is = next[QLatin1String(kind)].toArray();
            QCOMPARE(IdsOf(delta[QLatin1String(kind)].toArray()), Changed(was, is));
            const QString removed = QStringLiteral("removed") + QChar(kind[0]).toUpper() + QLatin1String(kind + 1);
            QCOMPARE(IdsOf(delta[removed].toArray()), Gone(was, is));
        }
    }
};

QTEST_MAIN(TestShareSnapshot)
#include "tst_sharesnapshot.moc"
