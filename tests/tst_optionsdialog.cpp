/*
 * Drives the modal options dialog opened by Options::ExecDialog and checks its layout, its
 * widgets' contents, and what OK and Cancel do to the Options object, the settings store and the
 * main window's drawing. ExecDialog blocks, so each test queues its checks with WhenShown before
 * making the call. A zero-delay timer then fires inside the dialog's event loop, wraps the active
 * modal dialog in a Form that fetches every widget by object name, and runs the callback, which
 * ends by accepting or rejecting. Colour pickers are answered in order from a queue filled by
 * Prompt::PushAnswer, and Prompt::Log records the colour each picker was opened on.
 */
#include <QtTest>

#include <QComboBox>
#include <QGraphicsLineItem>
#include <QGridLayout>
#include <QTextDocument>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/prompt.h"
#include "model/options.h"
#include "model/settingsstore.h"
#include "scene/item.h"
#include "scene/richtextitem.h"
#include "testsupport.h"

namespace {

// The options dialog's widgets, found by their object names.
struct Form
{
    // Every lookup happens here, once, so a renamed or missing widget stops the run at the first
    // dialog opened, with the missing object's name in the message.
    explicit Form(QDialog *dialog)
        : dialog(dialog)
        , editLogoSizeX(find<QLineEdit>("editLogoSizeX"))
        , editLogoSizeY(find<QLineEdit>("editLogoSizeY"))
        , editXSpace(find<QLineEdit>("editXSpace"))
        , editYSpace(find<QLineEdit>("editYSpace"))
        , comboPlayerFontSize(find<QComboBox>("comboPlayerFontSize"))
        , btnPlayerFontColor(find<QPushButton>("btnPlayerFontColor"))
        , comboMemoFontSize(find<QComboBox>("comboMemoFontSize"))
        , btnMemoFontColor(find<QPushButton>("btnMemoFontColor"))
        , comboLineThickness(find<QComboBox>("comboLineThickness"))
        , btnLineColor(find<QPushButton>("btnLineColor"))
        , comboWinnerLineThickness(find<QComboBox>("comboWinnerLineThickness"))
        , btnWinnerLineColor(find<QPushButton>("btnWinnerLineColor"))
        , buttonBox(find<QDialogButtonBox>("buttonBox"))
    {
    }

    template <typename T> T *find(const char *name) const
    {
        // findChild searches all descendants by default, so widgets nested inside container
        // widgets are found as well.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        // qFatal is used because a constructor cannot report a test failure; it aborts the whole
        // test program.
        if (!widget)
            qFatal("the options dialog lacks %s", name);
        return widget;
    }

    QList<QPushButton *> colorButtons() const
    {
        // Listed in the order of the dialog's rows. The tests click the buttons in this order, so
        // this is also the order in which queued Prompt answers are used.
        return {btnPlayerFontColor, btnMemoFontColor, btnLineColor, btnWinnerLineColor};
    }

