/*
 * Checks the program's two languages, English and Chinese, from the catalogue files through to
 * what the running window, scene, dialogs, prompts and exported files show. ReadCatalogue parses
 * the .ts XML into flat entries, which the catalogue tests compare with lupdate output and with
 * QTranslator lookups. StartWindow begins each window test: it destroys any window, resets program
 * state, writes the stored language setting if one is given, sets the default locale and builds a
 * new MainWindow. Shown then gathers the scene's words and the order table's measures, so a
 * switched view can be compared with a document reopened in the new language.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/localencoding.h"
#include "files/prompt.h"
#include "model/layout.h"
#include "model/settingsstore.h"
#include "scene/findbar.h"
#include "scene/item.h"
#include "scene/richtextitem.h"
#include "scene/zoomindicator.h"
#include "tables/ordertable.h"
#include "testsupport.h"

namespace {

// Both folders are reached from the test data folder: the source folder is what lupdate scans, and
// the catalogue folder holds the .ts files read directly.
const QString SourceFolder = QStringLiteral(LUMORA_TEST_DATA "/../../src");
const QString CatalogueFolder = QStringLiteral(LUMORA_TEST_DATA "/../../i18n");

// Decodes UTF-8 literals so the Chinese expectations compare as text, not as bytes.
QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// True if any character lies in the CJK Unified Ideographs block, U+4E00 to U+9FFF; full-width
// punctuation such as "：" alone does not count.
bool HasChinese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

// Needs two or more ASCII letters in a row, so a lone access key does not count: "新建(&N)" has no
// Latin word, while "OK" has one.
bool HasLatinWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

// One message of a .ts catalogue, flattened together with the name of its context; type is the
// translation's type attribute, and it is empty for a finished translation.
struct CatalogueEntry
{
    QString context;
    QString source;
    QString translation;
    QString type;
};

// Returns an empty list when the file cannot be opened, so callers check a minimum count to tell
// that case apart from a catalogue that passes.
QList<CatalogueEntry> ReadCatalogue(const QString &path)
{
    QList<CatalogueEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueEntry entry;
    // readNextStartElement stops on a parent's end element, so the loop also steps on until the
    // end of the stream and handles end elements itself.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isEndElement()) {
            // Only the end of a message appends an entry; readElementText consumes the end
            // elements of source and translation, so those never reach here.
            if (xml.name() == QLatin1String("message"))
                entries << entry;
            xml.readNext();
            continue;
        }
        if (!xml.isStartElement()) {
            xml.readNext();
            continue;
        }
        // A context's name element comes before its messages, so each later message takes that
        // name.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting a message clears the fields of the previous one, so a message without a
            // translation element keeps an empty translation and type.
            entry = CatalogueEntry{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value("type").toString();
            // The forms of a plural, one after the other.
            entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return entries;
}

} // namespace

// Each window test builds its own MainWindow through StartWindow; the pointer owns it, and
// resetting the pointer destroys the old window before the next one is made.
class TestLanguage : public QObject
{
    Q_OBJECT
    std::unique_ptr<MainWindow> window;

    // Four players under the format; arranged unless `decided` is negative,
    // with the first `decided` matches of the playing order won by their
    // first entry.
    void BuildBracket(TournamentFormat::Format format, int decided)
    {
        Controller &controller = *window->controller;
        for (int i = 1; i <= 4; ++i)
            BracketFixture::AddPlayer(controller, QStringLiteral("Player %1").arg(i));
        controller.SetFormat(format);
        // A negative count leaves the players unarranged, which is the "not yet one tree" case.
        if (decided < 0)
            return;
        controller.ArrangeBrackets(false);
        // With decided 6 in the double elimination rows, the first six matches of this order get
        // winner index 0; decided must not exceed the number of matches.
        const QList<MatchNode *> order = controller.OrderedMatches();
        for (int i = 0; i < decided; ++i)
            controller.SetWinner(order.at(i), 0);
    }

    // What the drawing and the order table show in words, with the widths
    // of the order table's columns and the Add Player button.
    QStringList Shown() const
    {
        // Delivers pending posted events first, so the words read are the ones after any language
        // change.
        QCoreApplication::sendPostedEvents();
        const Controller &controller = *window->controller;
        QStringList shown;
        // Ascending stacking order keeps the list in a fixed order, so two lists taken from the
        // same scene compare equal.
        for (const QGraphicsItem *item : window->scene->items(Qt::AscendingOrder)) {
            if (const auto *text = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item))
                shown << "heading " + text->text();
        }
        // Slots without player info are the open ones; their name text is a placeholder word, such
        // as "Not needed" or "#1 Loser".
        for (const PlayerNode *slot : controller.Derived().Slots()) {
            if (!slot->info)
                shown << "open " + static_cast<Player *>(controller.ItemOf(slot))->nameText->toPlainText();
        }
        // The button's width and the column positions are included, so texts that resize them also
        // count as differences.
        shown << QStringLiteral("add player %1").arg(window->addPlayerProxy->size().width());
        const OrderTable &orders = *window->orderTable;
        shown << QStringLiteral("orders %1 %2 %3").arg(orders.player1X).arg(orders.player2X).arg(orders.right);
        return shown;
    }

    void StartWindow(const QVariant &stored, QLocale::Language system)
    {
        // The old window goes first, so its teardown finishes before program state is reset and
        // the setting is written.
        window.reset();
        TestSupport::ResetProgram();
        // An invalid value writes nothing, so the window must fall back to the locale set next.
        if (stored.isValid())
            SettingsStore().setValue("language", stored);
        // The new window takes the default locale set here as the system language.
        QLocale::setDefault(QLocale(system));
        window.reset(new MainWindow);
    }

private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    void cleanupTestCase()
    {
        window.reset();
        // Restores the real system locale for whatever runs after these tests.
        QLocale::setDefault(QLocale::system());
    }

    // Runs lupdate over the program's sources into a copy of the Chinese
    // catalogue: any text of the program without a finished translation, and
    // any translation of a text the program no longer has, shows there.
    void chineseCatalogueCoversEveryText()
    {
        // Looks for lupdate in Qt's own binary and library executable folders.
        const QString lupdate =
            QStandardPaths::findExecutable("lupdate", {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                                                       QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)});
        QVERIFY2(!lupdate.isEmpty(), "lupdate (qt6-l10n-tools) is needed to check the catalogue");

        QTemporaryDir scratch;
        // lupdate rewrites the catalogue it is given, so it works on a copy in a scratch folder
        // and the checked-in file stays as it is.
        const QString copy = scratch.filePath("lumora_zh_CN.ts");
        QVERIFY(QFile::copy(CatalogueFolder + "/lumora_zh_CN.ts", copy));
        // The copy carries the permissions of its source; owner write is added so lupdate can
        // rewrite it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess process;
        // "-locations none" keeps source line references out of the result.
        process.start(lupdate, {"-silent", "-locations", "none", SourceFolder, "-ts", copy});
        // Waits up to two minutes for the whole source scan.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

        QStringList problems;
        const QList<CatalogueEntry> entries = ReadCatalogue(copy);
        for (const CatalogueEntry &entry : entries) {
            const QString name = entry.context + " \"" + entry.source + "\"";
            // Vanished or obsolete is checked first, so such an entry is reported as gone even
            // when its translation is empty.
            if (entry.type == "vanished" || entry.type == "obsolete")
                problems << "no longer in the program: " + name;
            else if (entry.type == "unfinished" || entry.translation.isEmpty())
                problems << "not translated: " + name;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // Guards against an unreadable or empty catalogue, which would otherwise leave no problems
        // to report.
        QVERIFY(entries.size() >= 114);
    }

    void cataloguesKeepTheFixedTexts()
    {
        QTranslator english;
        // Loads from the compiled resources under ":/i18n".
        QVERIFY(english.load("lumora_en", ":/i18n"));
        // The HelpFile key gives the file name of the manual for each language.
        QCOMPARE(english.translate("MainWindow", "HelpFile"), QStringLiteral("manual_eng.pdf"));
        // English words the program's own texts, in their own places; the
        // Chinese catalogue holds them all.
        QSet<QString> programTexts;
        // Context and source are joined by a newline into one key, so the same source in two
        // contexts stays two keys.
        for (const CatalogueEntry &entry : ReadCatalogue(CatalogueFolder + "/lumora_zh_CN.ts"))
            programTexts.insert(entry.context + '\n' + entry.source);
        const QList<CatalogueEntry> englishEntries = ReadCatalogue(CatalogueFolder + "/lumora_en.ts");
        // Read to its end, past the plural.
        QVERIFY(englishEntries.size() >= 4);
        for (const CatalogueEntry &entry : englishEntries) {
            QVERIFY2(programTexts.contains(entry.context + '\n' + entry.source), qPrintable(entry.source));
            // Each English entry must carry a non-empty translation with no type, that is, a
            // finished one.
            QVERIFY2(!entry.translation.isEmpty() && entry.type.isEmpty(), qPrintable(entry.source));
        }

        QTranslator chinese;
        QVERIFY(chinese.load("lumora_zh_CN", ":/i18n"));
        QCOMPARE(chinese.translate("MainWindow", "HelpFile"), QStringLiteral("manual_chs.pdf"));
        // The Chinese catalogue keeps the two language names in English.
        QCOMPARE(chinese.translate("MainWindow", "&English"), QStringLiteral("&English"));
        QCOMPARE(chinese.translate("MainWindow", "&Chinese"), QStringLiteral("&Chinese"));

        QTranslator toolkit;
        // The toolkit's own Chinese catalogue is loaded from the resources too; it supplies the
        // standard button texts.
        QVERIFY(toolkit.load("qt_zh_CN", ":/i18n/qt"));
        QCOMPARE(toolkit.translate("QPlatformTheme", "OK"), Utf8("确定"));
    }

    void startsInTheStoredOrSystemLanguage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QLocale::Language>("system");
        QTest::addColumn<bool>("chinese");
        // A stored language wins over the system's; with nothing stored, the system decides.
        QTest::newRow("nothing stored, Chinese system") << QVariant() << QLocale::Chinese << true;
        QTest::newRow("nothing stored, English system") << QVariant() << QLocale::English << false;
        // 31 is the value the English command stores, as switchesThereAndBack checks.
        QTest::newRow("English stored, Chinese system") << QVariant(31) << QLocale::Chinese << false;
    }
    void startsInTheStoredOrSystemLanguage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QLocale::Language, system);
        QFETCH(bool, chinese);
        StartWindow(stored, system);

        QCOMPARE(window->chineseAction->isChecked(), chinese);
        QCOMPARE(window->newAction->text(), chinese ? Utf8("新建(&N)") : QStringLiteral("&New"));
        QCOMPARE(window->tabWidget->tabText(0), chinese ? Utf8("对阵图") : QStringLiteral("Brackets"));
        QCOMPARE(window->fileMenu->title(), chinese ? Utf8("文件(&F)") : QStringLiteral("&File"));
        // The toolbar's words, without the access keys of the menu's.
        QCOMPARE(window->undoAction->iconText(), chinese ? Utf8("撤销") : QStringLiteral("Undo"));
        QCOMPARE(window->redoAction->iconText(), chinese ? Utf8("重做") : QStringLiteral("Redo"));
        QCOMPARE(window->windowTitle(), chinese ? Utf8("Lumora 对阵编排 - 0.02 - 未命名")
                                                : QStringLiteral("Match Lumora - 0.02 - Untitled"));
        // A button box made after start must already take the toolkit's translation.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), chinese ? Utf8("取消") : QStringLiteral("Cancel"));
        // Starting does not write the setting: an absent value stays absent and a stored one stays
        // unchanged.
        QCOMPARE(SettingsStore().value("language"), stored);
    }

    void switchesThereAndBack()
    {
        StartWindow(QVariant(), QLocale::English);
        // The find bar, made with the document's view, and the status bar
        // follow the switch at once too.
        window->findBar->Open();
        // A search for "xyz" in an empty document finds nothing, so the status label shows its
        // no-match text.
        window->findBar->findChild<QLineEdit *>(QStringLiteral("findEdit"))->setText(QStringLiteral("xyz"));
        window->chineseAction->trigger();
        // The application tells its widgets of the new language by posted events.
        QCoreApplication::sendPostedEvents();

        // Every label and tool button of the find bar that has text must be Chinese and contain no
        // Latin word.
        for (const QWidget *part : window->findBar->findChildren<QWidget *>()) {
            const QString text = part->property("text").toString();
            // The edit's clear button has an icon alone.
            if (!text.isEmpty() && (qobject_cast<const QLabel *>(part) || qobject_cast<const QToolButton *>(part)))
                QVERIFY2(HasChinese(text) && !HasLatinWord(text), qPrintable(text));
        }
        QCOMPARE(window->findBar->findChild<QLabel *>(QStringLiteral("findStatus"))->text(), Utf8("无匹配"));
        QCOMPARE(window->zoomIndicator->text(), Utf8("缩放：100%"));

        // The Chinese command stores 25.
        QCOMPARE(SettingsStore().value("language").toInt(), 25);
        QCOMPARE(window->saveAction->text(), Utf8("保存(&S)..."));
        QCOMPARE(window->addPlayerButton->text(), Utf8("添加选手..."));
        QCOMPARE(window->tabWidget->tabText(2), Utf8("成绩"));
        QCOMPARE(window->languageMenu->title(), Utf8("语言(&L)"));
        QCOMPARE(window->editToolBar->toolTip(), Utf8("编辑"));
        QCOMPARE(window->windowTitle(), Utf8("Lumora 对阵编排 - 0.02 - 未命名"));
        // The window's own commands; the toolbars' show/hide entries keep
        // the titles they were built with.
        for (QAction *action : window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (action->isSeparator() || action->menu() || action == window->englishAction
                || action == window->chineseAction)
                continue;
            QVERIFY2(HasChinese(action->text()), qPrintable(action->text()));
        }
        QDialogButtonBox chineseButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(chineseButtons.button(QDialogButtonBox::Ok)->text(), Utf8("确定"));
        QCOMPARE(chineseButtons.button(QDialogButtonBox::Cancel)->text(), Utf8("取消"));

        window->englishAction->trigger();
        // Switching back stores 31.
        QCOMPARE(SettingsStore().value("language").toInt(), 31);
        // These texts are checked before any posted events are sent, so they change at the trigger
        // itself; the find bar and zoom texts below need the events sent first.
        QCOMPARE(window->saveAction->text(), QStringLiteral("&Save..."));
        QCOMPARE(window->tabWidget->tabText(2), QStringLiteral("Results"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Match Lumora - 0.02 - Untitled"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window->findBar->findChild<QLabel *>(QStringLiteral("findStatus"))->text(), QStringLiteral("No match"));
        // The English zoom text has a space before the percent sign, which the Chinese text lacks.
        QCOMPARE(window->zoomIndicator->text(), QStringLiteral("Zoom: 100 %"));
        QDialogButtonBox englishButtons(QDialogButtonBox::Ok);
        QCOMPARE(englishButtons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    }

    // The drawing's and the order table's words follow a switch as the
    // document reopened in the new language shows them, widths and all.
    void drawingAndTablesFollowTheSwitch_data()
    {
        // from and to are stored language values, 25 for Chinese and 31 for English; the format is
        // carried as an int.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("decided");
        QTest::addColumn<QStringList>("words");
        const QStringList doubleEnglish{"heading Winners' Bracket", "heading Losers' Bracket", "heading Grand Final",
                                        "open Not needed"};
        const QStringList doubleChinese{Utf8("heading 胜者组"), Utf8("heading 败者组"), Utf8("heading 总决赛"),
                                        Utf8("open 无需进行")};
        // Each row lists words that must show after the switch; the remaining lines of Shown are
        // only compared with the reopened document.
        QTest::newRow("double elimination, to English")
            << 25 << 31 << int(TournamentFormat::DoubleElimination) << 6 << doubleEnglish;
        QTest::newRow("double elimination, to Chinese")
            << 31 << 25 << int(TournamentFormat::DoubleElimination) << 6 << doubleChinese;
        // With no match decided, the open slot of the third-place match shows the loser
        // placeholder.
        QTest::newRow("third place, to English") << 25 << 31 << int(TournamentFormat::ThirdPlace) << 0
                                                 << QStringList{"heading Third Place", "open #1 Loser"};
        QTest::newRow("third place, to Chinese") << 31 << 25 << int(TournamentFormat::ThirdPlace) << 0
                                                 << QStringList{Utf8("heading 季军赛"), Utf8("open #1 败者")};
        QTest::newRow("not yet one tree, to English")
            << 25 << 31 << int(TournamentFormat::DoubleElimination) << -1
            << QStringList{"heading Derived matches appear when the bracket is one tree."};
    }
    void drawingAndTablesFollowTheSwitch()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, format);
        QFETCH(int, decided);
        QFETCH(QStringList, words);
        // The system locale is English in every row, so only the stored value chooses the starting
        // language.
        StartWindow(from, QLocale::English);
        BuildBracket(TournamentFormat::Format(format), decided);
        const QStringList before = Shown();
        QTemporaryDir folder;
        const QString path = folder.filePath("cup.lmr");
        // Saves before the switch, so the same document can later be built fresh in the target
        // language.
        QVERIFY(window->controller->SaveDocument(path));

        (to == 25 ? window->chineseAction : window->englishAction)->trigger();
        const QStringList switched = Shown();
        // Fails if the switch left the drawing and the table unchanged.
        QVERIFY(switched != before);
        for (const QString &word : std::as_const(words))
            QVERIFY2(switched.contains(word), qPrintable(switched.join('\n')));
        // No entry is wider than its column in the new words.
        for (const QGraphicsItem *item : window->scene->items()) {
            if (const auto *player = dynamic_cast<const Player *>(item))
                QVERIFY(player->ExtentRect(false).width() <= Layout::W);
        }

        // Restarting with the target language stored gives the view to compare against.
        StartWindow(to, QLocale::English);
        QVERIFY(window->controller->LoadDocument(path));
        // The switched view must match the freshly loaded one exactly, widths included.
        QCOMPARE(switched, Shown());
    }

    // Every dialog of the program, opened in Chinese, shows no English
    // words but the product and maker names, and its title is Chinese.
    void dialogsSpeakChinese_data()
    {
        // Each row names the window action that opens one dialog.
        QTest::addColumn<QString>("command");
        QTest::newRow("add player") << "addPlayerAction";
        QTest::newRow("batch add") << "batchAddPlayersAction";
        QTest::newRow("export") << "exportAction";
        QTest::newRow("print") << "printAction";
        QTest::newRow("options") << "optionsAction";
        QTest::newRow("about") << "aboutAction";
    }
    void dialogsSpeakChinese()
    {
        QFETCH(QString, command);
        StartWindow(25, QLocale::English);
        const QHash<QString, QAction *> actions = {
            {"addPlayerAction", window->addPlayerAction}, {"batchAddPlayersAction", window->batchAddPlayersAction},
            {"exportAction", window->exportAction},       {"printAction", window->printAction},
            {"optionsAction", window->optionsAction},     {"aboutAction", window->aboutAction}};

        QStringList texts;
        QString title;
        // The zero timer fires inside the modal dialog's own event loop once it is open; it reads
        // the title and texts, then closes the dialog so the trigger returns.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            // With no modal widget, no dialog was opened and the title stays empty.
            if (!dialog)
                return;
            title = dialog->windowTitle();
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                texts << button->text();
            for (const QComboBox *combo : dialog->findChildren<QComboBox *>()) {
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            }
            dialog->close();
        });
        // Triggering blocks until the timer closes the dialog.
        actions.value(command)->trigger();

        // An empty title means no dialog was shown; only the print command may do that, and it
        // must have logged the Chinese no-printer message instead.
        if (title.isEmpty()) {
            // Without a printer the print command only says so.
            QCOMPARE(command, QStringLiteral("printAction"));
            QCOMPARE(Prompt::Log(), QStringList({Utf8("critical: 无法打印文档。请检查打印机是否可用。")}));
            return;
        }
        QVERIFY2(HasChinese(title), qPrintable(title));
        for (QString text : std::as_const(texts)) {
            // Names that stay as they are in every language.
            text.remove(QRegularExpression("<a href=[^>]*>[^<]*</a>"));
            text.remove(QRegularExpression("<[^>]*>"));
            // Names that stay the same in every language are cut out before the check.
            text.remove("Lumora").remove("Vantrel").remove("LINUX").remove("PDF").remove("SVG");
            QVERIFY2(!HasLatinWord(text), qPrintable(text));
        }
    }

    // Started in a language or switched to it, the program words its
    // questions and messages in it; the English catalogue corrects the
    // English of texts that the other catalogues are keyed on.
    void questionsAndMessagesInTheLanguage_data()
    {
        QTest::addColumn<int>("started");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("noPrinter");
        // Prompt::Log records each prompt with its kind of box first, as in "question: ".
        const QString chineseQuestion = Utf8("question: 文件 未命名 已被修改。\n是否保存？");
        const QString chineseNoPrinter = Utf8("无法打印文档。请检查打印机是否可用。");
        const QString englishQuestion = "question: File Untitled has been modified.\nDo you want to save it?";
        const QString englishNoPrinter = "Could not print document. Please check whether the printer is accessible.";
        QTest::newRow("started in Chinese") << 25 << false << chineseQuestion << chineseNoPrinter;
        QTest::newRow("switched to Chinese") << 31 << true << chineseQuestion << chineseNoPrinter;
        QTest::newRow("started in English") << 31 << false << englishQuestion << englishNoPrinter;
        QTest::newRow("switched to English") << 25 << true << englishQuestion << englishNoPrinter;
    }
    void questionsAndMessagesInTheLanguage()
    {
        QFETCH(int, started);
        QFETCH(bool, switched);
        QFETCH(QString, question);
        QFETCH(QString, noPrinter);
        // The system locale is English, so the rows that start in Chinese do so only through the
        // stored value.
        StartWindow(started, QLocale::English);
        if (switched)
            (started == 31 ? window->chineseAction : window->englishAction)->trigger();
        // One added player makes the document modified, so the New command must ask whether to
        // save.
        PlayerInfo info;
        info.name = "Ann";
        window->controller->AddPlayer(info);
        // The queued Cancel answers that question, so New stops after logging it.
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        window->newAction->trigger();
        QCOMPARE(Prompt::Log(), QStringList({question}));
        // Clears the flag the added player set, so the document counts as unmodified again.
        window->fileOpenUtility->modified = false;
        // Printing says it in the window's context when there is no printer.
        QCOMPARE(QCoreApplication::translate(
                     "MainWindow", "Could not print document. Please check whether the printer is accessable."),
                 noPrinter);
    }

    // A text of several places is worded alike in all of them; only the
    // result table's "#%1" is another thing (a place, not a match number).
    void sameTextSameChinese()
    {
        QTranslator chinese;
        QVERIFY(chinese.load("lumora_zh_CN", ":/i18n"));
        // Maps each source text to every context it appears in; the ResultTable "#%1" entry is
        // left out as the one allowed difference.
        QMultiHash<QString, QString> contexts;
        for (const CatalogueEntry &entry : ReadCatalogue(CatalogueFolder + "/lumora_zh_CN.ts")) {
            if (!(entry.context == "ResultTable" && entry.source == "#%1"))
                contexts.insert(entry.source, entry.context);
        }
        QStringList differences;
        // Each context's translation is compared with the first context's; a source used in only
        // one place compares with itself.
        for (const QString &source : contexts.uniqueKeys()) {
            const QStringList places = contexts.values(source);
            const QString first = chinese.translate(places.first().toUtf8(), source.toUtf8());
            for (const QString &context : places) {
                const QString translation = chinese.translate(context.toUtf8(), source.toUtf8());
                if (translation != first)
                    differences << source + ": " + places.first() + " " + first + ", " + context + " " + translation;
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        // The context menu names the order table's columns.
        QCOMPARE(chinese.translate("QObject", "Player&1: %1").arg("Ann"),
                 chinese.translate("OrderTable", "Player 1") + Utf8("：Ann(&1)"));
        QCOMPARE(chinese.translate("QObject", "Player&2: %1").arg("Bob"),
                 chinese.translate("OrderTable", "Player 2") + Utf8("：Bob(&2)"));
    }

    void resultExportPlacesAsTheTable()
    {
        StartWindow(25, QLocale::English);
        Controller &controller = *window->controller;
        // Three players: the first match is Bob against Ann, won by index 1, which is Ann; Cy then
        // plays the result of the first match and wins it with index 0.
        const QList<PlayerNode *> leaves{BracketFixture::AddPlayer(controller, "Ann"),
                                         BracketFixture::AddPlayer(controller, "Bob"),
                                         BracketFixture::AddPlayer(controller, "Cy")};
        MatchNode *first = controller.MakeMatch(leaves[1], leaves[0]);
        controller.SetWinner(first, 1);
        controller.SetWinner(controller.MakeMatch(leaves[2], &first->result), 0);
        QTemporaryDir folder;
        const QString path = folder.filePath("cup_r.txt");
        QVERIFY(controller.ExportResultText(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export is written in the local encoding, so it is read back with the same decoder.
        QStringDecoder decoder = LocalEncoding::Decoder();
        const QStringList lines = QString(decoder(file.readAll())).split('\n', Qt::SkipEmptyParts);

        QStringList places;
        // The place is the first space-separated field of each result line.
        for (const QString &line : lines.mid(1))
            places << line.section(' ', 0, 0);
        QCOMPARE(lines.value(0).simplified(), Utf8("名次 选手"));
        QCOMPARE(places, QStringList({Utf8("第1名"), Utf8("第2名"), Utf8("第3名")}));
        // The export uses the result table's "#%1" wording, not a text of its own.
        QCOMPARE(places.first(), QCoreApplication::translate("ResultTable", "#%1").arg(1));
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
