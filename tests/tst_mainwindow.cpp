/*
 * Tests the main window of the bracket program. `init` builds a new `MainWindow` over reset
 * program state and a new temporary folder for each test. The tests check the layout, actions,
 * menus and toolbars, and how New, Open, Save, undo, language, options and Help behave. No dialog
 * is ever shown: `Prompt::PushAnswer` queues the answers that later questions take, and
 * `Prompt::Log` records each question as text for the tests to compare. `BracketFixture` captures
 * the next popup menu or modal dialog. The nested helpers put manuals beside the executable and
 * put a scripted opener on `PATH`, and their destructors undo both.
 */
#include <QtTest>

#include <QActionGroup>
#include <QDockWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/prompt.h"
#include "files/recentdocuments.h"
#include "model/options.h"
#include "model/settingsstore.h"
#include "model/tournamentformat.h"
#include "scene/item.h"
#include "scene/view.h"
#include "scene/zoomindicator.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

namespace {

// The title of a fresh, unsaved document. An edit adds " *" at its end, and saving under a path
// puts the path where "Untitled" is.
const QString Untitled = QStringLiteral("Match Lumora - 0.02 - Untitled");
const QString Filter = QStringLiteral("Lumora File (*.lmr)");

// The text that `Prompt::Log` holds for the save-changes question. `name` is the file name as the
// title shows it, so "Untitled" for a document never saved.
QString Question(const QString &name)
{
    return QStringLiteral("question: File %1 has been modified.\nDo you want to save it?").arg(name);
}

// A menu's or toolbar's entries, with separators as null.
QList<QAction *> Entries(const QWidget *widget)
{
    // Separators stay in the list as null, so a whole-list `QCOMPARE` checks where each separator
    // sits as well as the order of the entries.
    QList<QAction *> entries;
    for (QAction *action : widget->actions())
        entries << (action->isSeparator() ? nullptr : action);
    return entries;
}

} // namespace

