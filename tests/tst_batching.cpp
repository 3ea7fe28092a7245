// Every bulk operation runs its single edits inside one batch. These tests
// run each of them both ways on the same document, batched and one edit at a
// time, and require the same end state: rows, matches, levels, winners,
// ranks, tables, every item's place and content, the layout, the view's
// scrolling and the window title.

#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QTextDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>

#include <functional>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "files/playerimport.h"
#include "files/prompt.h"
#include "model/settingsstore.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "scene/richtextitem.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

namespace {

using Operation = std::function<void(MainWindow &)>;

// Prints each coordinate with up to twelve significant digits, so positions that differ only past
// the default six still give different lines: 100.0000001 prints as 100.0000001 here, where six
// digits would print 100.
QString Point(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

// Gives a null item as "-", so a player without that text still yields a line that can be
// compared.
QString Text(const RichTextItem *text)
{
    if (!text)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2pt %3 at %4")
        .arg(text->toHtml(), QString::number(text->font().pointSize()), text->defaultTextColor().name(),
             Point(text->pos()));
}

// The whole visible and stored state of a window, one line per fact, so that
// a difference names what differs.
QStringList Snapshot(MainWindow &window)
{
    const Controller &controller = *window.controller;
    QStringList lines;
    lines << QStringLiteral("title %1").arg(window.windowTitle());
    // Layout::W, H and S are static, so snapshotting them catches an operation that leaves them
    // different in the two modes.
    lines << QStringLiteral("layout W %1 H %2 S %3").arg(Layout::W).arg(Layout::H).arg(Layout::S);

    // Names a node by its player's row when it has no match, else by its match's 1-based place in
    // controller.matches, so no name depends on pointer values, which differ between the two
    // windows.
    auto positionName = [&controller](const PlayerNode *node) {
        if (!node->match)
            return QStringLiteral("row %1").arg(node->info->index);
        // indexOf gives -1 for a match not in the list, which reads as "match #0".
        return QStringLiteral("match #%1").arg(controller.matches.indexOf(node->match) + 1);
    };
    for (const PlayerInfo *record : controller.players)
        lines << QStringLiteral("row %1: %2 rank %3 logo %4").arg(record->index).arg(record->name).arg(record->rank)
                     .arg(record->logoFile);
    for (const PlayerInfo *record : controller.entryOrder)
        lines << QStringLiteral("entered %1").arg(record->name);
    for (const MatchNode *match : controller.matches)
        lines << QStringLiteral("match level %1: %2 vs %3, winner %4")
                     .arg(match->result.level)
                     .arg(positionName(match->player1), positionName(match->player2),
                          match->result.info ? match->result.info->name : QStringLiteral("none"));
    for (const PlayerInfo *record : window.resultTable->rows)
        lines << QStringLiteral("result %1 %2").arg(record->name).arg(record->rank);
    lines << QStringLiteral("order table %1x%2").arg(window.orderTable->width()).arg(window.orderTable->height());
    lines << QStringLiteral("result table %1x%2").arg(window.resultTable->width()).arg(window.resultTable->height());

    // Any item that qgraphicsitem_cast does not find to be a Player is read as a Match by the
    // static_cast below.
    for (const Item *item : controller.items) {
        if (const auto *player = qgraphicsitem_cast<const Player *>(item)) {
            const QGraphicsPixmapItem *logo = player->logo;
            lines << QStringLiteral("player item of %1 at %2: logo %3, name %4, memo %5")
                         .arg(positionName(player->node), Point(player->pos()),
                              logo ? QStringLiteral("%1x%2 at %3")
                                         .arg(logo->pixmap().width())
                                         .arg(logo->pixmap().height())
                                         .arg(Point(logo->pos()))
                                   : QStringLiteral("-"),
                              Text(player->nameText), Text(player->memoText));
        } else {
            const auto *match = static_cast<const Match *>(item);
            QStringList segments;
            // Inside this loop `lines` names each of the three segment lists; the snapshot's own
            // list is back in scope at the append after the loop.
            for (const auto *lines : {&match->player1Lines, &match->player2Lines, &match->resultLines}) {
                for (const QGraphicsLineItem *line : *lines)
                    segments << QStringLiteral("%1-%2 %3/%4")
                                    .arg(Point(line->line().p1()), Point(line->line().p2()),
                                         line->pen().color().name(), QString::number(line->pen().widthF()));
            }
            lines << QStringLiteral("match item at %1: %2").arg(Point(match->pos()), segments.join(QStringLiteral("; ")));
        }
        // Records whether the item sits in the window's scene, so an item left out of it or
        // dropped from it still counts as a difference.
        lines << QStringLiteral("  in scene %1").arg(item->scene() == window.scene);
    }
    lines << QStringLiteral("scene rect %1 %2").arg(Point(window.view->sceneRect().topLeft()),
                                                    Point(window.view->sceneRect().bottomRight()));
    lines << QStringLiteral("button at %1").arg(Point(window.addPlayerProxy->pos()));
    // The scroll bar values stand for the view's scrolling; they are compared like any other line.
    lines << QStringLiteral("scrolled to %1, %2")
                 .arg(window.view->horizontalScrollBar()->value())
                 .arg(window.view->verticalScrollBar()->value());
    lines << QStringLiteral("modified %1").arg(window.fileOpenUtility->modified);
    return lines;
}

// Only name, memo and logo file are set; the other PlayerInfo fields keep their defaults, and
// empty memo and logo are the default.
PlayerNode *Add(MainWindow &window, const QString &name, const QString &memo = QString(),
                const QString &logo = QString())
{
    PlayerInfo info;
    info.name = name;
    info.memo = memo;
    info.logoFile = logo;
    return window.controller->AddPlayer(info);
}

// Names run from P1 up, so a count of 3 adds P1, P2 and P3; a count of 0 or less adds none.
void AddNumbered(MainWindow &window, int count)
{
    for (int i = 1; i <= count; ++i)
        Add(window, QStringLiteral("P%1").arg(i));
}

// Fills in and confirms the batch dialog the moment it opens.
void BatchAdd(MainWindow &window, const QString &prefix, int count, bool fillZero)
{
    // The handler must be in place before DoBatchAddPlayers, the call that opens the dialog. The
    // object names must match the dialog's, since findChild gives null for a name it cannot find.
    BracketFixture::OnNextModal([=](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPrefix"))->setText(prefix);
        dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxPlayerCount"))->setValue(count);
        dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxFillZero"))->setChecked(fillZero);
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
    window.DoBatchAddPlayers();
}

// A hand-made bracket with a logo, a memo, a winner and a free player.
void HandMade(MainWindow &window, const QString &logo)
{
    Controller &controller = *window.controller;
    PlayerNode *a = Add(window, QStringLiteral("Alice"), QStringLiteral("club"), logo);
    PlayerNode *b = Add(window, QStringLiteral("<b>Bob</b>"));
    PlayerNode *c = Add(window, QStringLiteral("Carol with a long name"));
    PlayerNode *d = Add(window, QStringLiteral("Dan"));
    Add(window, QStringLiteral("Eve"));
    // A meets C and B meets D. Index 1 is the second entry, as the arranged setup's 0-or-1 choice
    // shows, so Carol wins the first match.
    MatchNode *first = controller.MakeMatch(a, c);
    MatchNode *second = controller.MakeMatch(b, d);
    controller.SetWinner(first, 1);
    // The later match takes Bob and Dan's result as its first entry and the first match's result
    // as its second, while Eve stays free.
    controller.MakeMatch(&second->result, &first->result);
}

} // namespace

class TestBatching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::IsolateProgram();
        // A 40x30 picture, saved as logo.png in the temporary folder; if the save fails, QVERIFY
        // fails the whole test case.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        logo = folder.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(logo));
    }
    // Turns batching back on after each data row, so a row that ends early with batching off does
    // not carry it into the next row.
    void cleanup() { Controller::SetBatching(true); }

    void sameEndStateBothWays_data();
    void sameEndStateBothWays();

private:
    // Runs setup batched, then the operation batched or not, and returns
    // the window's state.
    QStringList Run(bool roundNumbers, const Operation &setup, const Operation &operation, bool batched)
    {
        // Written before the window is made, so the window is built with the setting already in
        // place.
        SettingsStore().setValue(QStringLiteral("show_round_number"), roundNumbers);
        // The same seed for both runs makes random arrangement give the same bracket batched and
        // unbatched; it is cleared again before returning.
        Controller::SetRandomSeed(7);
        ShownWindow window;
        if (!window.Start())
            return {QStringLiteral("window not shown")};
        // Setup always runs batched, since batching is switched only after it, so only the
        // operation differs between the two runs.
        setup(*window);
        // Clearing the flag and refreshing the title make both reflect the operation alone, not
        // the setup.
        window->fileOpenUtility->modified = false;
        window->OnFileStateChanged(window->fileOpenUtility->FileName(), false);
        Controller::SetBatching(batched);
        operation(*window);
        // Lets queued events run before batching is restored and the state is read.
        QCoreApplication::processEvents();
        Controller::SetBatching(true);
        const QString violation = ModelCheck::Violation(*window->controller);
        QStringList state = Snapshot(*window);
        // A model fault goes first in the state, ahead of the snapshot.
        if (!violation.isEmpty())
            state.prepend(QStringLiteral("model fault: ") + violation);
        Controller::SetRandomSeed(std::nullopt);
        return state;
    }

    // Holds the logo, the player list and the saved document; the folder is removed together with
    // the test object.
    QTemporaryDir folder;
    QString logo;
};

void TestBatching::sameEndStateBothWays_data()
{
    QTest::addColumn<Operation>("setup");
    QTest::addColumn<Operation>("operation");

    // Copied into a local so that the lambdas below capture a value of their own, not the test
    // object's member.
    const QString logoFile = logo;
    const QString list = folder.filePath(QStringLiteral("players.txt"));
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // Besides plain names, the list holds an empty line, a name padded with spaces and one
        // long name.
        file.write("Zed\n\n  spaced  \nYan\nXu with a much longer name than the others\n");
    }
    const QString document = folder.filePath(QStringLiteral("saved.lmr"));
    const Operation none = [](MainWindow &) {};
    const Operation handMade = [logoFile](MainWindow &window) { HandMade(window, logoFile); };
    // Eleven players are arranged. Each level-1 match is won by the entry holding its first leaf:
    // index 0 when that entry is player1, else 1. The first match in the list then gets winner 1
    // through the controller.
    const Operation arranged = [](MainWindow &window) {
        AddNumbered(window, 11);
        window.DoAutoArrangeBrackets();
        // The loop runs over a copy of the match list taken before any winner is set.
        const QList<MatchNode *> matches = window.controller->matches;
        for (MatchNode *match : matches) {
            if (match->result.level == 1)
                match->SetWinner(match->result.FirstLeaf() == match->player1 ? 0 : 1);
        }
        window.controller->SetWinner(matches.first(), 1);
    };
    const Operation autoArrange = [](MainWindow &window) { window.DoAutoArrangeBrackets(); };

