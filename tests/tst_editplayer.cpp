/*
 * Tests the player dialog that the main window opens, both to add a player and, on a double-click
 * of a player item in the view, to edit one. A test first registers a callback for the next modal
 * dialog with OnNextModal and then makes the call that opens the dialog. Drive wraps that
 * callback. It takes the inputs of a Session, records into Shown what the dialog showed before
 * anything was typed, and closes the dialog. A logo is chosen by pushing an answer to Prompt
 * before clicking the logo button. init starts a fresh window for each test and cleanup ends it,
 * while images holds the logo files that the data functions write.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QTextDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/prompt.h"
#include "scene/item.h"
#include "scene/richtextitem.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "testsupport.h"

using namespace BracketFixture;

namespace {

// What the dialog showed when it opened.
struct Shown
{
    QString name;
    QString memo;
    bool hasIcon = false;
    // Set only when the session picks a logo, so it stays an invalid QSize otherwise; an icon with
    // no preview also reports an invalid size here.
    QSize iconSize;
    QWidget *parent = nullptr;
};

// One scripted session with the player dialog: optionally types a name and
// a memo, optionally picks a logo (through the scripted file chooser), then
// presses OK or Cancel.
struct Session
{
    std::optional<QString> name;
    std::optional<QString> memo;
    // Must be set for the logo button to be clicked at all.
    std::optional<QString> pickLogo;
    bool accept = true;
};

// The session is captured by value because the callback runs later, but shown is captured by
// reference, so the caller's Shown must outlive the call that opens the dialog.
void Drive(const Session &session, Shown &shown)
{
    OnNextModal([session, &shown](QWidget *widget) {
        auto *nameEdit = widget->findChild<QLineEdit *>("nameEdit");
        auto *memoEdit = widget->findChild<QPlainTextEdit *>("memoEdit");
        auto *logoButton = widget->findChild<QToolButton *>("logoButton");
        // The fields are read before any input is applied, so Shown holds the dialog's starting
        // state.
        shown.name = nameEdit->text();
        shown.memo = memoEdit->toPlainText();
        shown.hasIcon = !logoButton->icon().isNull();
        shown.parent = widget->parentWidget();
        if (session.name)
            nameEdit->setText(*session.name);
        if (session.memo)
            memoEdit->setPlainText(*session.memo);
        if (session.pickLogo) {
            // The answer is queued before the click so that the chooser opened by the click
            // receives it.
            Prompt::PushAnswer(*session.pickLogo);
            logoButton->click();
            // actualSize scales down into the button's icon size but never up, so a 400x200 image
            // in 140x140 gives 140x70, while 50x30 stays 50x30.
            shown.iconSize = logoButton->icon().actualSize(logoButton->iconSize());
        }
        Press(widget, session.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
}

} // namespace

class TestEditPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Run once; the data functions write into images, so it must be valid before any row is
        // built.
        TestSupport::IsolateProgram();
        QVERIFY(images.isValid());
    }

    void init()
    {
        TestSupport::ResetProgram();
        QVERIFY(window.Start());
    }

    void cleanup() { window.End(); }

    // Values are gathered inside the callback and compared only after DoAddPlayer returns. Cancel
    // is pressed, so no player is added.
    void form()
    {
        QVariantMap seen;
        OnNextModal([&seen](QWidget *dialog) {
            auto text = [dialog](const char *label) { return dialog->findChild<QLabel *>(label)->text(); };
            auto *logoButton = dialog->findChild<QToolButton *>("logoButton");
            seen["name"] = dialog->objectName();
            seen["title"] = dialog->windowTitle();
            seen["labels"] = QStringList({text("logoLabel"), text("nameLabel"), text("memoLabel")});
            seen["parent"] = QVariant::fromValue<QObject *>(dialog->parentWidget());
            seen["button"] = logoButton->minimumSize();
            seen["icon"] = logoButton->iconSize();
            seen["focus"] = dialog->focusWidget() == dialog->findChild<QLineEdit *>("nameEdit");
            int layouts = 0;
            for (const char *layout : {"verticalLayout", "verticalLayout_2", "verticalLayout_3", "horizontalLayout"})
                layouts += dialog->findChild<QLayout *>(layout) != nullptr;
            seen["layouts"] = layouts;
            Press(dialog, QDialogButtonBox::Cancel);
        });
        window->DoAddPlayer();
        QCOMPARE(seen["name"].toString(), QStringLiteral("EditPlayerDialog"));
        QCOMPARE(seen["title"].toString(), QStringLiteral("Player..."));
        QCOMPARE(seen["labels"].toStringList(), QStringList({"&Logo:", "&Name:", "&Memo:"}));
        QCOMPARE(seen["parent"].value<QObject *>(), window.get());
        // The 150x150 button leaves room around the 140x140 icon.
        QCOMPARE(seen["button"].toSize(), QSize(150, 150));
        QCOMPARE(seen["icon"].toSize(), QSize(140, 140));
        QVERIFY(seen["focus"].toBool());
        QCOMPARE(seen["layouts"].toInt(), 4);
    }

    // A tab character is never wanted in a memo: Tab moves on, as in the
    // other fields, and Shift+Tab comes back.
    void tabLeavesTheMemo()
    {
        QString memo;
        OnNextModal([&memo](QWidget *dialog) {
            // Whatever fails here, the dialog closes and the test goes on.
            const auto cancel = qScopeGuard([dialog] { Press(dialog, QDialogButtonBox::Cancel); });
            // The window system makes the dialog active some time after it
            // shows, later still on a busy machine: until then the keyboard
            // focus is elsewhere.
            QTRY_VERIFY(dialog->isActiveWindow());
            auto *memoEdit = dialog->findChild<QPlainTextEdit *>("memoEdit");
            memoEdit->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), memoEdit);
            // If Tab were typed into the memo, the text would become "a" followed by a tab rather
            // than "a".
            QTest::keyClicks(memoEdit, "a");
            QTest::keyClick(memoEdit, Qt::Key_Tab);
            // Focus must land on another widget that is still inside the dialog, not outside it.
            QTRY_VERIFY(QApplication::focusWidget() != memoEdit && dialog->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE(QApplication::focusWidget(), memoEdit);
            // The memo is read only after focus has come back, so the Shift+Tab did not type
            // anything either.
            memo = memoEdit->toPlainText();
        });
        window->DoAddPlayer();
        // A failure inside the dialog has been reported there.
        if (!QTest::currentTestFailed())
            QCOMPARE(memo, QStringLiteral("a"));
    }

    void addPlayer_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("logo");

        // An empty logo leaves pickLogo unset, so the chooser is never opened.
        QTest::newRow("every field empty") << true << QString() << QString() << QString();
        // The name and memo are compared unchanged below, so surrounding blanks and the line break
        // must survive.
        QTest::newRow("blanks and line breaks kept")
            << true << QStringLiteral("  Ann Lee ") << QStringLiteral("Club A\nSeed 3")
            << WriteImage(images, "ann.png", QSize(30, 30));
        QTest::newRow("cancelled") << false << QStringLiteral("Bob") << QString()
                                   << WriteImage(images, "bob.png", QSize(30, 30));
    }

    void addPlayer()
    {
        QFETCH(bool, accept);
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, logo);
        Controller &c = *window->controller;

        Shown shown;
        Session session;
        session.name = name;
        session.memo = memo;
        if (!logo.isEmpty())
            session.pickLogo = logo;
        session.accept = accept;
        Drive(session, shown);
        window->DoAddPlayer();

        // The add dialog always opens with empty fields and no icon.
        QCOMPARE(shown.name, QString());
        QCOMPARE(shown.memo, QString());
        QVERIFY(!shown.hasIcon);
        if (!accept) {
            // Cancelling adds no player and leaves the title without the " *" mark.
            QVERIFY(c.players.isEmpty());
            QVERIFY(!window->windowTitle().endsWith(QLatin1String(" *")));
            return;
        }
        QCOMPARE(c.players.size(), 1);
        const PlayerInfo &added = *c.players[0];
        QCOMPARE(added.name, name);
        QCOMPARE(added.memo, memo);
        QCOMPARE(added.logoFile, logo);
        // The first player added gets index 0.
        QCOMPARE(added.index, 0);
        QVERIFY(PlayerItem(c, c.playerNodes[0]));
        QVERIFY(window->windowTitle().endsWith(QLatin1String(" *")));
    }

    void logoChooser_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QSize>("preview");
        // The 400x200 image is fitted into 140x140 with its aspect kept, giving 140x70.
        QTest::newRow("large") << WriteImage(images, "large.png", QSize(400, 200)) << QSize(140, 70);
        QTest::newRow("small") << WriteImage(images, "tiny.png", QSize(50, 30)) << QSize(50, 30);
        // A path with no file behind it shows no preview.
        QTest::newRow("not an image") << images.filePath("missing.png") << QSize();
        QTest::newRow("huge") << QStringLiteral(LUMORA_TEST_DATA "/huge-logo.png") << QSize();
    }

    void logoChooser()
    {
        QFETCH(QString, picked);
        QFETCH(QSize, preview);
        Shown shown;
        Session session;
        session.pickLogo = picked;
        Drive(session, shown);
        window->DoAddPlayer();
        QCOMPARE(shown.iconSize, preview);
        // Exactly one open request, with the image filter, must reach the scripted chooser.
        QCOMPARE(Prompt::Log(), QStringList({"open: |Image Files (*.bmp *.png *.jpg)"}));
        // A file that shows no preview is still the chosen logo.
        QCOMPARE(window->controller->players.value(0)->logoFile, picked);
    }

    void cancelledChooserKeepsLogo()
    {
        Controller &c = *window->controller;
        const QString logo = WriteImage(images, "kept.png", QSize(20, 20));
        PlayerNode *leaf = AddPlayer(c, "Ann", QString(), logo);
        Shown shown;
        Session session;
        session.pickLogo = QString();
        Drive(session, shown);
        // A double-click on the player's item in the viewport opens the dialog for editing.
        QTest::mouseDClick(window->view->viewport(), Qt::LeftButton, {},
                           ViewportPoint(*window->view, PlayerItem(c, leaf)));
        QVERIFY(shown.hasIcon);
        QCOMPARE(leaf->info->logoFile, logo);
    }

    void edit_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("pickLogo");
        QTest::addColumn<bool>("onWinner");

        QTest::newRow("ok without changes") << true << QString() << false << false;
        QTest::newRow("renamed longer") << true << QStringLiteral("Annabel Marguerite Lee") << false << false;
        QTest::newRow("renamed shorter") << true << QStringLiteral("A") << false << false;
        QTest::newRow("new logo") << true << QString() << true << false;
        QTest::newRow("cancel after picking a logo") << false << QStringLiteral("Zed") << true << false;
        QTest::newRow("winner of a match") << true << QStringLiteral("Champion") << false << true;
    }

    void edit()
    {
        QFETCH(bool, accept);
        QFETCH(QString, newName);
        QFETCH(bool, pickLogo);
        QFETCH(bool, onWinner);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;

        // The logo file no longer exists: no preview, and OK writes the
        // same path back.
        const QString oldLogo = images.filePath("deleted.png");
        PlayerNode *ann = AddPlayer(c, "Ann Lee", "Club A\nSeed 3", oldLogo);
        PlayerNode *bob = AddPlayer(c, "Bob");
        MatchNode *match = c.MakeMatch(bob, ann);
        c.SetWinner(match, 0);
        // A copy is taken, so later changes to ann->info cannot alter the expected values.
        const PlayerInfo before = *ann->info;
        // The winner row double-clicks the result node, yet it must edit Ann's own info.
        PlayerNode *clicked = onWinner ? &match->result : ann;

        const QString newLogo = WriteImage(images, "new.png", QSize(64, 64));
        Shown shown;
        Session session;
        if (!newName.isEmpty())
            session.name = newName;
        if (pickLogo)
            session.pickLogo = newLogo;
        session.accept = accept;
        Drive(session, shown);
        // The spy is created after Drive and before the double-click, so it counts only signals
        // from this edit.
        QSignalSpy changed(&c, &Controller::valueChanged);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, ViewportPoint(view, PlayerItem(c, clicked)));

        QCOMPARE(shown.parent, window.get());
        QCOMPARE(shown.name, before.name);
        QCOMPARE(shown.memo, before.memo);
        // The old logo file does not exist, so no icon is shown.
        QVERIFY(!shown.hasIcon);
        if (!accept) {
            // Cancel emits nothing and keeps the name and logo, even after a logo was picked.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(ann->info->name, before.name);
            QCOMPARE(ann->info->logoFile, before.logoFile);
            return;
        }
        // An accepted edit emits valueChanged exactly once, with true as its argument.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toBool(), true);
        QVERIFY(!ann->info->redraw);
        const QString name = newName.isEmpty() ? before.name : newName;
        QCOMPARE(ann->info->name, name);
        // The session never sets the memo, so it must come back as it was.
        QCOMPARE(ann->info->memo, before.memo);
        QCOMPARE(ann->info->logoFile, pickLogo ? newLogo : oldLogo);
        QCOMPARE(ann->info->index, before.index);
        // Both the player's own item and the match result must show the new text.
        for (PlayerNode *node : {ann, &match->result}) {
            Player *item = PlayerItem(c, node);
            QCOMPARE(item->nameText->toPlainText().trimmed(), name);
            // A logo item exists only when the new, existing file was picked; the deleted old logo
            // gives none.
            QCOMPARE(item->logo != nullptr, pickLogo);
        }
        // The columns follow the widest item after the edit, and after its
        // undo and redo.
        const auto widest = [&c] {
            double width = 0;
            for (Item *item : c.items)
                width = qMax(width, item->ExtentRect(c.showRoundNumber).width());
            return width;
        };
        QCOMPARE(Layout::W, widest());
        // Undo and redo are checked only for rows that rename the player.
        if (newName.isEmpty())
            return;
        // Undo must restore the old name and shrink or grow the columns back to the widest item.
        window->undoStack->undo();
        QCOMPARE(ann->info->name, before.name);
        QCOMPARE(Layout::W, widest());
        window->undoStack->redo();
        QCOMPARE(ann->info->name, name);
        QCOMPARE(Layout::W, widest());
    }

private:
    // Temporary folder for the logo files written by the data functions.
    QTemporaryDir images;
    // Started in init and ended in cleanup; the main window is reached through -> and get().
    ShownWindow window;
};

QTEST_MAIN(TestEditPlayer)
#include "tst_editplayer.moc"
