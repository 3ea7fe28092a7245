/*
 * Qt Test suite for the bracket view, run through a ShownWindow fixture that init starts afresh
 * and cleanup ends for every test and every data row. Each test adds players and matches through
 * the Controller. It then sends mouse presses, moves, releases, wheel events and action triggers
 * to the view's viewport. Afterwards it checks the view's drag state (feedbackPath, dragSource,
 * dragTarget, scrollTimer, scrollDirection), zoom, scroll bars and find bar, and the controller's
 * players, matches and selection. Data-driven tests declare columns in a _data slot and read them
 * back with QFETCH in the slot of the same name.
 */
#include <QtTest>

#include <QGraphicsPathItem>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

#include "app/batchaddplayerdialog.h"
#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "model/options.h"
#include "scene/findbar.h"
#include "scene/item.h"
#include "scene/view.h"
#include "scene/zoomindicator.h"
#include "shownwindow.h"
#include "testsupport.h"

using namespace BracketFixture;

namespace {

// Where drop() ends the drag: NoTarget is an empty spot, Leaf the third player, OwnMatch and
// OtherMatch the result of the match made from the first two players, and Itself the dragged
// player.
enum Target { NoTarget, Leaf, OwnMatch, OtherMatch, Itself };
// Which pen the drag's feedback path carries, as read back by FeedbackOf.
enum Feedback { Dashed, Valid, Invalid };

// What the screen shows of the viewport: the window's backing store, not a
// fresh rendering of the widget.
QImage OnScreen(MyGraphicsView &view)
{
    QWidget *window = view.window();
    // grabWindow takes coordinates relative to the window, so the viewport's origin is mapped up
    // to the top-level window first.
    const QPoint origin = view.viewport()->mapTo(window, QPoint(0, 0));
    const QSize size = view.viewport()->size();
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), size.width(), size.height())
        .toImage();
}

// Precondition: a drag is running, since feedbackPath is dereferenced. Any pen other than validPen
// or invalidPen, the dashed drag pen included, counts as Dashed.
Feedback FeedbackOf(const MyGraphicsView &view)
{
    const QPen pen = view.feedbackPath->pen();
    if (pen == view.validPen)
        return Valid;
    if (pen == view.invalidPen)
        return Invalid;
    return Dashed;
}

} // namespace