    QTest::newRow("batch add to an empty document")
        << none << Operation([](MainWindow &window) { BatchAdd(window, QStringLiteral("P"), 12, true); });
    QTest::newRow("batch add to a bracket")
        << handMade << Operation([](MainWindow &window) { BatchAdd(window, QStringLiteral("Team "), 9, false); });
    QTest::newRow("import into a bracket")
        << handMade << Operation([list](MainWindow &window) { PlayerImport::ReadFile(*window.controller, list); });
    QTest::newRow("auto arrange 17 players")
        << Operation([](MainWindow &window) { AddNumbered(window, 17); }) << autoArrange;
    QTest::newRow("auto arrange over a hand-made bracket") << handMade << autoArrange;
    QTest::newRow("auto arrange one player")
        << Operation([](MainWindow &window) { AddNumbered(window, 1); }) << autoArrange;
    QTest::newRow("random arrange 13 players")
        << Operation([](MainWindow &window) { AddNumbered(window, 13); })
        << Operation([](MainWindow &window) { window.DoRandomArrangeBrackets(); });
    QTest::newRow("clear an arranged bracket")
        << arranged << Operation([](MainWindow &window) { window.DoClearBrackets(); });
    QTest::newRow("clear a hand-made bracket")
        << handMade << Operation([](MainWindow &window) { window.DoClearBrackets(); });
    QTest::newRow("open a saved bracket")
        << Operation([arranged, document](MainWindow &window) {
               arranged(window);
               window.controller->SaveDocument(document);
               window.fileOpenUtility->modified = false;
               window.fileOpenUtility->NewFile();
           })
        << Operation([document](MainWindow &window) { window.fileOpenUtility->OpenFile(document); });
    QTest::newRow("new document after a bracket")
        << handMade << Operation([](MainWindow &window) { window.fileOpenUtility->NewFile(); });
}

