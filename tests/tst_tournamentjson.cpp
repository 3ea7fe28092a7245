/*
 * Tests the tournament JSON that sharing writes. It checks that player and match ids hold across
 * edits and come back after undo, that match statuses follow a double-elimination run through its
 * grand final, and that each manual's example has the same structure as what a live share session
 * serves. The helpers build the JSON from the window's output and pull out ids and statuses. Shape
 * records the types and keys found at each path, so two documents can be compared by structure and
 * not by value. Each test builds its own MainWindow and drives its Controller.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUndoStack>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "net/plainname.h"
#include "net/sharecontent.h"
#include "net/sharesession.h"
#include "net/sharesnapshot.h"
#include "output/documentoutput.h"
#include "servedjson.h"
#include "testsupport.h"

namespace {

// The JSON of the window's document, as sharing writes it.
QJsonObject JsonOf(MainWindow &window)
{
    PlainNames names;
    // The parsed bytes come from the snapshot's json field. If they do not parse as a JSON object,
    // object() yields an empty object, so later lookups find nothing.
    const auto snapshot = ShareSnapshot::Make(ShareContent::Of(window.Output(), names), "0123456789abcdef", 1, nullptr);
    return QJsonDocument::fromJson(snapshot->json).object();
}

// Keeps the array's order, so two lists compare equal only when the same ids appear in the same
// sequence. An element without an "id" contributes an empty string.
QStringList Ids(const QJsonArray &objects)
{
    QStringList ids;
    for (const QJsonValue &object : objects)
        ids << object[QLatin1String("id")].toString();
    return ids;
}

// Each match's status by its id.
QHash<QString, QString> Statuses(MainWindow &window)
{
    QHash<QString, QString> statuses;
    // QHash::insert replaces an earlier entry, so if two matches shared an id, only the later
    // one's status would remain.
    for (const QJsonValue &match : JsonOf(window)[QLatin1String("matches")].toArray())
        statuses.insert(match[QLatin1String("id")].toString(), match[QLatin1String("status")].toString());
    return statuses;
}

// What a JSON value is, as the manual's readers must expect it.
QString TypeOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    // Undefined falls out of the switch to the final return, so every enum value maps to some
    // name.
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// The shape of JSON documents: for every path (array elements share their
// array's path), the types its values have, the keys its objects have, and
// the keys that every one of its objects has.
struct Shape
{
    QHash<QString, QSet<QString>> types;
    QHash<QString, QSet<QString>> keys;
    QHash<QString, QSet<QString>> everywhere;

    // Each call adds to what earlier calls recorded, so one Shape can gather several documents.
    // For example, adding [{"a":1},{"a":2,"b":null}] gives types "$"={array} and "$[]"={object}.
    // It also gives keys "$[]"={a,b}, everywhere "$[]"={a}, "$[].a"={number} and "$[].b"={null}.
    void Add(const QJsonValue &value, const QString &path = QStringLiteral("$"))
    {
        types[path].insert(TypeOf(value));
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                Add(element, path + QStringLiteral("[]"));
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const QStringList objectKeys = object.keys();
            const QSet<QString> set(objectKeys.cbegin(), objectKeys.cend());
            keys[path].unite(set);
            // The first object seen at a path seeds the set. Each later object narrows it in place
            // through intersect, so only keys present on all of them survive.
            everywhere[path] = everywhere.contains(path) ? everywhere[path].intersect(set) : set;
            for (const QString &key : objectKeys)
                Add(object.value(key), path + QLatin1Char('.') + key);
        }
    }
};

// The example in the manual's section on the JSON: its one <pre> that holds
// an "instance".
QJsonObject ManualExample(const QString &manual)
{
    const QString html = QString::fromUtf8(TestSupport::ReadAll(QStringLiteral(LUMORA_TEST_DATA "/../../docs/") + manual));
    // The match is non-greedy and lets dot cross newlines, so each <pre> block is captured
    // separately even when it spans lines.
    static const QRegularExpression pre(QStringLiteral("<pre>(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto match = pre.globalMatch(html); match.hasNext();) {
        // The captured HTML is wrapped back in <pre> before conversion so its line breaks and
        // spacing are kept. Entities such as &quot; become plain characters, so the text can be
        // parsed as JSON.
        const QString text = QTextDocumentFragment::fromHtml(QStringLiteral("<pre>") + match.next().captured(1)
                                                             + QStringLiteral("</pre>"))
                                 .toPlainText();
        // Only the first block that contains the quoted key "instance" is used. A block that fails
        // to parse gives an empty object, as does finding no such block.
        if (text.contains(QLatin1String("\"instance\"")))
            return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    return {};
}

} // namespace

// The document as /api/tournament.json gives it: players and matches named by
// ids that stay while they exist, and each match's status.
class TestTournamentJson : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once for the whole class. init runs before every test function and every
    // data row, so each case starts from reset program state.
    void initTestCase() { TestSupport::IsolateProgram(); }
    void init() { TestSupport::ResetProgram(); }

    void idsStayWhileTheirPlayersAndMatchesDo_data()
    {
        QTest::addColumn<int>("edit");
        // Whether every player and match is still there after the edit.
        QTest::addColumn<bool>("same");
        // The edit column selects a branch of the switch in the test. Rows 0 to 2 keep every
        // player and match, so their ids are also compared after the edit.
        QTest::newRow("set winner") << 0 << true;
        QTest::newRow("set score") << 1 << true;
        QTest::newRow("edit player") << 2 << true;
        QTest::newRow("format") << 3 << false;
        QTest::newRow("delete") << 4 << false;
        QTest::newRow("clear brackets") << 5 << false;
    }
    void idsStayWhileTheirPlayersAndMatchesDo()
    {
        QFETCH(int, edit);
        QFETCH(bool, same);
        MainWindow window;
        Controller &controller = *window.controller;
        for (const char *name : {"Ann", "Ann", "Bo", "Cy", "Di"})
            BracketFixture::AddPlayer(controller, QString::fromLatin1(name));
        controller.ArrangeBrackets(false);
        // A winner is set before the first snapshot so that the winner and winnerId checks below
        // run on at least one match.
        controller.SetWinner(controller.matches.first(), 1);
        const QJsonObject before = JsonOf(window);

        // Two players of one name are two players; every id names one
        // player or match, and entries and winners name them by it.
        const QJsonArray players = before["players"].toArray();
        QCOMPARE(players.size(), 5);
        const QStringList playerIds = Ids(players);
        QCOMPARE(QSet<QString>(playerIds.cbegin(), playerIds.cend()).size(), 5);
        QStringList names;
        for (const QJsonValue &player : players)
            names << player["name"].toString();
        QCOMPARE(names.count(QStringLiteral("Ann")), 2);
        // "rows" must list the player ids in exactly the order of the players array. Both sides
        // are turned into QVariantList so they can be compared.
        QCOMPARE(before["rows"].toArray().toVariantList(), QVariant(playerIds).toList());
        QHash<QString, QString> nameOf;
        for (const QJsonValue &player : players)
            nameOf.insert(player["id"].toString(), player["name"].toString());
        const QJsonArray matches = before["matches"].toArray();
        const QStringList matchIds = Ids(matches);
        QCOMPARE(QSet<QString>(matchIds.cbegin(), matchIds.cend()).size(), matches.size());
        for (const QJsonValue &match : matches) {
            for (const QJsonValue &entry : match["entries"].toArray()) {
                // An entry's name must be the name of the player its playerId names. When the
                // playerId names no player, the name must be null.
                QCOMPARE(entry["player"], nameOf.contains(entry["playerId"].toString())
                                              ? QJsonValue(nameOf.value(entry["playerId"].toString()))
                                              : QJsonValue(QJsonValue::Null));
                const QJsonValue from = entry["from"];
                // When an entry records where it came from, the match named by from.matchId must
                // carry the number that from.match repeats.
                if (!from.isUndefined())
                    QCOMPARE(matches.at(matchIds.indexOf(from["matchId"].toString()))["number"], from["match"]);
            }
            if (!match["winner"].isNull())
                QCOMPARE(match["winner"].toString(), nameOf.value(match["winnerId"].toString()));
        }

        // A match whose players are known and that has no winner yet.
        const auto ready = std::find_if(controller.matches.cbegin(), controller.matches.cend(), [](const MatchNode *match) {
            return match->player1->info && match->player2->info && !match->result.info;
        });
        // Every edit branch needs such a match: case 0 and case 1 act on it, and it shows the
        // bracket still has an open match to change.
        QVERIFY(ready != controller.matches.cend());
        switch (edit) {
        case 0:
            controller.SetWinner(*ready, 0);
            break;
        case 1:
            controller.SetScore(*ready, 2, 3);
            break;
        case 2:
            // The handler is registered before EditPlayer because the dialog appears during that
            // call. It types the new name and confirms with Ok.
            BracketFixture::OnNextModal([](QWidget *dialog) {
                BracketFixture::Child<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Eve"));
                BracketFixture::Press(dialog, QDialogButtonBox::Ok);
            });
            controller.EditPlayer(controller.players.at(2));
            break;
        case 3:
            controller.SetFormat(TournamentFormat::DoubleElimination);
            break;
        case 4:
            controller.DeleteNode(controller.playerNodes.at(1));
            break;
        case 5:
            controller.ClearBrackets();
            break;
        }
        const QJsonObject after = JsonOf(window);
        // Each edit must change the JSON; otherwise the undo comparison below would pass without
        // proving anything.
        QVERIFY(after != before);
        if (same) {
            QCOMPARE(Ids(after["players"].toArray()), playerIds);
            QCOMPARE(Ids(after["matches"].toArray()), matchIds);
        }
        // Undo brings back the same players and matches under the same ids.
        window.undoStack->undo();
        // One undo must restore the whole document, including ids, so each edit must form a single
        // undo step.
        QCOMPARE(JsonOf(window), before);
    }

    void statusesFollowTheDoubleElimination()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        for (const char *name : {"Ann", "Bo", "Cy", "Di"})
            BracketFixture::AddPlayer(controller, QString::fromLatin1(name));
        controller.ArrangeBrackets(false);
        controller.SetFormat(TournamentFormat::DoubleElimination);
        MatchNode *first = controller.matches.at(0);
        MatchNode *second = controller.matches.at(1);
        MatchNode *final = controller.matches.at(2);
        const auto idOf = [](const MatchNode *match) {
            // Builds the id that the JSON gives a winners'-bracket match from the serials of the
            // first and last leaves under its result. For example, serials 1 and 2 give "w1-2".
            return QStringLiteral("w%1-%2").arg(match->result.FirstLeaf()->info->serial).arg(match->result.LastLeaf()->info->serial);
        };
        const QList<MatchNode *> &derived = controller.Derived().Matches();
        // The four derived matches are those the JSON names l1, l2, gf1 and gf2. The updates below
        // show that derived.at(0), at(1) and at(2) settle l1, l2 and gf1.
        QCOMPARE(derived.size(), 4);
        const QString ready = QStringLiteral("ready");
        const QString waiting = QStringLiteral("waiting");
        const QString done = QStringLiteral("done");
        QHash<QString, QString> expected{{idOf(first), ready},       {idOf(second), ready}, {idOf(final), waiting},
                                         {QStringLiteral("l1"), waiting}, {QStringLiteral("l2"), waiting},
                                         {QStringLiteral("gf1"), waiting}, {QStringLiteral("gf2"), waiting}};
        QCOMPARE(Statuses(window), expected);

        controller.SetWinner(first, 0);
        // A score alone is enough here: the expectations mark this match done just as SetWinner
        // does for the first one.
        controller.SetScore(second, 1, 3);
        expected[idOf(first)] = done;
        expected[idOf(second)] = done;
        expected[idOf(final)] = ready;
        // With both first-round results in, l1 becomes ready alongside the winners' final. l2
        // still waits.
        expected[QStringLiteral("l1")] = ready;
        QCOMPARE(Statuses(window), expected);

        controller.SetWinner(final, 0);
        controller.SetWinner(derived.at(0), 0);
        controller.SetWinner(derived.at(1), 1);
        expected[idOf(final)] = done;
        expected[QStringLiteral("l1")] = done;
        expected[QStringLiteral("l2")] = done;
        expected[QStringLiteral("gf1")] = ready;
        QCOMPARE(Statuses(window), expected);

        // The winners' champion wins the grand final: the second match is
        // not needed, until the losers' champion wins the first instead.
        controller.SetWinner(derived.at(2), 0);
        expected[QStringLiteral("gf1")] = done;
        expected[QStringLiteral("gf2")] = QStringLiteral("not-needed");
        QCOMPARE(Statuses(window), expected);
        // Changing gf1's winner to the losers' champion turns gf2 from not-needed into ready.
        controller.SetWinner(derived.at(2), 1);
        expected[QStringLiteral("gf2")] = ready;
        QCOMPARE(Statuses(window), expected);

        const QJsonArray matches = JsonOf(window)["matches"].toArray();
        const QJsonObject decider = matches.at(Ids(matches).indexOf(QStringLiteral("gf2"))).toObject();
        QCOMPARE(decider["bracket"].toString(), QStringLiteral("grand-final"));
        // The second entry of gf2 is fed by gf1's winner, so its playerId must equal gf1's
        // winnerId.
        const QJsonObject fed = decider["entries"].toArray().at(1).toObject();
        QCOMPARE(fed["from"]["matchId"].toString(), QStringLiteral("gf1"));
        QCOMPARE(fed["from"]["outcome"].toString(), QStringLiteral("winner"));
        QCOMPARE(fed["playerId"], matches.at(Ids(matches).indexOf(QStringLiteral("gf1")))["winnerId"]);
    }

    // The example of each manual has the keys and the kinds of values that
    // the server writes, and shows every key it writes.
    void manualsShowTheServedJson_data()
    {
        QTest::addColumn<QString>("manual");
        QTest::newRow("English") << "manual_eng.html";
        QTest::newRow("Chinese") << "manual_chs.html";
    }
    void manualsShowTheServedJson()
    {
        QFETCH(QString, manual);
        MainWindow window;
        Controller &controller = *window.controller;
        // The first player's name carries markup and only that player is given a club. "Li Wei" is
        // a two-word name. The served JSON therefore has these cases for the example to match.
        BracketFixture::AddPlayer(controller, QStringLiteral("<b>Ann</b> Berg"), QStringLiteral("North Club"));
        for (const char *name : {"Li Wei", "Bo", "Cy"})
            BracketFixture::AddPlayer(controller, QString::fromLatin1(name));
        controller.ArrangeBrackets(false);
        controller.SetFormat(TournamentFormat::DoubleElimination);
        controller.SetScore(controller.matches.at(0), 3, 1);
        controller.SetWinner(controller.matches.at(1), 0);
        controller.SetWinner(controller.matches.at(2), 0);
        // One player out, with a place.
        controller.SetWinner(controller.Derived().Matches().at(0), 0);
        // The session reads the window's output through the lambda. ServedJson then fetches the
        // JSON over the loopback port that Start opened.
        ShareSession session([&window] { return window.Output(); });
        QString error;
        // If Start fails, the test stops and reports the error text that Start wrote.
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        Shape served;
        served.Add(ServedJson(session.Port()));

        const QJsonObject example = ManualExample(manual);
        QVERIFY(!example.isEmpty());
        Shape shown;
        shown.Add(example);
        QStringList paths = shown.types.keys();
        // The keys of a QHash come in no fixed order. Sorting makes the paths checked, and the
        // first one reported on failure, the same on every run.
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            // The words are the page's own: the example shows some of them.
            if (path.startsWith(QLatin1String("$.words."))) {
                QVERIFY2(served.types.contains(path), qPrintable(path));
                continue;
            }
            // Each type the example shows at a path must be one the server writes there. For
            // example, null is accepted where the server writes both string and null, but a number
            // where it writes only strings fails.
            QVERIFY2(served.types.value(path).contains(shown.types.value(path)), qPrintable(path));
            if (path == QLatin1String("$.words"))
                continue;
            // Keys must match exactly in both directions, so the example can neither invent a key
            // nor leave out one that the server writes under a path the example shows.
            QCOMPARE(shown.keys.value(path), served.keys.value(path));
            // Every key that the server writes on all objects at a path must also appear on all of
            // the example's objects there. The example may not show such a key as occasional.
            QVERIFY2(shown.everywhere.value(path).contains(served.everywhere.value(path)), qPrintable(path));
        }
    }
};

QTEST_MAIN(TestTournamentJson)
#include "tst_tournamentjson.moc"