// Each slot runs between `init` and `cleanup`, so every test starts from a new window and a new
// folder. Tests that need a second window reset `window` themselves.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test.
    void initTestCase() { TestSupport::IsolateProgram(); }

    void init()
    {
        // The reset happens before the window is built, so the window reads reset state. For
        // example, `showRoundNumberIsRemembered` expects no stored value at its start, and several
        // tests expect an empty `Prompt::Log`.
        TestSupport::ResetProgram();
        // A new folder for each test, so a `cup.lmr` saved by one test is never found by the next.
        folder.reset(new QTemporaryDir);
        window.reset(new MainWindow);
    }

    void cleanup()
    {
        // The window is destroyed before the locale is restored, because `startupLanguage` sets
        // the default locale before it builds its window.
        window.reset();
        QLocale::setDefault(QLocale::system());
    }

    // A new window shows an unmodified Untitled document, has asked nothing, and has set the
    // program-wide `theController` to its own controller and created `theOptions`.
    void firstDocument()
    {
        QCOMPARE(window->windowTitle(), Untitled);
        QCOMPARE(window->fileOpenUtility->FileName(), QStringLiteral("Untitled"));
        QVERIFY(!window->fileOpenUtility->modified);
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(theController, window->controller);
        QVERIFY(theOptions);
        QVERIFY(!window->windowIcon().isNull());
    }

    void windowLayout()
    {
        QCOMPARE(window->centralWidget(), window->tabWidget);
        QCOMPARE(window->tabWidget->tabPosition(), QTabWidget::South);
        // The three pages in tab order, each paired by index with its tab text in the loop below.
        QCOMPARE(window->tabWidget->count(), 3);
        const QList<QWidget *> pages{window->view, window->orderArea, window->resultArea};
        const QStringList texts{"Brackets", "Orders", "Results"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(window->tabWidget->widget(i), pages[i]);
            QCOMPARE(window->tabWidget->tabText(i), texts[i]);
        }
        QCOMPARE(window->view->scene(), window->scene);
        QCOMPARE(window->orderArea->widget(), window->orderTable);
        QCOMPARE(window->resultArea->widget(), window->resultTable);
        // Both table pages fill their background with white instead of the window colour.
        for (QScrollArea *area : {window->orderArea, window->resultArea}) {
            QVERIFY(area->autoFillBackground());
            QCOMPARE(area->palette().color(QPalette::Window), QColor(Qt::white));
        }
        // The Add Player button lives inside the drawing's scene through a proxy widget, not in a
        // layout.
        QCOMPARE(window->addPlayerProxy->widget(), window->addPlayerButton);
        QCOMPARE(window->addPlayerProxy->scene(), window->scene);
        QCOMPARE(window->addPlayerButton->text(), QStringLiteral("Add Player..."));
        QVERIFY(!window->addPlayerButton->icon().isNull());
        // The status bar shows the zoom of the drawing.
        QCOMPARE(window->statusBar()->findChild<ZoomIndicator *>(), window->zoomIndicator);
        // The window has no dock widgets.
        QVERIFY(!window->findChild<QDockWidget *>());
    }

    void actions_data()
    {
        // `member` is a key of `Actions()`. `keys` is the exact, ordered shortcut list. `icon`
        // says whether a non-null icon is expected.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("icon");
        // Standard keys come from the platform, so these rows expect whatever bindings the running
        // platform reports.
        const auto standard = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
        // One portable key sequence parsed from text, the same on every platform.
        const auto fixed = [](const char *key) { return QList<QKeySequence>{QKeySequence(QString::fromLatin1(key))}; };
        QTest::newRow("new") << "newAction" << "&New" << standard(QKeySequence::New) << false << true;
        QTest::newRow("open") << "openAction" << "&Open..." << standard(QKeySequence::Open) << false << true;
        QTest::newRow("save") << "saveAction" << "&Save" << standard(QKeySequence::Save) << false << true;
        // Some platforms have no standard Save As binding and return an empty list. In that case
        // the row expects Ctrl+Shift+S.
        const QList<QKeySequence> saveAsKeys = standard(QKeySequence::SaveAs);
        QTest::newRow("save as") << "saveAsAction" << "Save &As..."
                                 << (saveAsKeys.isEmpty() ? fixed("Ctrl+Shift+S") : saveAsKeys) << false << true;
        QTest::newRow("export") << "exportAction" << "&Export..." << fixed("Ctrl+E") << false << true;
        QTest::newRow("print") << "printAction" << "&Print..." << standard(QKeySequence::Print) << false << true;
        QTest::newRow("exit") << "exitAction" << "E&xit" << fixed("Ctrl+X") << false << true;
        QTest::newRow("undo") << "undoAction" << "&Undo" << standard(QKeySequence::Undo) << false << true;
        // Two keys, compared as an ordered list, so Ctrl+Shift+Z must come before Ctrl+Y.
        QTest::newRow("redo") << "redoAction" << "&Redo"
                              << QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")} << false
                              << true;
        // Ctrl++ and Ctrl+= both zoom in, so the key works with or without Shift on keyboards
        // where + shares a key with =.
        QTest::newRow("zoom in") << "zoomInAction" << "Zoom &In"
                                 << QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")} << false
                                 << false;
        QTest::newRow("zoom out") << "zoomOutAction" << "Zoom &Out" << fixed("Ctrl+-") << false << false;
        QTest::newRow("actual size") << "actualSizeAction" << "Actual &Size" << fixed("Ctrl+0") << false << false;
        // An empty list: Fit to Window has no shortcut at all.
        QTest::newRow("fit to window") << "fitToWindowAction" << "&Fit to Window" << QList<QKeySequence>() << false
                                       << false;
        QTest::newRow("find player") << "findPlayerAction" << "Find &Player..." << fixed("Ctrl+F") << false << false;
        QTest::newRow("add player") << "addPlayerAction" << "Add &Player..." << fixed("Ctrl+Shift+P") << false
                                    << true;
        QTest::newRow("batch add") << "batchAddPlayersAction" << "&Batch Add Players..." << fixed("Ctrl+B")
                                   << false << true;
        QTest::newRow("import") << "importPlayersAction" << "&Import Players..." << fixed("Ctrl+I") << false
                                << true;
        QTest::newRow("auto arrange") << "autoArrangeAction" << "&Auto Arrange" << fixed("Ctrl+Shift+N") << false
                                      << true;
        QTest::newRow("random arrange") << "randomArrangeAction" << "Ran&dom Arrange" << fixed("Ctrl+R") << false
                                        << true;
        QTest::newRow("clear") << "clearBracketsAction" << "&Clear Brackets" << fixed("Ctrl+C") << false << true;
        // The only action here that is both checkable and has an icon and a shortcut.
        QTest::newRow("round number") << "showRoundNumberAction" << "Show Round &Number" << fixed("Ctrl+D")
                                      << true << true;
        // The format and language rows are checkable, with no key and no icon. Their groups are
        // checked in `formatGroup` and `languageGroup`.
        QTest::newRow("single elimination") << "singleEliminationAction" << "&Single Elimination"
                                            << QList<QKeySequence>() << true << false;
        QTest::newRow("third place") << "thirdPlaceAction" << "&Third-Place Match" << QList<QKeySequence>() << true
                                     << false;
        QTest::newRow("double elimination") << "doubleEliminationAction" << "&Double Elimination"
                                            << QList<QKeySequence>() << true << false;
        QTest::newRow("options") << "optionsAction" << "&Options..." << fixed("Ctrl+T") << false << true;
        QTest::newRow("english") << "englishAction" << "&English" << QList<QKeySequence>() << true << false;
        QTest::newRow("chinese") << "chineseAction" << "&Chinese" << QList<QKeySequence>() << true << false;
        QTest::newRow("help") << "helpAction" << "&Help" << fixed("F1") << false << true;
        QTest::newRow("about") << "aboutAction" << "&About Lumora" << fixed("Ctrl+A") << false << true;
    }

    // One data row at a time: looks up the action by its member name and checks every column
    // against it.
    void actions()
    {
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(bool, checkable);
        QFETCH(bool, icon);
        const QHash<QString, QAction *> byName = Actions();
        QAction *action = byName.value(member);
        QVERIFY(action);
        // The window is the action's parent, so the action is destroyed together with the window.
        QCOMPARE(action->parent(), window.get());
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcuts(), keys);
        QCOMPARE(action->isCheckable(), checkable);
        // `icon` is true exactly when the action's icon is not null.
        QCOMPARE(!action->icon().isNull(), icon);
    }

    // Covers every `QAction` child of the window, not only the rows of `actions_data`, so a
    // shortcut clash with any other action also fails.
    void noTwoActionsShareAKey()
    {
        // Maps each shortcut to the text of the first action that had it. A second owner fails the
        // test with a message that names both actions.
        QHash<QKeySequence, QString> owners;
        for (QAction *action : window->findChildren<QAction *>()) {
            for (const QKeySequence &key : action->shortcuts()) {
                QVERIFY2(!owners.contains(key), qPrintable(key.toString() + " of " + action->text()
                                                           + " is taken by " + owners.value(key)));
                owners.insert(key, action->text());
            }
        }
        // The fifteen fixed keys at least, whatever the platform's standard keys are.
        QVERIFY(owners.size() >= 15);
    }

    // Exclusive, so checking one language unchecks the other. The group lists English, then
    // Chinese.
    void languageGroup()
    {
        QVERIFY(window->languageGroup->isExclusive());
        QCOMPARE(window->languageGroup->actions(),
                 QList<QAction *>({window->englishAction, window->chineseAction}));
        QVERIFY(window->englishAction->isChecked());
    }

    // Exactly one of the three formats is checked at a time, and a new window starts on single
    // elimination.
    void formatGroup()
    {
        QVERIFY(window->formatGroup->isExclusive());
        QCOMPARE(window->formatGroup->actions(),
                 QList<QAction *>({window->singleEliminationAction, window->thirdPlaceAction,
                                   window->doubleEliminationAction}));
        QVERIFY(window->singleEliminationAction->isChecked());
    }

    // Compares whole lists, so an entry that is added, dropped or moved, or a separator that
    // moves, fails here.
    void menus()
    {
        MainWindow &w = *window;
        QCOMPARE(w.menuBar()->actions(),
                 QList<QAction *>({w.fileMenu->menuAction(), w.editMenu->menuAction(), w.viewMenu->menuAction(),
                                   w.settingMenu->menuAction(), w.helpMenu->menuAction()}));
        QCOMPARE(w.fileMenu->title(), QStringLiteral("&File"));
        QCOMPARE(w.editMenu->title(), QStringLiteral("&Edit"));
        QCOMPARE(w.viewMenu->title(), QStringLiteral("&View"));
        QCOMPARE(w.settingMenu->title(), QStringLiteral("&Setting"));
        QCOMPARE(w.languageMenu->title(), QStringLiteral("&Language"));
        QCOMPARE(w.helpMenu->title(), QStringLiteral("&Help"));
        // The recent-documents submenu is the fifth entry of the File menu, before the first
        // separator.
        QCOMPARE(Entries(w.fileMenu), QList<QAction *>({w.newAction, w.openAction, w.saveAction, w.saveAsAction,
                                                        w.recentDocuments->Menu()->menuAction(), nullptr,
                                                        w.exportAction, w.shareAction, nullptr, w.printAction, nullptr,
                                                        w.exitAction}));
        QCOMPARE(Entries(w.editMenu),
                 QList<QAction *>({w.undoAction, w.redoAction, nullptr, w.addPlayerAction, w.batchAddPlayersAction, w.importPlayersAction,
                                   w.autoArrangeAction, w.randomArrangeAction, w.clearBracketsAction,
                                   w.showRoundNumberAction, nullptr, w.formatMenu->menuAction()}));
        QCOMPARE(w.formatMenu->title(), QStringLiteral("&Format"));
        // The Format submenu holds exactly the group's actions, in group order, with no
        // separators.
        QCOMPARE(Entries(w.formatMenu), w.formatGroup->actions());
        QCOMPARE(Entries(w.viewMenu), QList<QAction *>({w.zoomInAction, w.zoomOutAction, w.actualSizeAction,
                                                        w.fitToWindowAction, nullptr, w.findPlayerAction, nullptr,
                                                        w.fullScreenAction}));
        QCOMPARE(Entries(w.settingMenu), QList<QAction *>({w.optionsAction, w.languageMenu->menuAction()}));
        QCOMPARE(Entries(w.languageMenu), QList<QAction *>({w.englishAction, w.chineseAction}));
        QCOMPARE(Entries(w.helpMenu), QList<QAction *>({w.helpAction, nullptr, w.aboutAction}));
        // The context menu is owned by the window, not by any one page, and it shares actions and
        // the Format submenu with the Edit menu.
        QCOMPARE(w.contextMenu->parent(), &w);
        QCOMPARE(Entries(w.contextMenu),
                 QList<QAction *>({w.addPlayerAction, w.batchAddPlayersAction, w.importPlayersAction, nullptr,
                                   w.autoArrangeAction, w.randomArrangeAction, w.clearBracketsAction,
                                   w.showRoundNumberAction, nullptr, w.formatMenu->menuAction(), nullptr,
                                   w.optionsAction}));
    }

    void toolBars()
    {
        MainWindow &w = *window;
        // The window has exactly these two toolbars, found in this order.
        QCOMPARE(w.findChildren<QToolBar *>(), QList<QToolBar *>({w.fileToolBar, w.editToolBar}));
        QCOMPARE(w.fileToolBar->windowTitle(), QStringLiteral("File"));
        QCOMPARE(w.editToolBar->windowTitle(), QStringLiteral("Edit"));
        QCOMPARE(Entries(w.fileToolBar), QList<QAction *>({w.newAction, w.openAction, w.saveAction, w.exportAction}));
        QCOMPARE(Entries(w.editToolBar),
                 QList<QAction *>({w.undoAction, w.redoAction, nullptr, w.addPlayerAction, w.batchAddPlayersAction, w.importPlayersAction,
                                   w.autoArrangeAction, w.randomArrangeAction, w.clearBracketsAction,
                                   w.showRoundNumberAction}));
        for (QToolBar *bar : {w.fileToolBar, w.editToolBar}) {
            QCOMPARE(w.toolBarArea(bar), Qt::TopToolBarArea);
            QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        }
        // The window is made wide enough for both bars to fit on one row. The check below then
        // needs the Edit bar to start to the right of where the File bar ends.
        w.resize(1400, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.fileToolBar->geometry().right() < w.editToolBar->geometry().left());
    }

    // Four places that do not handle a right-click themselves. A right-click on each must bring up
    // the window's own context menu.
    void contextMenuOnUnhandledRightClick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("window") << "window";
        QTest::newRow("empty part of the drawing") << "view";
        QTest::newRow("order table") << "orders";
        QTest::newRow("toolbar") << "toolbar";
    }

    void contextMenuOnUnhandledRightClick()
    {
        QFETCH(QString, target);
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *widget = window.get();
        // The event goes to the viewport, not the view, because the viewport is the widget under
        // the mouse in a graphics view.
        if (target == "view")
            widget = window->view->viewport();
        else if (target == "orders")
            widget = window->orderTable;
        else if (target == "toolbar")
            widget = window->fileToolBar;
        // The order table lies on the second tab, so it is made current first and the table is
        // shown with its real height.
        if (target == "orders")
            window->tabWidget->setCurrentWidget(window->orderArea);

        QWidget *shown = nullptr;
        // Records which menu would pop up instead of running it. The test checks only which menu
        // was shown.
        BracketFixture::OnNextPopupMenu([&shown](QMenu *menu) {
            shown = menu;
            return nullptr;
        });
        // A point 5 pixels in from the left and 5 up from the bottom of the target. The event is
        // sent directly, with the matching global position.
        const QPoint local(5, widget->height() - 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
        QApplication::sendEvent(widget, &event);
        QCOMPARE(shown, window->contextMenu);
    }

    // Adding a player is a document edit, so the title gains " *" and the document is marked
    // modified.
    void editMarksTitle()
    {
        BracketFixture::AddPlayer(*window->controller, QStringLiteral("Ann"));
        QCOMPARE(window->windowTitle(), Untitled + " *");
        QVERIFY(window->fileOpenUtility->modified);
    }

    // Undo and Redo name the step they would take, in the window's language
    // at the time they are shown, and are enabled only when there is one.
    void undoAndRedoFollowTheHistory_data()
    {
        // `chineseBefore` switches to Chinese before the step, and `chineseAfter` switches after
        // it. `undo`/`redo` are the texts with no step, `undoStep`/`redoStep` the texts that name
        // a step, and `undoWord`/`redoWord` the short toolbar words.
        QTest::addColumn<bool>("chineseBefore");
        QTest::addColumn<bool>("chineseAfter");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");
        QTest::addColumn<QString>("undoStep");
        QTest::addColumn<QString>("redoStep");
        QTest::addColumn<QString>("undoWord");
        QTest::addColumn<QString>("redoWord");
        QTest::newRow("English") << false << false << "&Undo" << "&Redo" << "&Undo Add Player" << "&Redo Add Player"
                                 << "Undo" << "Redo";
        const QStringList chinese{QString::fromUtf8("撤销(&U)"), QString::fromUtf8("重做(&R)"),
                                  QString::fromUtf8("撤销 添加选手(&U)"), QString::fromUtf8("重做 添加选手(&R)"),
                                  QString::fromUtf8("撤销"), QString::fromUtf8("重做")};
        QTest::newRow("Chinese") << true << true << chinese[0] << chinese[1] << chinese[2] << chinese[3]
                                 << chinese[4] << chinese[5];
        // The switch comes after the step already has its English name, yet the expected texts are
        // the Chinese ones, so the texts must be made again when the language changes.
        QTest::newRow("switched to Chinese after the step") << false << true << chinese[0] << chinese[1]
                                                            << chinese[2] << chinese[3] << chinese[4] << chinese[5];
    }
    void undoAndRedoFollowTheHistory()
    {
        QFETCH(bool, chineseBefore);
        QFETCH(bool, chineseAfter);
        QFETCH(QString, undo);
        QFETCH(QString, redo);
        QFETCH(QString, undoStep);
        QFETCH(QString, redoStep);
        QFETCH(QString, undoWord);
        QFETCH(QString, redoWord);
        MainWindow &w = *window;
        if (chineseBefore)
            w.chineseAction->trigger();
        QVERIFY(!w.undoAction->isEnabled());
        QVERIFY(!w.redoAction->isEnabled());

        // One added player makes one undo step, named Add Player.
        AddPlayers({"Ann"});
        if (chineseAfter && !chineseBefore)
            w.chineseAction->trigger();
        QVERIFY(w.undoAction->isEnabled());
        QCOMPARE(w.undoAction->text(), undoStep);
        QVERIFY(!w.redoAction->isEnabled());
        QCOMPARE(w.redoAction->text(), redo);

        // Undoing removes the only player, so `entryOrder` is empty and Undo goes back to its
        // plain text.
        w.undoAction->trigger();
        QVERIFY(w.controller->entryOrder.isEmpty());
        QVERIFY(!w.undoAction->isEnabled());
        QCOMPARE(w.undoAction->text(), undo);
        QVERIFY(w.redoAction->isEnabled());
        QCOMPARE(w.redoAction->text(), redoStep);
        // The toolbar's words stay short whatever the step.
        QCOMPARE(w.undoAction->iconText(), undoWord);
        QCOMPARE(w.redoAction->iconText(), redoWord);

        w.redoAction->trigger();
        QCOMPARE(w.controller->entryOrder.size(), 1);
        QCOMPARE(w.undoAction->text(), undoStep);

        // A new document starts with nothing to undo.
        Prompt::PushAnswer(int(QMessageBox::No));
        w.newAction->trigger();
        QVERIFY(!w.undoAction->isEnabled());
        QCOMPARE(w.undoAction->text(), undo);
    }

    // Show Round Number is a setting, not a document edit. It is stored in `SettingsStore` and
    // leaves the title and the modified flag alone.
    void showRoundNumberIsRemembered()
    {
        // A null `QVariant` means nothing has been stored yet. `ResetProgram` in `init` gives each
        // test an empty store.
        QCOMPARE(SettingsStore().value("show_round_number"), QVariant());
        QVERIFY(!window->showRoundNumberAction->isChecked());
        window->showRoundNumberAction->trigger();
        QCOMPARE(SettingsStore().value("show_round_number").toBool(), true);
        QVERIFY(window->controller->showRoundNumber);
        QCOMPARE(window->windowTitle(), Untitled);
        QVERIFY(!window->fileOpenUtility->modified);

        // The first window is destroyed before the second is built. The new window reads the
        // stored true and checks the action and the controller.
        window.reset();
        window.reset(new MainWindow);
        QVERIFY(window->showRoundNumberAction->isChecked());
        QVERIFY(window->controller->showRoundNumber);

        window->showRoundNumberAction->trigger();
        QCOMPARE(SettingsStore().value("show_round_number").toBool(), false);
        QVERIFY(!window->controller->showRoundNumber);
        QCOMPARE(window->windowTitle(), Untitled);
    }

    // Accepting Options redraws the bracket but leaves the document clean. Closing the dialog
    // changes nothing.
    void optionsAcceptedRebuildsWithoutMarking()
    {
        // Two players and a match between them give a match item whose position depends on the
        // spacing option.
        AddPlayers({"Ann", "Bob"});
        window->controller->MakeMatch(window->controller->playerNodes[0], window->controller->playerNodes[1]);
        // Saving makes the document clean, so any later mark of modification would come from
        // Options.
        SaveAs(folder->filePath("cup.lmr"));
        const QList<Item *> items = window->controller->items;
        const QPointF matchBefore = MatchItem()->pos();

        // Runs against the Options dialog once it opens modally. It sets the horizontal spacing
        // field to 200 and accepts through the dialog's `accept` slot, as the OK button would.
        BracketFixture::OnNextModal([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("editXSpace")->setText("200");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        window->optionsAction->trigger();
        QCOMPARE(theOptions->xSpace, 200);
        // The new spacing has moved the match item, yet the global `rebuildAll` flag is left
        // cleared.
        QVERIFY(MatchItem()->pos() != matchBefore);
        QVERIFY(!rebuildAll);
        QVERIFY(!window->fileOpenUtility->modified);
        QVERIFY(!window->windowTitle().endsWith(" *"));

        // Closing without accepting keeps `xSpace` at 200 from the first round and leaves the
        // document clean.
        BracketFixture::OnNextModal([](QWidget *dialog) { dialog->close(); });
        window->optionsAction->trigger();
        QCOMPARE(theOptions->xSpace, 200);
        QVERIFY(!window->fileOpenUtility->modified);
    }

    // The checked format is the document's, whichever way it came: the
    // menu, undo, redo, New or Open; in either language.
    void formatChoiceFollowsTheDocument()
    {
        MainWindow &w = *window;
        // The currently checked format action, or null if there is none.
        const auto checked = [&w] { return w.formatGroup->checkedAction(); };
        w.thirdPlaceAction->trigger();
        QCOMPARE(w.controller->Format(), TournamentFormat::ThirdPlace);
        QCOMPARE(w.windowTitle(), Untitled + " *");
        QCOMPARE(w.undoAction->text(), QStringLiteral("&Undo Change Format"));
        // Choosing the format that is already checked adds no undo step, so the count stays 1.
        // Double elimination then adds a second step.
        w.thirdPlaceAction->trigger();
        QCOMPARE(w.undoStack->count(), 1);
        w.doubleEliminationAction->trigger();
        QCOMPARE(w.undoStack->count(), 2);

        w.undoAction->trigger();
        QCOMPARE(checked(), w.thirdPlaceAction);
        // Two undos return to the format the document started with. The undo stack is back at its
        // clean point, so the title loses " *".
        w.undoAction->trigger();
        QCOMPARE(checked(), w.singleEliminationAction);
        QCOMPARE(w.windowTitle(), Untitled);
        w.redoAction->trigger();
        QCOMPARE(checked(), w.thirdPlaceAction);
        QCOMPARE(w.controller->Format(), TournamentFormat::ThirdPlace);

        const QString path = folder->filePath("cup.lmr");
        SaveAs(path);
        // `SaveAs` left the document clean, so New asks nothing and resets the format to single
        // elimination.
        w.newAction->trigger();
        QCOMPARE(checked(), w.singleEliminationAction);
        QCOMPARE(w.controller->Format(), TournamentFormat::SingleElimination);
        // Opening restores the saved third-place format and starts with nothing to undo.
        QVERIFY(w.fileOpenUtility->OpenFile(path));
        QCOMPARE(checked(), w.thirdPlaceAction);
        QVERIFY(!w.undoAction->isEnabled());

        // The Chinese texts of the Format menu and its actions, while the checked action stays the
        // document's format.
        w.chineseAction->trigger();
        QCOMPARE(w.formatMenu->title(), QString::fromUtf8("赛制(&F)"));
        QCOMPARE(w.singleEliminationAction->text(), QString::fromUtf8("单败淘汰(&S)"));
        QCOMPARE(w.thirdPlaceAction->text(), QString::fromUtf8("季军赛(&T)"));
        QCOMPARE(w.doubleEliminationAction->text(), QString::fromUtf8("双败淘汰(&D)"));
        QCOMPARE(checked(), w.thirdPlaceAction);
    }

    // An edit that clears derived results says how many in the status bar.
    void clearedDerivedResultsAreReported()
    {
        MainWindow &w = *window;
        Controller &c = *w.controller;
        // Four players, so the double-elimination bracket has derived matches whose players come
        // from the results of earlier matches.
        for (int i = 1; i <= 4; ++i) {
            PlayerInfo info;
            info.name = QStringLiteral("P%1").arg(i);
            c.AddPlayer(info);
        }
        w.doubleEliminationAction->trigger();
        c.ArrangeBrackets(false);
        // The first two matches get winner 0. The first derived match is then scored 2 to 1, and
        // no message is shown at that point.
        for (MatchNode *match : c.matches.mid(0, 2))
            c.SetWinner(match, 0);
        c.SetScore(c.Derived().Matches().constFirst(), 2, 1);
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        // Changing the first match's winner to 1 changes who meets in the derived match. Its one
        // stored score is cleared and counted in the message.
        c.SetWinner(c.matches.constFirst(), 1);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("1 result(s) of derived matches cleared: the players no longer meet there."));
    }

    void newWithoutChangesAsksNothing()
    {
        // Starts on the Results tab. New on a clean document asks nothing and switches back to the
        // Brackets tab.
        window->tabWidget->setCurrentIndex(2);
        window->newAction->trigger();
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(window->windowTitle(), Untitled);
        QCOMPARE(window->tabWidget->currentWidget(), window->view);
    }

    void newReplacesTheDrawing()
    {
        AddPlayers({"Ann", "Bob", "Cid"});
        window->tabWidget->setCurrentWidget(window->resultArea);
        // `QPointer` becomes null when its object is deleted, so these show whether New threw away
        // the old scene and view.
        const QPointer<QGraphicsScene> oldScene = window->scene;
        const QPointer<MyGraphicsView> oldView = window->view;
        // No discards the three players without saving.
        Prompt::PushAnswer(int(QMessageBox::No));
        window->newAction->trigger();
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled")}));
        QCOMPARE(window->windowTitle(), Untitled);
        QVERIFY(window->controller->players.isEmpty());
        QVERIFY(window->resultTable->rows.isEmpty());

        QVERIFY(!oldView);
        QVERIFY(!oldScene);
        QCOMPARE(window->centralWidget(), window->tabWidget);
        QCOMPARE(window->tabWidget->count(), 3);
        QCOMPARE(window->tabWidget->currentWidget(), window->view);
        QCOMPARE(window->tabWidget->widget(1), window->orderArea);
        QCOMPARE(window->tabWidget->widget(2), window->resultArea);
        QCOMPARE(window->tabWidget->tabText(0), QStringLiteral("Brackets"));
        // The controller, scene, view and Add Player proxy are wired together again after New, and
        // the button is back in the new scene.
        QCOMPARE(window->controller->scene, window->scene);
        QCOMPARE(window->controller->view, window->view);
        QCOMPARE(window->controller->addPlayerProxy, window->addPlayerProxy);
        QCOMPARE(window->addPlayerProxy->scene(), window->scene);
        QCOMPARE(window->addPlayerProxy->widget(), window->addPlayerButton);
        QVERIFY(window->addPlayerProxy->isVisible());
        QCOMPARE(window->addPlayerButton->text(), QStringLiteral("Add Player..."));
    }

    void newWithChangesOnNeverSavedDocument()
    {
        AddPlayers({"Ann"});
        // Yes asks for a file name. The empty answer that follows cancels the save dialog, and
        // that also cancels New, so the player and the " *" remain.
        Prompt::PushAnswer(int(QMessageBox::Yes));
        Prompt::PushAnswer(QString());
        window->newAction->trigger();
        // The save dialog's log entry is "save: <start folder>|<filter>". The start folder is
        // empty because the document has never been saved.
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled"), "save: |" + Filter}));
        QCOMPARE(window->controller->players.size(), 1);
        QVERIFY(window->fileOpenUtility->modified);
        QCOMPARE(window->windowTitle(), Untitled + " *");
    }

    void saveAsThenOpenShowsThePath()
    {
        AddPlayers({"Ann", "Bob"});
        const QString path = folder->filePath("cup.lmr");
        SaveAs(path);
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);
        QVERIFY(QFile::exists(path));

        // After an edit, Save writes to the known path without asking, and the title drops " *".
        AddPlayers({"Cid"});
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path + " *");
        window->saveAction->trigger();
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);

        // The path answers the open dialog. The document is clean, so no question comes before the
        // dialog. The reopened file shows all three players.
        Prompt::PushAnswer(path);
        window->openAction->trigger();
        QCOMPARE(Prompt::Log().last(), "open: |" + Filter);
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);
        QVERIFY(!window->fileOpenUtility->modified);
        QCOMPARE(window->controller->players.size(), 3);
        QCOMPARE(window->tabWidget->currentWidget(), window->view);
    }

    // Once the document has a path, Save As starts in the folder of that path, here the test's
    // temporary folder.
    void saveAsStartsInTheDocumentsFolder()
    {
        const QString path = folder->filePath("cup.lmr");
        SaveAs(path);
        Prompt::PushAnswer(QString());
        window->saveAsAction->trigger();
        QCOMPARE(Prompt::Log().last(), "save: " + folder->path() + "|" + Filter);
    }

    // The saved file is deleted, so Save asks for a name again, with an empty start folder. The
    // empty answer leaves the old path and " *" in the title.
    void saveOfDeletedFileAsksForAName()
    {
        const QString path = folder->filePath("cup.lmr");
        SaveAs(path);
        AddPlayers({"Ann"});
        QVERIFY(QFile::remove(path));
        Prompt::PushAnswer(QString());
        window->saveAction->trigger();
        QCOMPARE(Prompt::Log().last(), "save: |" + Filter);
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path + " *");
    }

    // Saving into a folder that does not exist fails. The document keeps its player, its title and
    // its modified mark.
    void failedSaveKeepsTheDocument()
    {
        AddPlayers({"Ann"});
        const QString path = folder->filePath("missing folder/cup.lmr");
        Prompt::PushAnswer(path);
        window->saveAsAction->trigger();
        // The error has four lines: a heading, an empty line, the native path, and a reason that
        // is not empty.
        const QStringList message = Prompt::Log().last().split('\n');
        QCOMPARE(message.size(), 4);
        QCOMPARE(message.mid(0, 3),
                 QStringList({"critical: Error when save file.", "", QDir::toNativeSeparators(path)}));
        QVERIFY(!message.last().isEmpty());
        QCOMPARE(window->windowTitle(), Untitled + " *");
        QCOMPARE(window->controller->players.size(), 1);
    }

    // Whatever was read of a file that cannot be opened is dropped without
    // a question: the new document is clean, and the message names the
    // file and the reason.
    void failedOpenStartsCleanUntitled_data()
    {
        // `content` is null when no file should be written. A non-null but empty array still
        // writes a zero-byte file. `reason` need only be contained in the message's last line.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // none: no file is written
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.lmr" << QByteArray() << "No such file or directory";
        // "." gives the temporary folder itself, and "/dev/zero" is absolute, so `QDir::filePath`
        // keeps it as it is.
        QTest::newRow("folder") << "." << QByteArray() << "directory";
        QTest::newRow("device") << "/dev/zero" << QByteArray() << "not a pipe or a device";
        QTest::newRow("empty file") << "empty.lmr" << QByteArray("") << "line 1";
        QTest::newRow("cut after a player")
            << "cut.lmr"
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<match name=\"\">\n"
                          "    <player name=\"Ann\" memo=\"\" logo=\"\"/>\n    <play")
            << "line 4";
    }

    void failedOpenStartsCleanUntitled()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // The saved document is clean, so opening asks nothing before it fails, and the only log
        // entry is the error.
        AddPlayers({"Bob"});
        SaveAs(folder->filePath("cup.lmr"));
        const QString path = QDir(folder->path()).filePath(name);
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // After the failure, the window holds a clean Untitled document with no players, not the
        // document it had before.
        QVERIFY(!window->fileOpenUtility->OpenFile(path));
        QCOMPARE(Prompt::Log().size(), 1);
        const QStringList message = Prompt::Log().first().split('\n');
        QCOMPARE(message.size(), 4);
        QCOMPARE(message.mid(0, 3),
                 QStringList({"critical: Error when open file.", "", QDir::toNativeSeparators(path)}));
        QVERIFY2(message.last().contains(reason), qPrintable(message.last()));
        QCOMPARE(window->windowTitle(), Untitled);
        QVERIFY(!window->fileOpenUtility->modified);
        QVERIFY(window->controller->players.isEmpty());

        // The document is clean, so New adds no question and the log still holds only the error.
        window->newAction->trigger();
        QCOMPARE(Prompt::Log().size(), 1);
    }

    // A document read with stored results left out opens, and says what
    // it left out.
    void openWithPartsLeftOutWarns()
    {
        // The file holds one player and a stored result for a derived match at index 0, which the
        // bracket does not have.
        const QString path = folder->filePath("cup.lmr");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<match format=\"third-place\"><player name=\"Ann\"/>\n"
                   "<derived><result index=\"0\" winner=\"0\"/></derived></match>");
        file.close();

        QVERIFY(window->fileOpenUtility->OpenFile(path));
        // The warning names the native path, the part left out, and the line number and reason for
        // that part. Opening still succeeds with the path in the title.
        QCOMPARE(Prompt::Log(), QStringList({"warning: The file was opened with parts left out.\n\n"
                                             + QDir::toNativeSeparators(path)
                                             + "\nResults of derived matches that do not fit the bracket were "
                                               "left out:\nline 2: no derived match has index 0"}));
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);
        QCOMPARE(window->controller->players.size(), 1);
    }

    void saveAsAddsTheExtension()
    {
        AddPlayers({"Ann"});
        const QString path = folder->filePath("cup.lmr");
        // The name is given without an extension. The saved file gets ".lmr", and no file without
        // the extension is written.
        Prompt::PushAnswer(folder->filePath("cup"));
        window->saveAsAction->trigger();
        QCOMPARE(Prompt::Log(), QStringList({"save: |" + Filter}));
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(folder->filePath("cup")));

        AddPlayers({"Bob"});
        // The next Save goes straight to `cup.lmr` without asking, so the log stays at one entry.
        // Reopening then shows both players.
        window->saveAction->trigger();
        QCOMPARE(Prompt::Log().size(), 1);
        QVERIFY(window->fileOpenUtility->OpenFile(path));
        QCOMPARE(window->controller->players.size(), 2);
    }

    void openAsksAfterChoosingTheFile()
    {
        AddPlayers({"Ann"});
        // Answers are taken in order: the file name first, then Cancel for the save-changes
        // question that follows it.
        Prompt::PushAnswer(folder->filePath("other.lmr"));
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        window->openAction->trigger();
        // The file is chosen before the question is asked. Cancel keeps the modified document.
        QCOMPARE(Prompt::Log(), QStringList({"open: |" + Filter, Question("Untitled")}));
        QCOMPARE(window->controller->players.size(), 1);
        QCOMPARE(window->windowTitle(), Untitled + " *");
    }

    void closingAsksAboutChanges()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AddPlayers({"Ann"});

        Prompt::PushAnswer(int(QMessageBox::Cancel));
        // `close()` returns false when Cancel is chosen, and the window stays visible. Exit then
        // asks the same question again.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        window->exitAction->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled"), Question("Untitled")}));

        // No discards the changes, and Exit closes the window.
        Prompt::PushAnswer(int(QMessageBox::No));
        window->exitAction->trigger();
        QVERIFY(!window->isVisible());
    }

    void startupLanguage_data()
    {
        // `stored` is the value written to "language" before the window starts, and an invalid
        // value means nothing is written. `locale` is the default locale at startup, and `chinese`
        // is the language expected.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QLocale::Language>("locale");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("empty store, Chinese system") << QVariant() << QLocale::Chinese << true;
        QTest::newRow("empty store, other system") << QVariant() << QLocale::German << false;
        QTest::newRow("0 follows the system") << QVariant(0) << QLocale::Chinese << true;
        // 31 and 25 are the values `switchingLanguage` shows being stored for English and Chinese.
        // 0 and an empty store follow the locale. 58 gives English even on a Chinese system.
        QTest::newRow("English chosen on a Chinese system") << QVariant(31) << QLocale::Chinese << false;
        QTest::newRow("Chinese chosen on another system") << QVariant(25) << QLocale::English << true;
        QTest::newRow("unknown code") << QVariant(58) << QLocale::Chinese << false;
    }

    void startupLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QLocale::Language, locale);
        QFETCH(bool, chinese);
        // The old window is destroyed first, so the window built below is the one that reads the
        // stored value and the default locale.
        window.reset();
        if (stored.isValid())
            SettingsStore().setValue("language", stored);
        QLocale::setDefault(QLocale(locale));
        window.reset(new MainWindow);
        QCOMPARE(window->chineseAction->isChecked(), chinese);
        QCOMPARE(window->englishAction->isChecked(), !chinese);
        // Startup leaves the store as it was, so an empty store stays empty.
        QCOMPARE(SettingsStore().value("language"), stored);
        // The program's translation decides which manual Help opens. Qt's own dialog texts, such
        // as Cancel, are translated only in Chinese.
        QCOMPARE(QCoreApplication::translate("MainWindow", "HelpFile"),
                 chinese ? QStringLiteral("manual_chs.pdf") : QStringLiteral("manual_eng.pdf"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel") != "Cancel", chinese);
    }

    void switchingLanguage()
    {
        AddPlayers({"Ann"});
        window->chineseAction->trigger();
        QVERIFY(window->chineseAction->isChecked());
        // Choosing Chinese stores 25 and reloads the translations.
        QCOMPARE(SettingsStore().value("language").toInt(), 25);
        QCOMPARE(QCoreApplication::translate("MainWindow", "HelpFile"), QStringLiteral("manual_chs.pdf"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != "Cancel");
        QCOMPARE(window->saveAction->text(), QCoreApplication::translate("MainWindow", "&Save..."));
        QCOMPARE(window->fileToolBar->toolTip(), QCoreApplication::translate("MainWindow", "File"));
        // The Chinese title is built from the translated format and the translated "Untitled", and
        // the modified mark stays on.
        QCOMPARE(window->windowTitle(), QCoreApplication::translate("MainWindow", "Match Lumora - %1").arg("0.02")
                                            + " - " + QCoreApplication::translate("FileOpenUtility", "Untitled")
                                            + " *");
        QVERIFY(!window->windowTitle().contains("Untitled"));

        window->englishAction->trigger();
        // Back in English, the stored value is 31, and menus, tabs, toolbars and the title go back
        // to their English texts.
        QCOMPARE(SettingsStore().value("language").toInt(), 31);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(window->saveAction->text(), QStringLiteral("&Save..."));
        QCOMPARE(window->newAction->text(), QStringLiteral("&New"));
        QCOMPARE(window->tabWidget->tabText(2), QStringLiteral("Results"));
        QCOMPARE(window->fileMenu->title(), QStringLiteral("&File"));
        QCOMPARE(window->fileToolBar->toolTip(), QStringLiteral("File"));
        QCOMPARE(window->editToolBar->toolTip(), QStringLiteral("Edit"));
        QCOMPARE(window->fileToolBar->windowTitle(), QStringLiteral("File"));
        QCOMPARE(window->windowTitle(), Untitled + " *");
    }

    void choosingTheActiveLanguageAgain()
    {
        // Choosing the language that is already active still writes 31 and sets the action texts
        // again, but leaves the document clean.
        window->englishAction->trigger();
        QCOMPARE(SettingsStore().value("language").toInt(), 31);
        QCOMPARE(window->saveAction->text(), QStringLiteral("&Save..."));
        QCOMPARE(window->windowTitle(), Untitled);
    }

    // Help hands the manual of the active language to the desktop's opener.
    void helpOpensManualBesideProgram()
    {
        const QDir programDir(QCoreApplication::applicationDirPath());
        // Creates any of the two manuals that are missing and removes them again at the end of the
        // test.
        const ManualsBesideProgram manuals({"manual_eng.pdf", "manual_chs.pdf"});
        // Released at once, so each run of the opener exits right away with status 0.
        FakeOpener opener(0);
        opener.Release();
        window->helpAction->trigger();
        window->chineseAction->trigger();
        window->helpAction->trigger();
        // The opener runs as a separate process, so the test polls until both paths are recorded,
        // in the order the two Help clicks sent them.
        QTRY_COMPARE(opener.Opened(),
                     QStringList({programDir.filePath("manual_eng.pdf"), programDir.filePath("manual_chs.pdf")}));
        // Both openers have ended content.
        QTRY_VERIFY(window->findChildren<QProcess *>().isEmpty());
        QVERIFY(Prompt::Log().isEmpty());
    }

    // Without a viewer, or without the manual, Help says so and where the
    // manual belongs instead of doing nothing.
    void helpSaysWhyTheManualIsNotShown_data()
    {
        // `installed` says whether the manual is created beside the program. `message` holds %1
        // for the manual's native path.
        QTest::addColumn<bool>("installed");
        // How the desktop's opener ends; -1: there is none.
        QTest::addColumn<int>("openerStatus");
        QTest::addColumn<QString>("message");
        const QString noViewer = QStringLiteral("No program to show PDF documents is installed. The manual is %1.");
        // 3 and 4 are the exit statuses the fake opener ends with for these two rows.
        QTest::newRow("no application for PDF") << true << 3 << noViewer;
        QTest::newRow("the application failed") << true << 4 << noViewer;
        // The offscreen platform opens no URL, as a desktop without a PDF viewer.
        QTest::newRow("no opener") << true << -1 << noViewer;
        QTest::newRow("no manual") << false << 0 << "The manual %1 cannot be found.";
    }
    void helpSaysWhyTheManualIsNotShown()
    {
        QFETCH(bool, installed);
        QFETCH(int, openerStatus);
        QFETCH(QString, message);
        const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath("manual_eng.pdf");
        // With no names, nothing is created. The check below makes sure no real manual sits there,
        // because that would give a different message.
        const ManualsBesideProgram manuals(installed ? QStringList{"manual_eng.pdf"} : QStringList());
        if (!installed)
            QVERIFY(!QFile::exists(manual));
        FakeOpener opener(openerStatus);
        window->helpAction->trigger();
        // While the opener waits, Help has asked nothing. The error comes only after the opener
        // ends with a failing status.
        if (installed && openerStatus >= 0) {
            // The window goes on while the opener decides.
            QTRY_COMPARE(opener.Opened(), QStringList(manual));
            QVERIFY(Prompt::Log().isEmpty());
            opener.Release();
        }
        // For every row, including the one with no opener on `PATH`, the result is exactly one
        // critical message that names the manual's path.
        QTRY_COMPARE(Prompt::Log(), QStringList("critical: " + message.arg(QDir::toNativeSeparators(manual))));
    }

    // Each menu reaches each of its entries by one letter, in both languages.
    void menusHaveMnemonics_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }
    void menusHaveMnemonics()
    {
        QFETCH(bool, chinese);
        if (chinese)
            window->chineseAction->trigger();
        // The menu bar itself is included, so the top-level titles are checked too, along with
        // every menu below it and the Language menu.
        QList<QWidget *> menus{window->menuBar()};
        for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
            menus << menu;
        menus << window->languageMenu;
        for (QWidget *menu : menus) {
            QSet<QChar> letters;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // `QKeySequence::mnemonic` gives Alt plus the letter after "&", or an empty
                // sequence when the text has none.
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                QVERIFY2(!key.isEmpty(), qPrintable(action->text()));
                // The letter's key code read as a character, so two entries in one menu that use
                // the same letter fail.
                const QChar letter = QChar(key[0].key());
                QVERIFY2(!letters.contains(letter), qPrintable(action->text() + " shares its letter"));
                letters.insert(letter);
            }
        }
        // The toolbars keep their plain words.
        QCOMPARE(window->newAction->iconText(), chinese ? QString::fromUtf8("新建") : QStringLiteral("New"));
        QCOMPARE(window->saveAsAction->iconText(),
                 chinese ? QString::fromUtf8("另存为") : QStringLiteral("Save As"));
    }

    void menuKeysOpenTheMenus_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("menu");
        // F10 and Alt+F both open the File menu, and Alt+V opens the View menu.
        QTest::newRow("F10") << QKeyCombination(Qt::Key_F10) << "fileMenu";
        QTest::newRow("Alt+F") << QKeyCombination(Qt::AltModifier, Qt::Key_F) << "fileMenu";
        QTest::newRow("Alt+V") << QKeyCombination(Qt::AltModifier, Qt::Key_V) << "viewMenu";
    }
    void menuKeysOpenTheMenus()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, menu);
        window->show();
        // Key clicks reach the menu bar only once the window is active, so the test waits for that
        // rather than for exposure.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
        QMenu *expected = menu == "fileMenu" ? window->fileMenu : window->viewMenu;
        // The menu opens through the event loop, so the test polls for it, then closes it.
        QTRY_VERIFY(expected->isVisible());
        expected->close();
    }

    // Fusion marks a checked entry that shows an icon with a faint frame
    // only; the entry must show its state as plainly as any check box.
    void showRoundNumberShowsItsCheckMark()
    {
        QMenu *menu = window->editMenu;
        // The menu must be shown for `actionGeometry` and `grab` to give the entry's area and
        // pixels.
        menu->popup(QPoint(0, 0));
        const QRect area = menu->actionGeometry(window->showRoundNumberAction);
        const QImage off = menu->grab(area).toImage();
        // The same area is grabbed again after checking. `update` makes the menu repaint before
        // the second grab.
        window->showRoundNumberAction->setChecked(true);
        menu->update();
        const QImage on = menu->grab(area).toImage();
        menu->close();
        QCOMPARE(on.size(), off.size());
        // A check mark darkens pixels far more than a frame's faint outline.
        int strongChanges = 0;
        // Counts pixels whose grey level changes by more than 100 out of 255, for example from 230
        // to 40. A faint frame changes few pixels by that much.
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (qAbs(qGray(on.pixel(x, y)) - qGray(off.pixel(x, y))) > 100)
                    ++strongChanges;
        QVERIFY2(strongChanges >= 10, qPrintable(QString::number(strongChanges)));
    }

