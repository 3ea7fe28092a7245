/*
 * Tests the main window's batch-add dialog: its form and defaults, the names it makes from a
 * prefix, a count and zero fill, the removal of existing matches while entry order is kept, and
 * that Cancel changes nothing. Each test function gets a fresh shown window in init() that
 * cleanup() destroys. OnBatchDialog registers a handler for the next modal widget before
 * DoBatchAddPlayers opens the dialog, and AcceptWith fills in the form and presses Ok.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

#include <functional>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "modelcheck.h"
#include "shownwindow.h"
#include "testsupport.h"

using BracketFixture::AddPlayer;
using BracketFixture::Child;
using BracketFixture::Names;
using BracketFixture::Press;

namespace {

// Handles the batch dialog as soon as it runs modally.
void OnBatchDialog(std::function<void(QDialog &)> handle)
{
    // The handler is registered before the dialog is opened, since the dialog runs modally once
    // DoBatchAddPlayers is called.
    BracketFixture::OnNextModal([handle](QWidget *widget) {
        // A failed check must not leave the dialog waiting; closing a
        // dialog rejects it.
        const auto closeLeftover = qScopeGuard([widget] {
            if (widget->isVisible())
                widget->close();
        });
        auto *dialog = qobject_cast<QDialog *>(widget);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("BatchAddPlayerDialog"));
        handle(*dialog);
    });
}

void AcceptWith(const QString &prefix, int count, bool fillZero)
{
    // Captures by value, because the handler runs after AcceptWith has returned.
    OnBatchDialog([=](QDialog &dialog) {
        Child<QLineEdit>(&dialog, "txtPrefix")->setText(prefix);
        Child<QSpinBox>(&dialog, "spinBoxPlayerCount")->setValue(count);
        Child<QCheckBox>(&dialog, "checkBoxFillZero")->setChecked(fillZero);
        Press(&dialog, QDialogButtonBox::Ok);
    });
}

} // namespace

class TestBatchAdd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }
    void init()
    {
        QVERIFY(window.Start());
        // The controller pointer comes from each new window and is cleared together with it in
        // cleanup().
        controller = window->controller;
    }
    void cleanup()
    {
        window.End();
        controller = nullptr;
    }

    void formOpensWithDefaults();
    void names_data();
    void names();
    void defaultsAddOneToEight();
    void existingPlayersLoseMatchesAndKeepEntryOrder();
    void cancelChangesNothing();

private:
    ShownWindow window;
    Controller *controller = nullptr;
};

void TestBatchAdd::formOpensWithDefaults()
{
    OnBatchDialog([this](QDialog &dialog) {
        QCOMPARE(dialog.parentWidget(), window.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch Add Players..."));
        QCOMPARE(dialog.size(), QSize(351, 114));
        QCOMPARE(Child<QLabel>(&dialog, "label")->text(), QStringLiteral("&Player Count:"));
        QCOMPARE(Child<QLabel>(&dialog, "label_2")->text(), QStringLiteral("P&refix:"));
        const QSpinBox *count = Child<QSpinBox>(&dialog, "spinBoxPlayerCount");
        QCOMPARE(count->minimum(), 1);
        QCOMPARE(count->maximum(), 100000);
        QCOMPARE(count->value(), 8);
        QCOMPARE(count->prefix(), QString());
        const QCheckBox *fill = Child<QCheckBox>(&dialog, "checkBoxFillZero");
        QCOMPARE(fill->text(), QStringLiteral("&Fill with 0"));
        QVERIFY(fill->isChecked());
        QCOMPARE(Child<QLineEdit>(&dialog, "txtPrefix")->text(), QString());
        QCOMPARE(Child<QDialogButtonBox>(&dialog, "buttonBox")->standardButtons(),
                 QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        for (const char *name : {"verticalLayout_2", "verticalLayout", "horizontalLayout", "horizontalLayout_2"})
            QVERIFY2(dialog.findChild<QLayout *>(QLatin1String(name)), name);
        // Nothing of an earlier use is remembered.
        Child<QLineEdit>(&dialog, "txtPrefix")->setText(QStringLiteral("X"));
        Child<QSpinBox>(&dialog, "spinBoxPlayerCount")->setValue(3);
        Press(&dialog, QDialogButtonBox::Cancel);
    });
    window->DoBatchAddPlayers();
    // A failed check leaves the first handler early; stopping here keeps the second dialog from
    // opening with no handler to answer it.
    if (QTest::currentTestFailed())
        return;
    OnBatchDialog([](QDialog &dialog) {
        QCOMPARE(Child<QLineEdit>(&dialog, "txtPrefix")->text(), QString());
        QCOMPARE(Child<QSpinBox>(&dialog, "spinBoxPlayerCount")->value(), 8);
        Press(&dialog, QDialogButtonBox::Cancel);
    });
    window->DoBatchAddPlayers();
}

void TestBatchAdd::names_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fillZero");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("samples"); // "row=name"

    // Zero fill pads to the width of the count: 12 gives two digits, P01 to P12, and 100 gives
    // three, 001 to 100.
    QTest::newRow("P01 to P12") << "P" << 12 << true << 12 << QStringList({"0=P01", "8=P09", "9=P10", "11=P12"});
    QTest::newRow("P1 to P12") << "P" << 12 << false << 12 << QStringList({"0=P1", "8=P9", "9=P10", "11=P12"});
    QTest::newRow("001 to 100") << "" << 100 << true << 100 << QStringList({"0=001", "9=010", "98=099", "99=100"});
    QTest::newRow("01 to 10") << "" << 10 << true << 10 << QStringList({"0=01", "9=10"});
    QTest::newRow("1 to 10") << "" << 10 << false << 10 << QStringList({"0=1", "9=10"});
    // The prefix is kept exactly as typed, blanks included, in front of the number.
    QTest::newRow("prefix ending in a blank") << "Team " << 3 << true << 3
                                              << QStringList({"0=Team 1", "1=Team 2", "2=Team 3"});
    QTest::newRow("prefix with blanks around") << "  A " << 2 << false << 2 << QStringList({"0=  A 1", "1=  A 2"});
    // A count of 1 needs one digit, so zero fill adds nothing: Solo1.
    QTest::newRow("one player") << "Solo" << 1 << true << 1 << QStringList({"0=Solo1"});
}

void TestBatchAdd::names()
{
    QFETCH(QString, prefix);
    QFETCH(int, count);
    QFETCH(bool, fillZero);
    QFETCH(int, added);
    QFETCH(QStringList, samples);

    AcceptWith(prefix, count, fillZero);
    window->DoBatchAddPlayers();

    const QStringList names = Names(controller->players);
    QCOMPARE(names.size(), added);
    for (const QString &sample : std::as_const(samples)) {
        const int split = sample.indexOf(QLatin1Char('='));
        // Each sample "row=name" is split at '='; "9=P10" checks that row 9 holds P10.
        QCOMPARE(names.at(sample.left(split).toInt()), sample.mid(split + 1));
    }
    // The entry order must list the new players in the same order as the rows.
    QCOMPARE(Names(controller->entryOrder), names);
    MODELCHECK(*controller);
}

void TestBatchAdd::defaultsAddOneToEight()
{
    OnBatchDialog([](QDialog &dialog) { Press(&dialog, QDialogButtonBox::Ok); });
    window->DoBatchAddPlayers();
    // The default form is count 8, no prefix and zero fill on; 8 needs only one digit, so the
    // names are 1 to 8.
    QCOMPARE(Names(controller->players), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    for (int row = 0; row < 8; ++row) {
        // Each row's index equals its position, and memo and logo file start empty.
        QCOMPARE(controller->players.at(row)->index, row);
        QCOMPARE(controller->players.at(row)->memo, QString());
        QCOMPARE(controller->players.at(row)->logoFile, QString());
    }
}

void TestBatchAdd::existingPlayersLoseMatchesAndKeepEntryOrder()
{
    PlayerNode *a = AddPlayer(*controller, QStringLiteral("A"));
    PlayerNode *b = AddPlayer(*controller, QStringLiteral("B"));
    PlayerNode *c = AddPlayer(*controller, QStringLiteral("C"));
    PlayerNode *d = AddPlayer(*controller, QStringLiteral("D"));
    MatchNode *first = controller->MakeMatch(a, d);
    controller->SetWinner(first, 0);
    controller->MakeMatch(b, c);
    controller->MakeMatch(&controller->matches.at(1)->result, &controller->matches.at(0)->result);
    // Before the batch add, the rows follow the bracket rather than entry order: D, A, C, B.
    QCOMPARE(Names(controller->players), QStringList({"D", "A", "C", "B"}));

    AcceptWith(QStringLiteral("N"), 2, true);
    window->DoBatchAddPlayers();
    // A batch add removes every match and returns the rows to entry order, with the new players
    // after A to D.
    QVERIFY(controller->matches.isEmpty());
    QCOMPARE(Names(controller->players), QStringList({"A", "B", "C", "D", "N1", "N2"}));
    QCOMPARE(Names(controller->entryOrder), Names(controller->players));
    MODELCHECK(*controller);
}

void TestBatchAdd::cancelChangesNothing()
{
    PlayerNode *a = AddPlayer(*controller, QStringLiteral("A"));
    PlayerNode *b = AddPlayer(*controller, QStringLiteral("B"));
    controller->MakeMatch(a, b);
    // The spy is made after the set-up, so it only counts signals from the cancelled dialog.
    QSignalSpy spy(controller, &Controller::valueChanged);

    OnBatchDialog([](QDialog &dialog) {
        Child<QSpinBox>(&dialog, "spinBoxPlayerCount")->setValue(20);
        Press(&dialog, QDialogButtonBox::Cancel);
    });
    window->DoBatchAddPlayers();
    // The rows stay B, A as the one match left them, that match remains, and no valueChanged is
    // emitted.
    QCOMPARE(Names(controller->players), QStringList({"B", "A"}));
    QCOMPARE(controller->matches.size(), 1);
    QCOMPARE(spy.size(), 0);
}

QTEST_MAIN(TestBatchAdd)
#include "tst_batchadd.moc"
