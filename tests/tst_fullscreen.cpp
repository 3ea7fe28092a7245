/*
 * Checks View > Full Screen on a shown main window holding a four-player bracket. init resets the
 * program, starts the window and fills the bracket, and cleanup ends the window, so each test
 * function starts from a fresh window. The first test checks the action itself, then enters full
 * screen and checks that only the fitted drawing covers the screen. The data-driven test first
 * shapes the window (tab, toolbar, zoom, scroll) and records it. It then enters with F11, leaves
 * by Esc, F11 or the menu action, and requires every recorded value back.
 */
#include <QtTest>

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "modelcheck.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "testsupport.h"

namespace {

QTabBar *TabBar(const MainWindow &window)
{
    // An empty name matches a child of any object name; only direct children are searched.
    return window.tabWidget->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// Everything of the window but the drawing, in one list.
QList<QWidget *> Surroundings(MainWindow &window)
{
    return {window.menuBar(), window.statusBar(), window.fileToolBar, window.editToolBar, TabBar(window)};
}

} // namespace

// View > Full Screen: the drawing alone, fitted to the screen, and the
// window exactly as it was after it.
class TestFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    void init();
    void cleanup() { window.End(); }
    void showsTheDrawingAlone();
    void leavesToTheWindowAsItWas_data();
    void leavesToTheWindowAsItWas();

private:
    ShownWindow window;
};

void TestFullScreen::init()
{
    TestSupport::ResetProgram();
    QVERIFY(window.Start());
    Controller &controller = *window->controller;
    // A full bracket of four players gives the drawing matches, so fitting it to the screen has
    // something to measure.
    ModelCheck::FullBracket(&controller, {BracketFixture::AddPlayer(controller, "Ann"),
                                          BracketFixture::AddPlayer(controller, "Bob"),
                                          BracketFixture::AddPlayer(controller, "Cid"),
                                          BracketFixture::AddPlayer(controller, "Dan")});
}

void TestFullScreen::showsTheDrawingAlone()
{
    // A tab is chosen before entering, so the check on the current widget below requires full
    // screen to bring the drawing forward whatever was shown.
    window->tabWidget->setCurrentIndex(1);
    QVERIFY(window->fullScreenAction->isCheckable());
    QCOMPARE(window->fullScreenAction->shortcut(), QKeySequence(Qt::Key_F11));
    QVERIFY(window->viewMenu->actions().contains(window->fullScreenAction));

    window->fullScreenAction->trigger();
    QVERIFY(window->isFullScreen());
    QVERIFY(window->fullScreenAction->isChecked());
    // The whole screen geometry is required, not only the window's usual area.
    QCOMPARE(window->geometry(), window->screen()->geometry());
    // The class name labels the failure, so a visible widget is named in the test output.
    for (QWidget *widget : Surroundings(*window))
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
    QCOMPARE(window->tabWidget->currentWidget(), window->view);
    QVERIFY(window->view->isVisible());
    // The viewport reaches its new size only after the resize is processed, so this comparison is
    // retried until it holds or the default timeout runs out.
    QTRY_COMPARE(window->view->viewport()->size(), window->size());
    QVERIFY(qFuzzyCompare(window->view->Zoom(), window->view->FitZoom()));
}

void TestFullScreen::leavesToTheWindowAsItWas_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("F11") << "F11";
    QTest::newRow("menu") << "menu";
}

void TestFullScreen::leavesToTheWindowAsItWas()
{
    QFETCH(QString, way);

    // A window of the user's own making: another table shown, a toolbar
    // hidden, the drawing zoomed and scrolled.
    window->editToolBar->hide();
    window->tabWidget->setCurrentIndex(0);
    MyGraphicsView &view = *window->view;
    // Zooming to 3.0 about the viewport centre makes the drawing larger than the view, so both
    // scroll bars get a range to move in.
    view.SetZoom(3.0, view.viewport()->rect().center());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    window->tabWidget->setCurrentIndex(2);
    const QRect geometry = window->geometry();
    const Qt::WindowStates state = window->windowState();
    const double zoom = view.Zoom();
    const int horizontal = view.horizontalScrollBar()->value();
    const int vertical = view.verticalScrollBar()->value();
    // Both values must be above zero, or a restore that reset the scroll bars to zero could not be
    // told from one that kept them.
    QVERIFY(horizontal > 0 && vertical > 0);

    QTest::keyClick(window.get(), Qt::Key_F11);
    QVERIFY(window->isFullScreen());
    // Entering refits the drawing, so the zoom must drop below the recorded 3.0-based value.
    QVERIFY(view.Zoom() < zoom);
    if (way == "Esc")
        QTest::keyClick(window.get(), Qt::Key_Escape);
    else if (way == "F11")
        QTest::keyClick(window.get(), Qt::Key_F11);
    else
        window->fullScreenAction->trigger();

    QVERIFY(!window->isFullScreen());
    QVERIFY(!window->fullScreenAction->isChecked());
    QCOMPARE(window->windowState(), state);
    QCOMPARE(window->geometry(), geometry);
    QCOMPARE(window->tabWidget->currentIndex(), 2);
    QVERIFY(window->menuBar()->isVisible());
    QVERIFY(window->statusBar()->isVisible());
    QVERIFY(window->fileToolBar->isVisible());
    // The toolbar hidden before entering must stay hidden after leaving, not be shown with the
    // others.
    QVERIFY(!window->editToolBar->isVisible());
    QVERIFY(TabBar(*window)->isVisible());
    QCOMPARE(view.Zoom(), zoom);
    QCOMPARE(view.horizontalScrollBar()->value(), horizontal);
    QCOMPARE(view.verticalScrollBar()->value(), vertical);

    // Esc alone, out of full screen, leaves the window be.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCOMPARE(window->geometry(), geometry);
}

QTEST_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
