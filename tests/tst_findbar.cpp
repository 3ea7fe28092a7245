/*
 * Checks the find bar against the fixture's real graphics view. Window spaces the named players
 * out with filler rows, so that finding a player must scroll the view. Typing into the bar's edit
 * selects the first player whose name contains the text, and the test then checks the player is in
 * sight and not covered by the bar. The status label reads "n of m", and Enter or F3 steps forward
 * and Shift steps back, wrapping around. Edits, undo and changes made while the bar is closed must
 * all be taken into account by the next search. Escape hides the bar and gives focus back to the
 * view.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "app/controller.h"
#include "bracketfixture.h"
#include "model/node.h"
#include "modelcheck.h"
#include "scene/findbar.h"
#include "scene/item.h"
#include "scene/view.h"
#include "testsupport.h"

namespace {

using Keys = QList<QKeyCombination>;

// Enter and F3 are expected to step forward through the matches, and the same keys with Shift to
// step back.
const QKeyCombination Enter = Qt::Key_Return;
const QKeyCombination ShiftEnter = Qt::ShiftModifier | Qt::Key_Return;
const QKeyCombination F3 = Qt::Key_F3;
const QKeyCombination ShiftF3 = Qt::ShiftModifier | Qt::Key_F3;

// Builds the non-ASCII names from UTF-8 literals.
QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A window with the fixture's real view and the find bar over it; the players are
// spread over more rows than the view shows, so that finding one scrolls.
struct Window
{
    // Each name is followed by 12 filler players named after the player count at the time they are
    // added. With four names, the fillers run P1–P12, P14–P25, P27–P38 and P40–P51, so "P51" is
    // the last row.
    explicit Window(const QStringList &names)
    {
        // Filler rows between the named players put each out of sight of the others.
        for (const QString &name : names) {
            fixture.Add(name);
            for (int i = 0; i < 12; ++i)
                fixture.Add(QStringLiteral("P%1").arg(fixture.controller->players.size()));
        }
        auto *layout = new QVBoxLayout(&host);
        layout->addWidget(fixture.view);
        // Over the drawing, as in the main window.
        bar = new FindBar(fixture.controller, fixture.view);
        host.resize(640, 480);
        // These object names must match those the bar gives its widgets, or the pointers come back
        // null.
        edit = bar->findChild<QLineEdit *>("findEdit");
        status = bar->findChild<QLabel *>("findStatus");
    }

    // Waits until the window is active, so that the focus checks are meaningful.
    bool Show()
    {
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host);
    }

    // The name of the one selected player, which the view shows; " in a
    // slot" after it when that is a derived match's slot.
    QString Shown() const
    {
        // Anything other than exactly one selected player is reported as a count, so "0 items
        // selected" means no match is selected.
        const QList<QGraphicsItem *> selected = fixture.scene->selectedItems();
        if (selected.size() != 1 || selected[0]->type() != Player::Type)
            return QStringLiteral("%1 items selected").arg(selected.size());
        const auto *player = static_cast<const Player *>(selected[0]);
        // The part of the scene the viewport shows. The player counts as in sight when the centre
        // of its box lies inside it.
        const QRectF visible = fixture.view->mapToScene(fixture.view->viewport()->rect()).boundingRect();
        if (!visible.contains(player->sceneBoundingRect().center()))
            return QStringLiteral("out of sight: ") + player->node->info->name;
        // The bar must not hide what it found, not even in the drawing's top row.
        const QRect onView = fixture.view->mapFromScene(player->sceneBoundingRect()).boundingRect().translated(
            fixture.view->viewport()->pos());
        if (bar->isVisible() && bar->geometry().intersects(onView))
            return QStringLiteral("under the bar: ") + player->node->info->name;
        // A player node with a source is a derived slot, not a row of the players list.
        return player->node->info->name + (player->node->source ? QStringLiteral(" in a slot") : QString());
    }

    // Types the text key by key; QTest::keyClicks knows only Latin-1 keys.
    void Type(const QString &text)
    {
        // Sends each character as text with no key code, so characters such as "伟" reach the edit.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    void Press(Keys keys)
    {
        for (QKeyCombination key : keys)
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }

    // Declared first, so the fixture takes its view out of the window before
    // the window goes.
    QWidget host;
    ModelCheck::Fixture fixture;
    // Owned by the view it was created on.
    FindBar *bar;
    QLineEdit *edit;
    QLabel *status;
};

} // namespace

class TestFindBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    void typingFindsTheFirstPlayerWhoseNameContainsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("status");
        // "ALI" matches "Alice Smith" and "Bob Alison" regardless of case, so the first of the two
        // is shown as 1 of 2.
        QTest::newRow("any case") << "ALI" << "Alice Smith" << "1 of 2";
        QTest::newRow("later row") << "ison" << "Bob Alison" << "1 of 1";
        // Matching runs on the name's text without its markup, and ignores case beyond ASCII: "zoË
        // a" finds "Zoë Ann".
        QTest::newRow("rich text as plain text") << Utf8("zoË a") << "<b>Zoë</b> Ann" << "1 of 1";
        QTest::newRow("Chinese") << Utf8("伟") << Utf8("张伟") << "1 of 1";
        QTest::newRow("markup is not text") << "<b>" << "0 items selected" << "No match";
        QTest::newRow("nobody") << "xyz" << "0 items selected" << "No match";
    }
    void typingFindsTheFirstPlayerWhoseNameContainsTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QFETCH(QString, status);
        Window window({"Alice Smith", "<b>Zoë</b> Ann", Utf8("张伟"), "Bob Alison"});
        QVERIFY(window.Show());
        // Taken before searching. The edit's background is expected to change only when nothing
        // matches.
        const QColor normal = window.edit->palette().color(QPalette::Base);
        window.bar->Open();
        QVERIFY(window.bar->isVisible());
        QVERIFY(window.edit->hasFocus());

        window.Type(text);

        QCOMPARE(window.Shown(), found);
        QCOMPARE(window.status->text(), status);
        QCOMPARE(window.edit->palette().color(QPalette::Base) != normal, status == "No match");
        // The search must leave the model consistent.
        MODELCHECK(*window.fixture.controller);
    }

    void nextAndPreviousGoRoundTheMatches_data()
    {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("status");
        // Typing "ann" selects "Ann 1", match 1 of 3. Three Enters go through "ann 2" and "ANNA 3"
        // and wrap back to "Ann 1", and Shift+Enter from the first wraps to the last.
        QTest::newRow("enter") << Keys{Enter} << "ann 2" << "2 of 3";
        QTest::newRow("enter past the last") << Keys{Enter, Enter, Enter} << "Ann 1" << "1 of 3";
        QTest::newRow("shift+enter before the first") << Keys{ShiftEnter} << "ANNA 3" << "3 of 3";
        QTest::newRow("F3") << Keys{F3, F3} << "ANNA 3" << "3 of 3";
        // F3 goes from "Ann 1" to "ann 2", then Shift+F3 twice goes back to "Ann 1" and wraps to
        // "ANNA 3".
        QTest::newRow("shift+F3") << Keys{F3, ShiftF3, ShiftF3} << "ANNA 3" << "3 of 3";
    }
    void nextAndPreviousGoRoundTheMatches()
    {
        QFETCH(Keys, keys);
        QFETCH(QString, found);
        QFETCH(QString, status);
        Window window({"Ann 1", "Bob", "ann 2", "ANNA 3"});
        QVERIFY(window.Show());
        window.bar->Open();
        QTest::keyClicks(window.edit, "ann");
        QCOMPARE(window.Shown(), QStringLiteral("Ann 1"));

        window.Press(keys);

        QCOMPARE(window.Shown(), found);
        QCOMPARE(window.status->text(), status);
    }

    // Players added and removed after typing are found, or no longer, by the
    // next step, which goes on from the player shown.
    void stepsFollowTheDocument()
    {
        Window window({"Ann", "Bob"});
        QVERIFY(window.Show());
        window.bar->Open();
        QTest::keyClicks(window.edit, "ann");
        QCOMPARE(window.status->text(), QStringLiteral("1 of 1"));

        // Joanna is added after the text was typed. The next step finds her and counts her among
        // the matches.
        window.fixture.Add("Joanna");
        window.Press({Enter});
        QCOMPARE(window.Shown(), QStringLiteral("Joanna"));
        QCOMPARE(window.status->text(), QStringLiteral("2 of 2"));

        // Deletes Ann's leaf, which comes first in entry order. Stepping back from Joanna then
        // wraps round to Joanna herself, the only match left.
        window.fixture.controller->DeleteNode(window.fixture.controller->playerNodes.first());
        window.Press({ShiftEnter});
        QCOMPARE(window.Shown(), QStringLiteral("Joanna"));
        QCOMPARE(window.status->text(), QStringLiteral("1 of 1"));
    }

    // Each search reuses what the last one worked out of the names it saw:
    // rows taken away, put back by undo, renamed or moved must not mislead
    // it, nor a change made while the bar was closed, after which the bar
    // opens on the results of a search of the document as it is.
    void searchesFollowEveryChangeOfTheDocument_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closed"); // the bar closed during the change
        QTest::newRow("delete") << "delete" << "an" << false;
        QTest::newRow("delete, undo") << "delete, undo" << "an" << false;
        QTest::newRow("rename") << "rename" << "an" << false;
        QTest::newRow("rename, undo") << "rename, undo" << "an" << false;
        QTest::newRow("rename into a match") << "rename into a match" << "an" << false;
        QTest::newRow("rename, delete, undo") << "rename, delete, undo" << "an" << false;
        QTest::newRow("add") << "add" << "an" << false;
        QTest::newRow("join, moving a match up") << "join" << "an" << false;
        QTest::newRow("arrange") << "arrange" << "an" << false;
        QTest::newRow("arrange, undo") << "arrange, undo" << "an" << false;
        QTest::newRow("delete, bar closed") << "delete" << "an" << true;
        QTest::newRow("add, bar closed") << "add" << "an" << true;
        QTest::newRow("delete the only match, bar closed") << "delete Bob" << "bob" << true;
        QTest::newRow("delete the last row, bar closed") << "delete the last row" << "p51" << true;
        // A loser who drops into the losers' bracket is found there too.
        QTest::newRow("a loser drops") << "a loser drops" << "an" << false;
        QTest::newRow("a loser drops, undo") << "a loser drops, undo" << "an" << false;
    }
    void searchesFollowEveryChangeOfTheDocument()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(bool, closed);
        Window window({"Ann", "Bob", "Joanna", "Hannah"});
        Controller &controller = *window.fixture.controller;
        QUndoStack history;
        // Records the controller's changes on history, so the undo step can take them back.
        const Controller::Recording recording(controller, history);
        QVERIFY(window.Show());
        window.bar->Open();
        QTest::keyClicks(window.edit, text);
        // Top row first: the players' rows, then the derived slots'.
        const auto matches = [&](const QString &typed) {
            QStringList names;
            for (const PlayerInfo *info : std::as_const(controller.players)) {
                if (info->name.contains(typed, Qt::CaseInsensitive))
                    names << info->name;
            }
            QList<const PlayerNode *> slotLeaves(controller.Derived().Slots().cbegin(),
                                                 controller.Derived().Slots().cend());
            std::sort(slotLeaves.begin(), slotLeaves.end(),
                      [](const PlayerNode *a, const PlayerNode *b) { return a->Row() < b->Row(); });
            for (const PlayerNode *slot : std::as_const(slotLeaves)) {
                if (slot->info && slot->info->name.contains(typed, Qt::CaseInsensitive))
                    names << slot->info->name + QStringLiteral(" in a slot");
            }
            return names;
        };
        QCOMPARE(window.status->text(), QStringLiteral("1 of %1").arg(matches(text).size()));

        // The named player must exist, because the result of the search is dereferenced without
        // checking.
        const auto record = [&](const QString &name) {
            return *std::find_if(controller.players.cbegin(), controller.players.cend(),
                                 [&](const PlayerInfo *info) { return info->name == name; });
        };
        // playerNodes is indexed in the same order as entryOrder.
        const auto leaf = [&](const QString &name) {
            return controller.playerNodes.at(controller.entryOrder.indexOf(record(name)));
        };
        const auto remove = [&](const QString &name) { controller.DeleteNode(leaf(name)); };
        const auto rename = [&](const QString &name, const QString &to) {
            // The answer for the player dialog is set up before EditPlayer opens it modally. It
            // types the new name and presses OK.
            BracketFixture::OnNextModal([to](QWidget *dialog) {
                BracketFixture::Child<QLineEdit>(dialog, "nameEdit")->setText(to);
                BracketFixture::Press(dialog, QDialogButtonBox::Ok);
            });
            controller.EditPlayer(record(name));
        };
        const auto undo = [&] { history.undo(); };
        const auto arrange = [&] { controller.ArrangeBrackets(false); };
        // Under double elimination the player's first match is decided
        // against them, their opponent's first if that is still open.
        const auto loses = [&](const QString &name) {
            controller.SetFormat(TournamentFormat::DoubleElimination);
            arrange();
            PlayerNode *player = leaf(name);
            MatchNode *match = player->parent;
            PlayerNode *opponent = match->player1 == player ? match->player2 : match->player1;
            // A side without a player is fed by another match, which is decided first so that the
            // player's match can be decided.
            if (!opponent->info)
                controller.SetWinner(opponent->match, 0);
            // The index chosen is the side opposite the player, so the player loses.
            controller.SetWinner(match, match->player1 == player ? 1 : 0);
            // The loser must now sit in a derived slot, where the search is expected to find them.
            const QList<PlayerNode *> &slotLeaves = controller.Derived().Slots();
            QVERIFY(std::any_of(slotLeaves.cbegin(), slotLeaves.cend(),
                                [&](const PlayerNode *slot) { return slot->info && slot->info->name == name; }));
        };
        const QHash<QString, QList<std::function<void()>>> steps{
            {"delete", {[&] { remove("Ann"); }}},
            {"delete, undo", {[&] { remove("Ann"); }, undo}},
            {"delete Bob", {[&] { remove("Bob"); }}},
            {"delete the last row", {[&] { remove(controller.players.last()->name); }}},
            {"rename", {[&] { rename("Ann", "Al"); }}},
            {"rename, undo", {[&] { rename("Ann", "Al"); }, undo}},
            {"rename into a match", {[&] { rename("Bob", "Bo Ann"); }}},
            {"rename, delete, undo", {[&] { rename("Ann", "Al"); }, [&] { remove("Al"); }, undo}},
            {"add", {[&] { window.fixture.Add("Annabel"); }}},
            // The dragged player's row goes to just above the target's.
            {"join", {[&] { QVERIFY(controller.MakeMatch(leaf("Ann"), leaf("Hannah"))); }}},
            {"arrange", {arrange}},
            {"arrange, undo", {arrange, undo}},
            {"a loser drops", {[&] { loses("Ann"); }}},
            {"a loser drops, undo", {[&] { loses("Ann"); }, undo}},
        };
        QVERIFY(steps.contains(change));
        // Each step is followed by a search, so the bar's reuse of earlier results is checked
        // after every change.
        for (const std::function<void()> &step : steps.value(change)) {
            // Escape hides the bar before the change and Open brings it back afterwards, so the
            // change happens while the bar is closed.
            if (closed)
                window.Press({Qt::Key_Escape});
            step();
            if (closed)
                window.bar->Open();
            // A search on the document as it is after this step.
            window.Press({Enter});
            const QStringList found = matches(text);
            const QString shown = window.Shown();
            if (found.isEmpty()) {
                QCOMPARE(shown, QStringLiteral("0 items selected"));
                QCOMPARE(window.status->text(), QStringLiteral("No match"));
            } else {
                // The player shown must be one of the expected matches, and the status gives its
                // position among them.
                QVERIFY2(found.contains(shown), qPrintable(shown));
                QCOMPARE(window.status->text(),
                         QStringLiteral("%1 of %2").arg(found.indexOf(shown) + 1).arg(found.size()));
            }
        }

        // Extending the text starts a new search, which is expected to show the first match of the
        // longer text.
        window.Type("n");

        const QStringList found = matches(window.edit->text());
        QCOMPARE(window.Shown(), found.isEmpty() ? QStringLiteral("0 items selected") : found.first());
        QCOMPARE(window.status->text(),
                 found.isEmpty() ? QStringLiteral("No match") : QStringLiteral("1 of %1").arg(found.size()));
    }

    void escapeClosesTheBarAndReturnsToTheView()
    {
        Window window({"Ann"});
        QVERIFY(window.Show());
        QVERIFY(window.bar->isHidden());
        window.bar->Open();
        QTest::keyClicks(window.edit, "an");

        window.Press({Qt::Key_Escape});

        QVERIFY(window.bar->isHidden());
        QCOMPARE(window.host.focusWidget(), window.fixture.view);
        QCOMPARE(window.Shown(), QStringLiteral("Ann"));

        // Reopening keeps the last text and selects it, so that the next keystrokes replace it.
        window.bar->Open();
        QVERIFY(window.bar->isVisible());
        QCOMPARE(window.edit->selectedText(), QStringLiteral("an"));
    }
};

QTEST_MAIN(TestFindBar)
#include "tst_findbar.moc"