// Each slot drives the one window member, which init restarts before every test so no players,
// matches or zoom carry over between them.
class TestView : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test's init.
    void initTestCase() { TestSupport::IsolateProgram(); }

    // QVERIFY inside init fails the current test if the window cannot be started.
    void init() { QVERIFY(window.Start()); }
    void cleanup() { window.End(); }

    // Pins the three drag pens and the auto-scroll timer's 100 ms interval, and checks that the
    // timer is idle while no drag runs.
    void pens()
    {
        const MyGraphicsView &view = *window->view;
        QCOMPARE(view.dragPen.style(), Qt::DashLine);
        QCOMPARE(view.dragPen.width(), 1);
        QCOMPARE(view.dragPen.color(), QColor(Qt::black));
        QCOMPARE(view.validPen, QPen(QBrush(Qt::blue), 3));
        QCOMPARE(view.invalidPen, QPen(QBrush(Qt::red), 3));
        QCOMPARE(view.scrollTimer.interval(), 100);
        QVERIFY(!view.scrollTimer.isActive());
    }

    // namesAfter is the order of Names(c.players) after the drop. For example, dropping E (row 4)
    // onto C (row 2) gives A B E C D, with the dragged player moved in front of its target. Rows
    // that are rejected or land nowhere leave A B C D E.
    void drop_data()
    {
        QTest::addColumn<int>("sourceRow");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("feedback");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<double>("zoom");

        const QStringList unchanged = {"A", "B", "C", "D", "E"};
        const QStringList moved = {"A", "B", "E", "C", "D"};
        // The zoomed rows repeat the same drop at 40 % and 250 %, so the pointer-to-scene mapping
        // is exercised away from actual size.
        QTest::newRow("row 4 onto row 2") << 4 << int(Leaf) << int(Valid) << moved << 1.0;
        QTest::newRow("onto a match") << 4 << int(OtherMatch) << int(Valid) << QStringList({"E", "A", "B", "C", "D"})
                                      << 1.0;
        // Row 0 is A, already an entry of the B-against-A match, so dropping it onto that match's
        // result gives red feedback and no change.
        QTest::newRow("into its own match") << 0 << int(OwnMatch) << int(Invalid) << unchanged << 1.0;
        QTest::newRow("onto itself") << 4 << int(Itself) << int(Dashed) << unchanged << 1.0;
        QTest::newRow("empty space") << 4 << int(NoTarget) << int(Dashed) << unchanged << 1.0;
        QTest::newRow("zoomed out to 40 %") << 4 << int(Leaf) << int(Valid) << moved << 0.4;
        QTest::newRow("zoomed in to 250 %") << 4 << int(Leaf) << int(Valid) << moved << 2.5;
        QTest::newRow("zoomed out, into its own match") << 0 << int(OwnMatch) << int(Invalid) << unchanged << 0.4;
    }

    // Five players are added and the zoom is applied before the first match is made. itemsBefore
    // is therefore counted with that match already in place, and a rejected drop must leave the
    // item count exactly there.
    void drop()
    {
        QFETCH(int, sourceRow);
        QFETCH(int, target);
        QFETCH(int, feedback);
        QFETCH(QStringList, namesAfter);
        QFETCH(double, zoom);

        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QList<PlayerNode *> leaves;
        for (const char *name : {"A", "B", "C", "D", "E"})
            leaves << AddPlayer(c, name);
        view.SetZoom(zoom, view.viewport()->rect().center());
        // MakeMatch(B, A) puts B as player1; its result is the target of both match rows.
        MatchNode *first = c.MakeMatch(leaves[1], leaves[0]);
        QVERIFY(first);
        const int itemsBefore = c.items.size();

        PlayerNode *source = leaves[sourceRow];
        PlayerNode *targetNode = nullptr;
        // NoTarget leaves targetNode null, which makes the drop point the empty spot below.
        switch (target) {
        case Leaf: targetNode = leaves[2]; break;
        case OwnMatch:
        case OtherMatch: targetNode = &first->result; break;
        case Itself: targetNode = source; break;
        }
        const QPoint from = ViewportPoint(view, PlayerItem(c, source));
        // Half-way between rows 2 and 3, left of every column: no player.
        const double row = theOptions->ySpace + Layout::H;
        const QPoint empty = view.mapFromScene(QPointF(-10, 2.5 * row));
        QVERIFY(!c.ItemAt(view.mapToScene(empty)));
        const QPoint to = targetNode ? ViewportPoint(view, PlayerItem(c, targetNode)) : empty;

        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // The press alone starts nothing; the first move of 2 px creates the feedback path and
        // fixes the dragged item.
        QTest::mouseMove(view.viewport(), from + QPoint(2, 0));
        QVERIFY(view.feedbackPath);
        QCOMPARE(view.dragSource, PlayerItem(c, source));
        QCOMPARE(FeedbackOf(view), Dashed);
        // Passing over empty space keeps the dashed pen and sets no target.
        QTest::mouseMove(view.viewport(), empty);
        QCOMPARE(FeedbackOf(view), Dashed);
        QVERIFY(!view.dragTarget);

        QTest::mouseMove(view.viewport(), to);
        QCOMPARE(FeedbackOf(view), Feedback(feedback));
        const QPainterPath path = view.feedbackPath->path();
        // The path starts at the right edge of the dragged player, its position plus the item
        // width. It ends at the same edge of the target, which is checked only when the target
        // differs from the source.
        QCOMPARE(QPointF(path.elementAt(0)), source->Position() + QPointF(Layout::W, 0));
        if (targetNode && targetNode != source) {
            QCOMPARE(QPointF(path.elementAt(path.elementCount() - 1)),
                     targetNode->Position() + QPointF(Layout::W, 0));
        }

        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        // A release clears the path, the source and the target whatever the drop did.
        QVERIFY(!view.feedbackPath);
        QVERIFY(!view.dragSource);
        QVERIFY(!view.dragTarget);
        QCOMPARE(Names(c.players), namesAfter);
        // An unchanged order means the drop was refused, so the one existing match and the item
        // count must be untouched.
        if (namesAfter == QStringList({"A", "B", "C", "D", "E"})) {
            QCOMPARE(c.matches.size(), 1);
            QCOMPARE(c.items.size(), itemsBefore);
        } else {
            QCOMPARE(c.matches.size(), 2);
            // source->parent is the match the drop made, if the controller lists it. Its level is
            // one above the target's: a leaf at level L gives a result at L + 1.
            MatchNode *made = c.matches.contains(source->parent) ? source->parent : nullptr;
            QVERIFY(made);
            QCOMPARE(made->player1, source);
            QCOMPARE(made->player2, targetNode);
            QCOMPARE(made->result.level, targetNode->level + 1);
        }
    }

    // The press selects the dragged position; the drop leaves nothing
    // selected, placeholders included.
    void dropLeavesNothingSelected_data()
    {
        // fromPlaceholder drags the first match's result instead of the leaf D; ontoPlayer drops
        // onto C rather than into the gap between rows 1 and 2.
        QTest::addColumn<bool>("fromPlaceholder");
        QTest::addColumn<bool>("ontoPlayer");
        QTest::newRow("a player onto a player") << false << true;
        QTest::newRow("a player into empty space") << false << false;
        QTest::newRow("a placeholder onto a player") << true << true;
        QTest::newRow("a placeholder into empty space") << true << false;
    }
    void dropLeavesNothingSelected()
    {
        QFETCH(bool, fromPlaceholder);
        QFETCH(bool, ontoPlayer);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QList<PlayerNode *> leaves;
        for (const char *name : {"A", "B", "C", "D"})
            leaves << AddPlayer(c, name);
        MatchNode *match = c.MakeMatch(leaves[1], leaves[0]);
        PlayerNode *source = fromPlaceholder ? &match->result : leaves[3];

        const QPoint from = ViewportPoint(view, PlayerItem(c, source));
        const QPoint to = ontoPlayer ? ViewportPoint(view, PlayerItem(c, leaves[2]))
                                     : view.mapFromScene(QPointF(-10, 1.5 * (theOptions->ySpace + Layout::H)));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // The press alone already selects exactly the pressed item.
        QCOMPARE(c.scene->selectedItems(), QList<QGraphicsItem *>({PlayerItem(c, source)}));
        QTest::mouseMove(view.viewport(), from + QPoint(2, 0));
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        // Only a drop onto a player adds the second match; either way the selection must end up
        // empty.
        QCOMPARE(c.matches.size(), ontoPlayer ? 2 : 1);
        QVERIFY(c.scene->selectedItems().isEmpty());
    }

    // The scene fills the viewport only up to the scroll bars the drawing
    // needs, so that a bracket too tall for the view gets no horizontal bar,
    // and one too wide no vertical bar.
    void onlyTheScrollBarsNeeded_data()
    {
        QTest::addColumn<int>("players");
        // With chain off every player stays a leaf in one column, so only the player count makes
        // the drawing tall.
        QTest::addColumn<bool>("chain");  // each player plays the last result: one column more each
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("down");
        QTest::newRow("fits") << 4 << false << QSize(900, 700) << 1.0 << false << false;
        QTest::newRow("too tall") << 40 << false << QSize(900, 700) << 1.0 << false << true;
        QTest::newRow("too tall, zoomed out") << 60 << false << QSize(900, 700) << 0.8 << false << true;
        QTest::newRow("too wide") << 5 << true << QSize(500, 700) << 1.0 << true << false;
        QTest::newRow("too wide, zoomed in") << 4 << true << QSize(500, 700) << 1.3 << true << false;
        QTest::newRow("both") << 40 << true << QSize(900, 700) << 1.0 << true << true;
    }
    void onlyTheScrollBarsNeeded()
    {
        QFETCH(int, players);
        QFETCH(bool, chain);
        QFETCH(QSize, windowSize);
        QFETCH(double, zoom);
        QFETCH(bool, across);
        QFETCH(bool, down);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        // Resizing the window sets the viewport size that decides which bars the drawing needs.
        window->resize(windowSize);
        QList<PlayerNode *> leaves;
        for (int i = 0; i < players; ++i)
            leaves << AddPlayer(c, QStringLiteral("P%1").arg(i));
        // Each new match pits the next leaf against the previous result; 5 players give 4 matches
        // and so four extra columns.
        if (chain) {
            PlayerNode *last = leaves[0];
            for (int i = 1; i < players; ++i)
                last = &c.MakeMatch(leaves[i], last)->result;
        }
        view.SetZoom(zoom, view.viewport()->rect().center());
        // Lets the pending resize and zoom updates run before the bars' visibility is read.
        QCoreApplication::processEvents();
        QCOMPARE(view.horizontalScrollBar()->isVisible(), across);
        QCOMPARE(view.verticalScrollBar()->isVisible(), down);
        // The scene still fills what the bars leave of the viewport.
        const QRect scene = view.mapFromScene(view.sceneRect()).boundingRect();
        // The one-pixel margin absorbs rounding when the scene rect is mapped to viewport pixels.
        QVERIFY(scene.adjusted(-1, -1, 1, 1).contains(view.viewport()->rect()));
    }

    // Zoom In and Zoom Out work only while they can zoom; the status bar
    // shows the zoom; scaled, the drawing is smoothed.
    void zoomStaysWithinItsRange_data()
    {
        // Each step multiplies or divides the zoom by 1.25 (see the wheel test). For example,
        // "iio" is 1.25 × 1.25 / 1.25 = 1.25, and "oooooa" ends back at 1.0 through Actual Size.
        QTest::addColumn<QString>("steps");  // i: in, o: out, a: actual size
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("canZoomIn");
        QTest::addColumn<bool>("canZoomOut");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one step in") << "i" << 1.25 << true << true << "Zoom: 125 %";
        QTest::newRow("in and out") << "iio" << 1.25 << true << true << "Zoom: 125 %";
        // 1.25 to the 20th is about 87, far past the top of the range, so the zoom stops at
        // MaxZoom (400 %) and Zoom In turns off. Thirty steps out (0.8 to the 30th, about 0.001)
        // likewise stop at MinZoom (5 %).
        QTest::newRow("as far in as it goes")
            << QString(20, QLatin1Char('i')) << MyGraphicsView::MaxZoom << false << true << "Zoom: 400 %";
        QTest::newRow("as far out as it goes")
            << QString(30, QLatin1Char('o')) << MyGraphicsView::MinZoom << true << false << "Zoom: 5 %";
        QTest::newRow("back to actual size") << "oooooa" << 1.0 << true << true << "Zoom: 100 %";
    }
    void zoomStaysWithinItsRange()
    {
        QFETCH(QString, steps);
        QFETCH(double, zoom);
        QFETCH(bool, canZoomIn);
        QFETCH(bool, canZoomOut);
        QFETCH(QString, shown);
        MyGraphicsView &view = *window->view;
        QCOMPARE(view.Zoom(), 1.0);
        for (QChar step : steps) {
            if (step == QLatin1Char('i'))
                window->zoomInAction->trigger();
            else if (step == QLatin1Char('o'))
                window->zoomOutAction->trigger();
            else
                window->actualSizeAction->trigger();
        }
        // Repeated multiplication leaves rounding error, hence the fuzzy compare.
        QVERIFY(qFuzzyCompare(view.Zoom(), zoom));
        QCOMPARE(window->zoomInAction->isEnabled(), canZoomIn);
        QCOMPARE(window->zoomOutAction->isEnabled(), canZoomOut);
        QCOMPARE(window->zoomIndicator->text(), shown);
        // Antialiasing and smooth pixmap scaling must be on exactly when the zoom is not 1.
        const bool scaled = zoom != 1;
        QCOMPARE(view.renderHints().testFlag(QPainter::Antialiasing), scaled);
        QCOMPARE(view.renderHints().testFlag(QPainter::SmoothPixmapTransform), scaled);
        // Zoomed out, the scene still fills the view.
        const QRect scene = view.mapFromScene(view.sceneRect()).boundingRect();
        QVERIFY(scene.adjusted(-1, -1, 1, 1).contains(view.viewport()->rect()));
    }

    // Ctrl and the wheel zoom about the pointer; the wheel alone scrolls.
    void ctrlWheelZoomsAboutThePointer()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        for (int i = 0; i < 30; ++i)
            AddPlayer(c, QStringLiteral("P%1").arg(i));
        // Thirty arranged players give a drawing large enough to scroll at zoom 2.
        c.ArrangeBrackets(false);
        view.SetZoom(2, view.viewport()->rect().center());
        view.centerOn(c.BracketRect().center());
        // The pointer is put a third of the way across, off the centre, so zooming about the
        // centre instead would move the point under it.
        const QPoint pointer(view.viewport()->width() / 3, view.viewport()->height() / 2);
        const QPointF under = view.mapToScene(pointer);

        // The event is built by hand and sent directly, so it is handled before sendEvent returns.
        // A delta of 120 is one notch.
        auto wheel = [&](Qt::KeyboardModifiers modifiers, int delta) {
            QWheelEvent event(pointer, view.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, delta), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view.viewport(), &event);
        };
        wheel(Qt::ControlModifier, -120);
        // One notch down with Ctrl divides the zoom by 1.25: 2 becomes 1.6. Two notches up then
        // give 1.6 × 1.25 × 1.25 = 2.5. Each time the scene point under the pointer must stay
        // within 1.5 px of it.
        QVERIFY(qFuzzyCompare(view.Zoom(), 2 / 1.25));
        QVERIFY(QLineF(view.mapFromScene(under), pointer).length() < 1.5);
        wheel(Qt::ControlModifier, 240);
        QVERIFY(qFuzzyCompare(view.Zoom(), 2 * 1.25));
        QVERIFY(QLineF(view.mapFromScene(under), pointer).length() < 1.5);

        const int scrolled = view.verticalScrollBar()->value();
        // Without Ctrl a notch down scrolls the view down (the bar's value grows) and leaves the
        // zoom alone.
        wheel(Qt::NoModifier, -120);
        QVERIFY(qFuzzyCompare(view.Zoom(), 2 * 1.25));
        QVERIFY(view.verticalScrollBar()->value() > scrolled);
    }

    // Fit to Window shows the whole drawing, however big, and Zoom Out then
    // goes no further; New starts at actual size.
    void fitToWindowAndNewDocument_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("belowMinZoom");
        QTest::newRow("40 players") << 40 << false;
        QTest::newRow("1,000 players") << 1000 << true;
    }
    void fitToWindowAndNewDocument()
    {
        QFETCH(int, players);
        QFETCH(bool, belowMinZoom);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        // 1000 players make a drawing that fits only below MinZoom, as the belowMinZoom column
        // records.
        BatchAddPlayerDialog::AddNumberedPlayers(c, QStringLiteral("P"), players, false);
        window->fitToWindowAction->trigger();
        QVERIFY(view.Zoom() < 1);
        const QRect drawing = view.mapFromScene(c.DrawingRect()).boundingRect();
        // The whole drawing must lie inside the viewport, with 2 px of slack for rounding, and
        // neither scroll bar may show.
        QVERIFY(view.viewport()->rect().adjusted(-2, -2, 2, 2).contains(drawing));
        QVERIFY(!view.verticalScrollBar()->isVisible());
        QVERIFY(!view.horizontalScrollBar()->isVisible());
        QCOMPARE(view.Zoom() < MyGraphicsView::MinZoom, belowMinZoom);
        QCOMPARE(window->zoomOutAction->isEnabled(), !belowMinZoom);
        const double fitted = view.Zoom();
        window->zoomOutAction->trigger();
        // Zoom Out divides by 1.25 but never goes below the smaller of the fitted zoom and
        // MinZoom. Fitted at 0.3 it gives max(0.24, 0.05) = 0.24. Fitted at 0.02, below the
        // minimum, it gives max(0.016, 0.02) = 0.02, so nothing changes.
        QVERIFY(qFuzzyCompare(view.Zoom(), std::max(fitted / 1.25, std::min(fitted, MyGraphicsView::MinZoom))));

        // The document is marked unmodified, and NewFile must then succeed and reset the zoom, the
        // indicator and Zoom Out.
        window->fileOpenUtility->modified = false;
        QVERIFY(window->fileOpenUtility->NewFile());
        QCOMPARE(window->view->Zoom(), 1.0);
        QCOMPARE(window->zoomIndicator->text(), QStringLiteral("Zoom: 100 %"));
        QVERIFY(window->zoomOutAction->isEnabled());
    }

    // Find Player opens the bar across the top of the drawing, ready to type.
    void findPlayerOpensTheBarOverTheDrawing()
    {
        Controller &c = *window->controller;
        for (int i = 0; i < 30; ++i)
            AddPlayer(c, QStringLiteral("P%1").arg(i));
        // Starting on another tab checks that Find Player switches back to the view.
        window->tabWidget->setCurrentWidget(window->orderArea);
        window->findPlayerAction->trigger();
        FindBar *bar = window->findBar;
        QCOMPARE(window->tabWidget->currentWidget(), window->view);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->parentWidget(), window->view);
        // In a band of its own across the view, above the drawing.
        QCOMPARE(bar->geometry().bottomLeft() + QPoint(0, 1), window->view->viewport()->geometry().topLeft());
        QCOMPARE(bar->width(), window->view->viewport()->width());
        auto *edit = bar->findChild<QLineEdit *>(QStringLiteral("findEdit"));
        // Focus may arrive through queued events, so QTRY_VERIFY polls until it does.
        QTRY_VERIFY(edit->hasFocus());
        // Typing "p29" in lower case selects P29, the last of the thirty players.
        QTest::keyClicks(edit, QStringLiteral("p29"));
        QCOMPARE(c.scene->selectedItems(), QList<QGraphicsItem *>({PlayerItem(c, c.playerNodes.last())}));

        // The old bar goes with its view; comparing addresses would not
        // tell, as a new bar may take the old one's.
        const QPointer<FindBar> oldBar = bar;
        window->fileOpenUtility->modified = false;
        QVERIFY(window->fileOpenUtility->NewFile());
        // The QPointer turns null once the old bar has been deleted with the old view.
        QVERIFY(!oldBar);
        QCOMPARE(window->findBar->parentWidget(), window->view);
        QVERIFY(!window->findBar->isVisible());
    }

    // The bar keeps to a band of its own above the drawing: it hides no row
    // of the drawing, not even the top one when it opens over a drawing that
    // just fitted, no part of it lies under the vertical scroll bar, and it
    // calls for no scroll bar that the drawing does not need.
    void findBarKeepsToItsBand_data()
    {
        QTest::addColumn<int>("players");
        // Steps run in order, so "fb" fits first and then opens the bar, while "bf" opens the bar
        // and then fits.
        QTest::addColumn<QString>("steps"); // b: open the bar, f: fit to window
        QTest::addColumn<bool>("down");     // a vertical scroll bar
        QTest::newRow("fits") << 4 << "b" << false;
        QTest::newRow("too tall") << 30 << "b" << true;
        // The bar takes room from a drawing that just fitted.
        QTest::newRow("fitted, then the bar") << 30 << "fb" << true;
        QTest::newRow("the bar, then fitted") << 30 << "bf" << false;
    }
    void findBarKeepsToItsBand()
    {
        QFETCH(int, players);
        QFETCH(QString, steps);
        QFETCH(bool, down);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        for (int i = 0; i < players; ++i)
            AddPlayer(c, QStringLiteral("P%1").arg(i));
        // The view starts at the top so the first row must be visible afterwards.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        for (QChar step : steps)
            (step == QLatin1Char('b') ? window->findPlayerAction : window->fitToWindowAction)->trigger();
        QCoreApplication::processEvents();

        QVERIFY(!view.horizontalScrollBar()->isVisible());
        QCOMPARE(view.verticalScrollBar()->isVisible(), down);
        // Maps a widget's rectangle into the view's coordinates, so the bar, its buttons and the
        // scroll bar can be compared in one frame.
        const auto onView = [&view](const QWidget *widget) {
            return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        };
        const QRect bar = onView(window->findBar);
        for (QToolButton *button : window->findBar->findChildren<QToolButton *>())
            QVERIFY(bar.contains(onView(button)));
        // Every tool button lies inside the bar, and the bar inside the view's contents, clear of
        // the vertical bar when it shows.
        QVERIFY(view.contentsRect().contains(bar));
        if (down)
            QVERIFY(!bar.intersects(onView(view.verticalScrollBar())));
        // The view was at the top, and stays there.
        const QRect firstRow =
            view.mapFromScene(PlayerItem(c, c.playerNodes.first())->sceneBoundingRect()).boundingRect();
        QVERIFY(view.viewport()->rect().contains(firstRow));
        // firstRow is in viewport coordinates and the bar in view coordinates, hence the shift by
        // the viewport's position.
        QVERIFY(!bar.intersects(firstRow.translated(view.viewport()->pos())));
    }

    // The player pressed, and only that one, is dragged: not one that the
    // first move reaches, nor one that a sweep from empty space crosses.
    void dragStartsWhereItWasPressed_data()
    {
        // Rows index A, B and C, top to bottom; -1 is the empty gap left of the first two rows.
        QTest::addColumn<int>("pressed"); // row of the player pressed; -1: empty space
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<QString>("dragged"); // the new match's first entry; empty for none
        QTest::newRow("from a player onto another") << 1 << QList<int>{1, 0} << "B";
        // C is pressed and the first move already lands on B, yet C is still the player dragged.
        // Its drop on A makes C the new match's player1.
        QTest::newRow("first move already over another player") << 2 << QList<int>{1, 0} << "C";
        QTest::newRow("sweep from empty space") << -1 << QList<int>{1, 0} << "";
        // A press on empty space starts no drag even when a later move passes over a player, so no
        // path appears and nothing is matched.
        QTest::newRow("sweep from empty space, back to a player") << -1 << QList<int>{-1, 1, -1, 0} << "";
    }
    void dragStartsWhereItWasPressed()
    {
        QFETCH(int, pressed);
        QFETCH(QList<int>, moves);
        QFETCH(QString, dragged);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        const QList<PlayerNode *> rows{AddPlayer(c, "A"), AddPlayer(c, "B"), AddPlayer(c, "C")};
        const QPoint empty = view.mapFromScene(QPointF(-10, 0.5 * (theOptions->ySpace + Layout::H)));
        QVERIFY(!c.ItemAt(view.mapToScene(empty)));
        const auto at = [&](int row) { return row < 0 ? empty : ViewportPoint(view, PlayerItem(c, rows[row])); };

        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(pressed));
        for (int row : moves)
            QTest::mouseMove(view.viewport(), at(row));
        // Checked before the release, which always removes the path.
        QCOMPARE(view.feedbackPath != nullptr, !dragged.isEmpty());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(moves.last()));

        if (dragged.isEmpty()) {
            QVERIFY(c.matches.isEmpty());
            QCOMPARE(Names(c.players), QStringList({"A", "B", "C"}));
        } else {
            QCOMPARE(c.matches.size(), 1);
            QCOMPARE(c.matches[0]->player1->info->name, dragged);
            // The last move of every row is to row 0, so the target is A.
            QCOMPARE(c.matches[0]->player2, rows[0]);
        }
        QVERIFY(!view.feedbackPath);
    }

    void cursor()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        PlayerNode *a = AddPlayer(c, "A");
        PlayerNode *b = AddPlayer(c, "B");
        MatchNode *match = c.MakeMatch(b, a);
        // The match item supplies a connecting line; the midpoint of player1Lines[1] is a spot on
        // a line that is not a player.
        const Match *lines = MatchItem(c, match);

        struct Spot { QPoint pos; Qt::CursorShape shape; };
        // Players and the match's result placeholder show the pointing hand. Empty space, a match
        // line and the add-player proxy widget show the arrow.
        const QList<Spot> spots = {
            {ViewportPoint(view, PlayerItem(c, a)), Qt::PointingHandCursor},
            {view.mapFromScene(QPointF(-10, 0.5 * (theOptions->ySpace + Layout::H))), Qt::ArrowCursor},
            {ViewportPoint(view, PlayerItem(c, &match->result)), Qt::PointingHandCursor},
            {view.mapFromScene(lines->mapToScene(lines->player1Lines[1]->line().center())), Qt::ArrowCursor},
            {view.mapFromScene(c.addPlayerProxy->sceneBoundingRect().center()), Qt::ArrowCursor},
        };
        for (const Spot &spot : spots) {
            QTest::mouseMove(view.viewport(), spot.pos);
            QCOMPARE(view.viewport()->cursor().shape(), spot.shape);
        }
    }

    void autoScroll()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QList<PlayerNode *> leaves;
        // Twenty-four players make the drawing taller than the viewport, so the vertical bar has a
        // range.
        for (int i = 0; i < 24; ++i)
            leaves << AddPlayer(c, QStringLiteral("Player %1").arg(i));
        QScrollBar *bar = view.verticalScrollBar();
        QVERIFY(bar->maximum() > bar->minimum());

        // Holding the button near the top edge scrolls up one step a tick
        // until the bar reaches its end; the path follows the scene.
        const QPoint from = ViewportPoint(view, PlayerItem(c, leaves.last()));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), from + QPoint(2, 0));
        // Ten pixels from the top lies inside the top edge zone; scrollDirection 1 means scrolling
        // up.
        const QPoint edge(from.x(), 10);
        QTest::mouseMove(view.viewport(), edge);
        QCOMPARE(view.scrollDirection, 1);
        QVERIFY(view.scrollTimer.isActive());
        int value = bar->value();
        QVERIFY(value > bar->minimum());
        int steps = 0;
        // scrollView is called directly instead of waiting for the timer. Each call lowers the
        // value by one single step, clamped at the minimum. The 10000 cap ends the loop if the
        // timer never stops.
        while (view.scrollTimer.isActive() && steps++ < 10000) {
            QVERIFY(QMetaObject::invokeMethod(&view, "scrollView"));
            QCOMPARE(bar->value(), qMax(bar->minimum(), value - bar->singleStep()));
            value = bar->value();
            const QPainterPath path = view.feedbackPath->path();
            const QPointF end = path.elementAt(path.elementCount() - 1);
            // With no target under the pointer, the path's end follows the scene point now under
            // the fixed pointer position.
            if (!view.dragTarget)
                QCOMPARE(end, view.mapToScene(edge));
        }
        // Reaching the minimum stops the timer by itself; the release then resets the direction.
        QCOMPARE(bar->value(), bar->minimum());
        QVERIFY(!view.scrollTimer.isActive());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, edge);
        QCOMPARE(view.scrollDirection, 0);

        // The release stops a running scroll at once.
        bar->setValue(bar->maximum());
        const QPoint again = ViewportPoint(view, PlayerItem(c, leaves.last()));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, again);
        QTest::mouseMove(view.viewport(), again + QPoint(2, 0));
        QTest::mouseMove(view.viewport(), QPoint(again.x(), 10));
        QVERIFY(view.scrollTimer.isActive());
        const int start = bar->value();
        // Waits for real timer ticks to move the bar before releasing.
        QTRY_VERIFY(bar->value() < start);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(again.x(), 10));
        QVERIFY(!view.scrollTimer.isActive());
        QCOMPARE(view.scrollDirection, 0);
        QVERIFY(!view.feedbackPath);
    }

    // A drop made while the view scrolls itself must leave the screen as a
    // full repaint would draw it: no old labels, frames or half lines.
    void dropWhileScrolling()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QList<PlayerNode *> leaves;
        // Thirty-eight players, with the first thirty paired into 15 matches, make a tall drawing
        // with lines and labels that move as it scrolls.
        for (int i = 0; i < 38; ++i)
            leaves << AddPlayer(c, QStringLiteral("Player %1").arg(i));
        for (int i = 0; i + 1 < 30; i += 2)
            QVERIFY(c.MakeMatch(leaves[i + 1], leaves[i]));
        QScrollBar *bar = view.verticalScrollBar();

        const QPoint from = ViewportPoint(view, PlayerItem(c, leaves.last()));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), from + QPoint(2, 0));
        const QPoint edge(from.x(), 10);
        QTest::mouseMove(view.viewport(), edge);
        QVERIFY(view.scrollTimer.isActive());
        // Scrolls on until a player lies under the pointer in the edge zone,
        // and drops there while the view is still scrolling.
        const Item *target = nullptr;
        // Waits at most 200 ticks of 20 ms for some player other than the source to sit under the
        // pointer. That player must appear only once the bar lies more than three single steps
        // below its maximum, so the view has scrolled some way and is still scrolling.
        for (int tick = 0; tick < 200 && !target; ++tick) {
            QTest::qWait(20);
            const Item *under = c.ItemAt(view.mapToScene(edge));
            if (under && under != PlayerItem(c, leaves.last()) && bar->value() < bar->maximum() - 3 * bar->singleStep())
                target = under;
        }
        QVERIFY(target);
        QVERIFY(view.scrollTimer.isActive());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, edge);
        // The drop while scrolling adds the sixteenth match.
        QCOMPARE(c.matches.size(), 16);
        // Gives the queued paints time to reach the screen before it is grabbed.
        QTest::qWait(50);
        QCoreApplication::processEvents();

        // The screen before and after a forced full repaint must match pixel for pixel.
        const QImage shown = OnScreen(view);
        view.viewport()->repaint();
        QCOMPARE(shown, OnScreen(view));
    }

private:
    ShownWindow window;
};

// Creates the application and runs every private slot of TestView; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestView)
#include "tst_view.moc"