    QDialog *dialog;
    QLineEdit *editLogoSizeX, *editLogoSizeY, *editXSpace, *editYSpace;
    QComboBox *comboPlayerFontSize;
    QPushButton *btnPlayerFontColor;
    QComboBox *comboMemoFontSize;
    QPushButton *btnMemoFontColor;
    QComboBox *comboLineThickness;
    QPushButton *btnLineColor;
    QComboBox *comboWinnerLineThickness;
    QPushButton *btnWinnerLineColor;
    QDialogButtonBox *buttonBox;
};

// Runs the callback on the options dialog once it is shown modally; the
// callback closes it.
void WhenShown(const std::function<void(const Form &)> &callback)
{
    // With zero delay the timer fires only once an event loop runs, which here is the modal loop
    // that ExecDialog starts, so the dialog is already up and active.
    QTimer::singleShot(0, [callback] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("OptionsDialog"));
        // A Form is built on each call, so its lookups run against the dialog that was just
        // opened.
        callback(Form(dialog));
        // A failed check leaves the dialog open; close it so the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Opens the options dialog on the default options, runs the checks on it
// and closes it unchanged.
void Inspect(const std::function<void(const Form &)> &checks)
{
    Options options;
    WhenShown(checks);
    // The checks never accept, so ExecDialog must report the dialog as not accepted, whether the
    // checks closed it or WhenShown rejected it.
    QVERIFY(!options.ExecDialog(nullptr));
}

QColor ShownColor(const QPushButton *button)
{
    // A swatch counts as showing a colour only when its background is auto-filled. Otherwise an
    // invalid QColor is returned, so an unpainted button fails any colour comparison.
    return button->autoFillBackground() ? button->palette().color(QPalette::Button) : QColor();
}

QStringList StoredKeys()
{
    // Lists the keys now held in the store; an empty list means nothing was saved.
    return SettingsStore().allKeys();
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    // Runs before each test. The checks below expect default options, an empty store and no queued
    // colour answers at their start.
    void init() { TestSupport::ResetProgram(); }

    void titleAndSize()
    {
        Inspect([](const Form &form) {
            QCOMPARE(form.dialog->windowTitle(), QStringLiteral("Options..."));
            // A fixed size for the dialog as shown; any change to the form's geometry shows up
            // here.
            QCOMPARE(form.dialog->size(), QSize(288, 385));
        });
    }

    void tabOrderFollowsTheForm()
    {
        Inspect([](const Form &form) {
            const QList<QWidget *> order = {form.editLogoSizeX, form.editLogoSizeY, form.editXSpace, form.editYSpace,
                form.comboPlayerFontSize, form.btnPlayerFontColor, form.comboMemoFontSize, form.btnMemoFontColor,
                form.comboLineThickness, form.btnLineColor, form.comboWinnerLineThickness, form.btnWinnerLineColor};
            QList<QWidget *> tabbing;
            // Walks the focus chain from the first field, keeping each visible widget that a Tab
            // would stop on, until one more widget than the listed fields has been gathered. The
            // last widget kept is therefore the stop that follows the last colour button.
            for (QWidget *widget = order.first(); tabbing.size() <= order.size();
                 widget = widget->nextInFocusChain()) {
                if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(form.dialog))
                    tabbing << widget;
            }
            QCOMPARE(tabbing.mid(0, order.size()), order);
            // That extra stop must lie inside the button box: after the last colour button, Tab
            // moves on to OK or Cancel.
            QVERIFY(form.buttonBox->isAncestorOf(tabbing.last()));
        });
    }

    // Labels in column 0, each field across columns 1 to 3; the logo size's
    // two fields share row 0 with the "x" between them.
    void gridPlacesLabelsAndFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("cell");
        // Each cell holds row, column and column span. Row spans are not compared.
        QTest::newRow("labelLogoSize") << "labelLogoSize" << QList<int>({0, 0, 1});
        QTest::newRow("editLogoSizeX") << "editLogoSizeX" << QList<int>({0, 1, 1});
        QTest::newRow("label_2") << "label_2" << QList<int>({0, 2, 1});
        QTest::newRow("editLogoSizeY") << "editLogoSizeY" << QList<int>({0, 3, 1});
        const QList<QPair<const char *, const char *>> rows = {{"labelXSpace", "editXSpace"},
            {"labelYSpace", "editYSpace"}, {"labelPlayerFontSize", "comboPlayerFontSize"},
            {"labelPlayerColor", "btnPlayerFontColor"}, {"labelMemoSize", "comboMemoFontSize"},
            {"labelMemoColor", "btnMemoFontColor"}, {"labelLineThickness", "comboLineThickness"},
            {"labelLineColor", "btnLineColor"}, {"labelWinnerLineThickness", "comboWinnerLineThickness"},
            {"labelWinnerLineColor", "btnWinnerLineColor"}};
        // Rows start at 1 because row 0 holds the logo size. A pair's list index plus one is its
        // grid row; for example, labelYSpace and editYSpace sit on row 2.
        for (int row = 1; row <= rows.size(); ++row) {
            const auto &[label, field] = rows[row - 1];
            QTest::newRow(label) << QString::fromLatin1(label) << QList<int>({row, 0, 1});
            QTest::newRow(field) << QString::fromLatin1(field) << QList<int>({row, 1, 3});
        }
    }
    void gridPlacesLabelsAndFields()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, cell);
        Inspect([name, cell](const Form &form) {
            auto *grid = form.dialog->findChild<QGridLayout *>("gridLayout");
            QVERIFY(grid);
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            // The cell is read from the layout's own record of the widget, not from its geometry,
            // so the check does not depend on sizes.
            grid->getItemPosition(grid->indexOf(grid->parentWidget()->findChild<QWidget *>(name)), &row, &column,
                                  &rowSpan, &columnSpan);
            QCOMPARE(QList<int>({row, column, columnSpan}), cell);
        });
    }

    void numberFieldsTakeDigitsOnlyAlignedRight_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"editLogoSizeX", "editLogoSizeY", "editXSpace", "editYSpace"})
            QTest::newRow(name) << QByteArray(name);
    }
    void numberFieldsTakeDigitsOnlyAlignedRight()
    {
        QFETCH(QByteArray, name);
        Inspect([name](const Form &form) {
            const QLineEdit *edit = form.find<QLineEdit>(name.constData());
            QVERIFY(edit->validator());
            // Three samples: plain digits are accepted, while a letter or a minus sign is
            // rejected, so no negative or textual value can be typed.
            QString digits = QStringLiteral("120"), letters = QStringLiteral("12a"), minus = QStringLiteral("-5");
            int pos = 0;
            QCOMPARE(edit->validator()->validate(digits, pos), QValidator::Acceptable);
            QCOMPARE(edit->validator()->validate(letters, pos), QValidator::Invalid);
            QCOMPARE(edit->validator()->validate(minus, pos), QValidator::Invalid);
            // alignment is a set of flags. Only the right-alignment bit is required, so a vertical
            // flag may be set alongside it.
            QVERIFY(edit->alignment() & Qt::AlignRight);
        });
    }

    void listsOfferTheSizesAndWidths_data()
    {
        const QStringList sizes = {
            "6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
        const QStringList widths = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12"};
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("player font size") << QByteArray("comboPlayerFontSize") << sizes;
        // The memo list has one extra entry at the end for hiding the memo. Other tests select it
        // by index count() - 1.
        QTest::newRow("memo font size") << QByteArray("comboMemoFontSize") << sizes + QStringList{"0 (Not Show)"};
        QTest::newRow("line thickness") << QByteArray("comboLineThickness") << widths;
        QTest::newRow("winner line thickness") << QByteArray("comboWinnerLineThickness") << widths;
    }
    void listsOfferTheSizesAndWidths()
    {
        QFETCH(QByteArray, name);
        QFETCH(QStringList, texts);
        Inspect([name, texts](const Form &form) {
            const QComboBox *combo = form.find<QComboBox>(name.constData());
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            QCOMPARE(shown, texts);
        });
    }

    // Each width entry pictures a black line of its width across a blank strip.
    void widthEntriesPictureTheirLine()
    {
        Inspect([](const Form &form) {
            // Icons are 50 by 16. The thickest entry (index 10, width 12) must be black on the
            // centre row and 5 pixels above it, but not on the top edge. The thinnest entry (width
            // 1) must be black only on its centre row and must stop short of the strip's ends.
            QCOMPARE(form.comboLineThickness->iconSize(), QSize(50, 16));
            const QImage thickest = form.comboWinnerLineThickness->itemIcon(10).pixmap(QSize(50, 16)).toImage();
            QCOMPARE(thickest.size(), QSize(50, 16));
            QCOMPARE(thickest.pixelColor(25, 8), QColor(Qt::black));
            QCOMPARE(thickest.pixelColor(25, 3), QColor(Qt::black));
            QVERIFY(thickest.pixelColor(25, 0) != QColor(Qt::black));
            const QImage thinnest = form.comboLineThickness->itemIcon(0).pixmap(QSize(50, 16)).toImage();
            QCOMPARE(thinnest.pixelColor(25, 8), QColor(Qt::black));
            QVERIFY(thinnest.pixelColor(25, 5) != QColor(Qt::black));
            QVERIFY(thinnest.pixelColor(2, 8) != QColor(Qt::black));
            QVERIFY(thinnest.pixelColor(48, 8) != QColor(Qt::black));
        });
    }

    void colorButtonsAreFlatSwatches_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : {"btnPlayerFontColor", "btnMemoFontColor", "btnLineColor", "btnWinnerLineColor"})
            QTest::newRow(name) << QByteArray(name);
    }
    void colorButtonsAreFlatSwatches()
    {
        QFETCH(QByteArray, name);
        Inspect([name](const Form &form) {
            const QPushButton *button = form.find<QPushButton>(name.constData());
            // Flat, textless and fixed in height, the button shows only the filled background that
            // ShownColor reads.
            QVERIFY(button->isFlat());
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        });
    }

    void showsTheDefaults()
    {
        Inspect([](const Form &form) {
            // Sizes and widths are read as each combo's current text, and colours through each
            // button's palette.
            QCOMPARE(form.editLogoSizeX->text(), QStringLiteral("80"));
            QCOMPARE(form.editLogoSizeY->text(), QStringLiteral("80"));
            QCOMPARE(form.editXSpace->text(), QStringLiteral("80"));
            QCOMPARE(form.editYSpace->text(), QStringLiteral("60"));
            QCOMPARE(form.comboPlayerFontSize->currentText(), QStringLiteral("14"));
            QCOMPARE(form.comboMemoFontSize->currentText(), QStringLiteral("10"));
            QCOMPARE(form.comboLineThickness->currentText(), QStringLiteral("2"));
            QCOMPARE(form.comboWinnerLineThickness->currentText(), QStringLiteral("3"));
            QCOMPARE(ShownColor(form.btnPlayerFontColor), QColor(QRgb(0x000000)));
            QCOMPARE(ShownColor(form.btnMemoFontColor), QColor(QRgb(0xa0a0a4)));
            QCOMPARE(ShownColor(form.btnLineColor), QColor(QRgb(0xa0a0a4)));
            QCOMPARE(ShownColor(form.btnWinnerLineColor), QColor(QRgb(0x3e9eff)));
        });
    }

    void notShowIsStoredAsTheEndMarker()
    {
        Options options;
        WhenShown([](const Form &form) {
            // The last memo entry is the hidden choice. Accepting it stores -1, not the 0 its
            // label shows, and reopening the dialog maps -1 back to that entry.
            form.comboMemoFontSize->setCurrentIndex(form.comboMemoFontSize->count() - 1);
            form.dialog->accept();
        });
        QVERIFY(options.ExecDialog(nullptr));
        QCOMPARE(options.memoFontSize, -1);
        // OK writes the store itself; the test makes no separate Save call.
        QCOMPARE(SettingsStore().value("memofontsize").toInt(), -1);

        Options reloaded;
        reloaded.Load();
        QCOMPARE(reloaded.memoFontSize, -1);
        WhenShown([](const Form &form) {
            QCOMPARE(form.comboMemoFontSize->currentText(), QStringLiteral("0 (Not Show)"));
            form.dialog->reject();
        });
        // Rejecting the reopened dialog must make ExecDialog return false.
        QVERIFY(!reloaded.ExecDialog(nullptr));
    }

    void unlistedValuesOpenOnTheFirstEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // Columns: the value put in the store, the entry the dialog opens on, and what OK then
        // saves. A size or width that is not in the list opens on index 0 and is saved as that
        // entry. A stored memo size of 0 opens on the hidden entry and is saved as -1.
        QTest::newRow("font size 13") << "playerfontsize" << 13 << "6" << 6;
        QTest::newRow("memo size 0") << "memofontsize" << 0 << "0 (Not Show)" << -1;
        QTest::newRow("memo size 13") << "memofontsize" << 13 << "6" << 6;
        QTest::newRow("thickness 11") << "linethickness" << 11 << "1" << 1;
        QTest::newRow("winner thickness 11") << "winnerlinethickness" << 11 << "1" << 1;
    }
    void unlistedValuesOpenOnTheFirstEntry()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        SettingsStore().setValue(key, stored);
        Options options;
        options.Load();

        WhenShown([key, shown](const Form &form) {
            const QHash<QString, QComboBox *> combos
                = {{"playerfontsize", form.comboPlayerFontSize}, {"memofontsize", form.comboMemoFontSize},
                    {"linethickness", form.comboLineThickness}, {"winnerlinethickness", form.comboWinnerLineThickness}};
            QCOMPARE(combos.value(key)->currentText(), shown);
            // Accepting without touching the combo saves the entry the dialog opened on, so the
            // stored value shows which entry it chose.
            form.dialog->accept();
        });
        QVERIFY(options.ExecDialog(nullptr));
        QCOMPARE(SettingsStore().value(key).toInt(), saved);
    }

    void cancelChangesNothing()
    {
        Options options;
        // One answer per colour button, used in colorButtons order, so yellow goes to the winner
        // line button.
        for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)})
            Prompt::PushAnswer(color);
        WhenShown([](const Form &form) {
            form.editLogoSizeX->setText("10");
            form.comboPlayerFontSize->setCurrentIndex(0);
            for (QPushButton *button : form.colorButtons())
                QTest::mouseClick(button, Qt::LeftButton);
            // The swatch changes while the dialog is open, yet Cancel must discard it along with
            // the text and combo edits.
            QCOMPARE(ShownColor(form.btnWinnerLineColor), QColor(Qt::yellow));
            form.buttonBox->button(QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(!options.ExecDialog(nullptr));

        // A freshly built Options supplies the constructor defaults to compare against.
        const Options defaults;
        QCOMPARE(options.iconSize, defaults.iconSize);
        QCOMPARE(options.playerFontSize, defaults.playerFontSize);
        QCOMPARE(options.playerFontColor, defaults.playerFontColor);
        QCOMPARE(options.winnerLineColor, defaults.winnerLineColor);
        // Cancel writes nothing at all to the store.
        QVERIFY(StoredKeys().isEmpty());
    }

    void okStoresTheChoices()
    {
        Options options;
        Prompt::PushAnswer(QColor(QRgb(0x102030)));
        Prompt::PushAnswer(QColor()); // the memo colour picker is cancelled
        Prompt::PushAnswer(QColor(QRgb(0x405060)));
        Prompt::PushAnswer(QColor(QRgb(0x708090)));
        WhenShown([](const Form &form) {
            form.editLogoSizeX->setText("120");
            form.editLogoSizeY->setText("");
            // An overflowing gap and an empty height are both taken by the form and come out as 0
            // after OK, as the checks below show.
            form.editXSpace->setText("99999999999");
            form.editYSpace->setText("25");
            form.comboPlayerFontSize->setCurrentText("36");
            form.comboMemoFontSize->setCurrentText("8");
            form.comboLineThickness->setCurrentText("12");
            form.comboWinnerLineThickness->setCurrentText("5");
            for (QPushButton *button : form.colorButtons())
                QTest::mouseClick(button, Qt::LeftButton);
            // A cancelled picker, answered with an invalid colour, leaves its swatch on the colour
            // it had before.
            QCOMPARE(ShownColor(form.btnMemoFontColor), QColor(QRgb(0xa0a0a4)));
            QCOMPARE(ShownColor(form.btnLineColor), QColor(QRgb(0x405060)));
            form.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(options.ExecDialog(nullptr));
        // Each picker opens on its button's colour from before the click, which here is each of
        // the four defaults.
        QCOMPARE(Prompt::Log(), QStringList({"color: #000000", "color: #a0a0a4", "color: #a0a0a4", "color: #3e9eff"}));

        QCOMPARE(options.iconSize, QSize(120, 0));
        QCOMPARE(options.xSpace, 0);
        QCOMPARE(options.ySpace, 25);
        QCOMPARE(options.playerFontSize, 36);
        QCOMPARE(options.memoFontSize, 8);
        QCOMPARE(options.lineThickness, 12);
        QCOMPARE(options.winnerLineThickness, 5);
        QCOMPARE(options.playerFontColor, QColor(QRgb(0x102030)));
        QCOMPARE(options.memoFontColor, QColor(QRgb(0xa0a0a4)));
        QCOMPARE(options.lineColor, QColor(QRgb(0x405060)));
        QCOMPARE(options.winnerLineColor, QColor(QRgb(0x708090)));

        Options reloaded;
        reloaded.Load();
        // Reloading from the store shows that OK saved the values, not only set them in memory.
        QCOMPARE(reloaded.iconSize, options.iconSize);
        QCOMPARE(reloaded.ySpace, 25);
        QCOMPARE(reloaded.playerFontSize, 36);
        QCOMPARE(reloaded.lineThickness, 12);
        QCOMPARE(reloaded.playerFontColor, QColor(QRgb(0x102030)));
        QCOMPARE(reloaded.winnerLineColor, QColor(QRgb(0x708090)));
    }

    // After OK the main window rebuilds every item with the new values;
    // after Cancel it leaves the drawing alone. Neither marks the document.
    void mainWindowRedrawsOnlyAfterOk()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        PlayerNode *ann = BracketFixture::AddPlayer(controller, "Ann", "North");
        PlayerNode *bob = BracketFixture::AddPlayer(controller, "Bob");
        MatchNode *match = controller.MakeMatch(bob, ann);
        controller.SetWinner(match, 0);
        // The document is marked unmodified and the title refreshed first, so the title check at
        // the end shows the options change did not mark the document.
        window.fileOpenUtility->modified = false;
        window.OnFileStateChanged(window.fileOpenUtility->FileName(), false);
        const QString title = window.windowTitle();

        Player *annItem = BracketFixture::PlayerItem(controller, ann);
        Match *matchItem = BracketFixture::MatchItem(controller, match);
        const QPointF winnerPlace = BracketFixture::PlayerItem(controller, &match->result)->pos();
        // The text document pointer identifies the item: after Cancel the same one must still be
        // in place, showing the item was not rebuilt.
        QTextDocument *nameShown = annItem->nameText->document();

        Prompt::PushAnswer(QColor(Qt::red));
        WhenShown([](const Form &form) {
            form.comboPlayerFontSize->setCurrentText("24");
            QTest::mouseClick(form.btnPlayerFontColor, Qt::LeftButton);
            form.editXSpace->setText("200");
            form.dialog->reject();
        });
        // The action opens the dialog modally from the main window, and the queued callback runs
        // inside it.
        window.optionsAction->trigger();
        QCOMPARE(annItem->nameText->document(), nameShown);
        QCOMPARE(annItem->nameText->font().pointSize(), 14);
        QCOMPARE(BracketFixture::PlayerItem(controller, &match->result)->pos(), winnerPlace);

        // Two answers, used in click order: red for the player font colour, dark green for the
        // winner line colour.
        Prompt::PushAnswer(QColor(Qt::red));
        Prompt::PushAnswer(QColor(Qt::darkGreen));
        WhenShown([](const Form &form) {
            form.comboPlayerFontSize->setCurrentText("24");
            QTest::mouseClick(form.btnPlayerFontColor, Qt::LeftButton);
            form.comboMemoFontSize->setCurrentIndex(form.comboMemoFontSize->count() - 1);
            form.comboLineThickness->setCurrentText("5");
            form.comboWinnerLineThickness->setCurrentText("8");
            QTest::mouseClick(form.btnWinnerLineColor, Qt::LeftButton);
            form.editXSpace->setText("200");
            form.dialog->accept();
        });
        window.optionsAction->trigger();

        // Both items are looked up again because OK rebuilds them; pointers taken earlier may no
        // longer refer to the items on show.
        annItem = BracketFixture::PlayerItem(controller, ann);
        matchItem = BracketFixture::MatchItem(controller, match);
        QCOMPARE(annItem->nameText->font().pointSize(), 24);
        QCOMPARE(annItem->nameText->defaultTextColor(), QColor(Qt::red));
        // Choosing the hidden memo entry removes the memo text item entirely.
        QVERIFY(!annItem->memoText);
        // The match was decided for its first entry (SetWinner with 0), so player1 lines and the
        // result lines take the winner pen, while player2 lines take the ordinary line pen.
        QCOMPARE(matchItem->player2Lines.value(0)->pen().width(), 5);
        QCOMPARE(matchItem->player1Lines.value(0)->pen().width(), 8);
        QCOMPARE(matchItem->player1Lines.value(0)->pen().color(), QColor(Qt::darkGreen));
        QCOMPARE(matchItem->resultLines.value(0)->pen().color(), QColor(Qt::darkGreen));
        // The column gap grew from 80 to 200.
        QVERIFY(BracketFixture::PlayerItem(controller, &match->result)->pos().x() >= winnerPlace.x() + 120);
        // An unchanged title means the document was not marked modified.
        QCOMPARE(window.windowTitle(), title);
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