private:
    // Stands in for the manuals that an installation puts beside the program.
    class ManualsBesideProgram
    {
    public:
        explicit ManualsBesideProgram(const QStringList &names)
        {
            const QDir programDir(QCoreApplication::applicationDirPath());
            for (const QString &name : names) {
                QFile file(programDir.filePath(name));
                if (!file.exists() && file.open(QIODevice::WriteOnly))
                    made << file.fileName();
            }
        }
        ~ManualsBesideProgram()
        {
            for (const QString &path : made)
                QFile::remove(path);
        }

    private:
        // Paths of the files this object created. It is empty when every name already existed or
        // could not be created.
        QStringList made;
    };

    // The desktop's opener, as the only one on the PATH: it notes each file
    // it is given, then waits to be released and ends with `status`. A
    // negative status leaves no opener on the PATH.
    class FakeOpener
    {
    public:
        // `oldPath` is saved before `PATH` is replaced, so the destructor can put it back.
        explicit FakeOpener(int status) : oldPath(qgetenv("PATH"))
        {
            if (status >= 0) {
                QFile script(folder.filePath("xdg-open"));
                if (script.open(QIODevice::WriteOnly)) {
                    script.write(QStringLiteral("#!/bin/sh\n"
                                                "echo \"$1\" >> '%1'\n"
                                                "while [ ! -e '%2' ]; do sleep 0.01; done\n"
                                                "exit %3\n")
                                     .arg(folder.filePath("opened"), folder.filePath("released"))
                                     .arg(status)
                                     .toUtf8());
                    // The script must be executable by its owner for a lookup on `PATH` to run it.
                    script.setPermissions(script.permissions() | QFile::ExeOwner);
                }
            }
            // The shell and sleep stay reachable for the opener itself.
            qputenv("PATH", QFile::encodeName(folder.path()) + (status >= 0 ? ":/usr/bin:/bin" : ""));
        }
        // Restores `PATH`. The temporary folder with the script is then removed with the members.
        ~FakeOpener() { qputenv("PATH", oldPath); }

        // Opening for writing creates the "released" file, so every waiting run of the script, and
        // every later run, exits at once.
        void Release() const { QFile(folder.filePath("released")).open(QIODevice::WriteOnly); }
        // Each recorded argument as a line, with empty lines dropped. An empty list means the
        // opener has not run yet.
        QStringList Opened() const
        {
            QFile log(folder.filePath("opened"));
            if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
                return {};
            return QString::fromLocal8Bit(log.readAll()).split('\n', Qt::SkipEmptyParts);
        }

    private:
        QTemporaryDir folder;
        const QByteArray oldPath;
    };

    // Maps the member names used in `actions_data` to the window's actions. A name that is not
    // listed gives null, and `actions` then fails.
    QHash<QString, QAction *> Actions() const
    {
        MainWindow &w = *window;
        return {{"newAction", w.newAction},
                {"openAction", w.openAction},
                {"saveAction", w.saveAction},
                {"saveAsAction", w.saveAsAction},
                {"exportAction", w.exportAction},
                {"printAction", w.printAction},
                {"exitAction", w.exitAction},
                {"undoAction", w.undoAction},
                {"redoAction", w.redoAction},
                {"zoomInAction", w.zoomInAction},
                {"zoomOutAction", w.zoomOutAction},
                {"actualSizeAction", w.actualSizeAction},
                {"fitToWindowAction", w.fitToWindowAction},
                {"findPlayerAction", w.findPlayerAction},
                {"addPlayerAction", w.addPlayerAction},
                {"batchAddPlayersAction", w.batchAddPlayersAction},
                {"importPlayersAction", w.importPlayersAction},
                {"autoArrangeAction", w.autoArrangeAction},
                {"randomArrangeAction", w.randomArrangeAction},
                {"clearBracketsAction", w.clearBracketsAction},
                {"showRoundNumberAction", w.showRoundNumberAction},
                {"singleEliminationAction", w.singleEliminationAction},
                {"thirdPlaceAction", w.thirdPlaceAction},
                {"doubleEliminationAction", w.doubleEliminationAction},
                {"optionsAction", w.optionsAction},
                {"englishAction", w.englishAction},
                {"chineseAction", w.chineseAction},
                {"helpAction", w.helpAction},
                {"aboutAction", w.aboutAction}};
    }

    // Adds the names one at a time through `BracketFixture`, as separate edits.
    void AddPlayers(const QStringList &names)
    {
        for (const QString &name : names)
            BracketFixture::AddPlayer(*window->controller, name);
    }

    // Queues the path as the save dialog's answer. The title check confirms the save worked, and
    // the log is cleared so later checks see only what comes after.
    void SaveAs(const QString &path)
    {
        Prompt::PushAnswer(path);
        window->saveAsAction->trigger();
        QCOMPARE(window->windowTitle(), "Match Lumora - 0.02 - " + path);
        Prompt::Log().clear();
    }

    // The first item that is a match, or null when there is none. It is looked up each time it is
    // called.
    Item *MatchItem() const
    {
        for (Item *item : window->controller->items)
            if (item->IsMatch())
                return item;
        return nullptr;
    }

    // Both are replaced in `init`. `window` is declared last, so it is destroyed before `folder`.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

// Builds the application object and runs each slot above in order, with `init` and `cleanup`
// around each one.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