void TestBatching::sameEndStateBothWays()
{
    QFETCH(Operation, setup);
    QFETCH(Operation, operation);
    // Each row runs under both round-number settings, each with one unbatched run and one batched
    // run.
    for (const bool roundNumbers : {false, true}) {
        const QStringList single = Run(roundNumbers, setup, operation, false);
        const QStringList batched = Run(roundNumbers, setup, operation, true);
        // Walks to the end of the longer list; value(i) gives an empty string past the end of a
        // list, so a missing line shows up as a mismatch.
        for (int i = 0; i < qMax(single.size(), batched.size()); ++i) {
            // Only the batched run is checked for a fault here. A fault in the single run is
            // prepended to its list, so it shows as a difference on the first line.
            QVERIFY2(!batched.value(i).startsWith(QLatin1String("model fault")), qPrintable(batched.value(i)));
            QVERIFY2(batched.value(i) == single.value(i),
                     qPrintable(QStringLiteral("round numbers %1, line %2:\n batched: %3\n single:  %4")
                                    .arg(roundNumbers)
                                    .arg(i)
                                    .arg(batched.value(i), single.value(i))));
        }
    }
}

// QTEST_MAIN creates the application object the widget-based windows need, then runs the test
// slots.
QTEST_MAIN(TestBatching)
#include "tst_batching.moc"
