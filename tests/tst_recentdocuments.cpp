/*
 * Tests the recent-documents list, both on its own and inside the main window. It checks the
 * order, duplicates, the cap on entries, how the list is saved under the "recent_documents" key
 * and read back, the menu's texts and tips, clearing, tidying of a hand-edited store,
 * retranslation, and how Open, Save, Save As and choosing an entry feed the list. Each test starts
 * from a reset program and a new temporary folder. The folder holds a.lmr, b.lmr, c.lmr, sub/a.lmr
 * and link.lmr, a symbolic link to a.lmr. A test that opens a window keeps it until cleanup
 * destroys it.
 */
#include <QtTest>

#include <QMenu>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "files/recentdocuments.h"
#include "model/settingsstore.h"
#include "testsupport.h"

namespace {

// Settings key the list is stored under; tests read it straight through SettingsStore to see what
// was saved.
const QString RecentKey = QStringLiteral("recent_documents");

QString SaveQuestion(const QString &name)
{
    // Entry the Prompt log holds for the save question about `name`, in the "kind: text" form the
    // log uses.
    return QStringLiteral("question: File %1 has been modified.\nDo you want to save it?").arg(name);
}

// The menu's entries as shown, with separators as "-".
QStringList Texts(const QMenu *menu)
{
    QStringList texts;
    // Separators are shown as "-" so a whole menu can be compared with one string list.
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Words every text of the list's own in brackets, as a language would.
class Bracketing : public QTranslator
{
public:
    // Loads no file, so the base class would report it as empty; returning false makes it count as
    // a translation.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Only the "RecentDocuments" context is bracketed, so "&Clear List" becomes "[&Clear
        // List]". A null result for any other context lets Qt fall back to the source text.
        return qstrcmp(context, "RecentDocuments") == 0 ? QStringLiteral("[%1]").arg(QString::fromUtf8(source))
                                                         : QString();
    }
};

} // namespace

class TestRecentDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    // Every file holds "<match/>". The link gives a second path to a.lmr for the duplicate cases.
    void init()
    {
        TestSupport::ResetProgram();
        folder.reset(new QTemporaryDir);
        QVERIFY(folder->isValid());
        QVERIFY(QDir(folder->path()).mkdir("sub"));
        for (const char *name : {"a.lmr", "b.lmr", "c.lmr", "sub/a.lmr"})
            QVERIFY(TestSupport::WriteAll(folder->filePath(name), "<match/>"));
        QVERIFY(QFile::link(folder->filePath("a.lmr"), folder->filePath("link.lmr")));
    }

    // Destroys the main window after each test, so the next one starts without it. Tests that
    // never opened a window leave it null.
    void cleanup() { window.reset(); }

    // Each step adds the named file of the temporary folder; the list names
    // them newest first, as given.
    void listKeepsEachDocumentOnceNewestFirst_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList{"a.lmr", "b.lmr", "c.lmr"}
                                      << QStringList{"c.lmr", "b.lmr", "a.lmr"};
        QTest::newRow("again comes first") << QStringList{"a.lmr", "b.lmr", "a.lmr"}
                                           << QStringList{"a.lmr", "b.lmr"};
        QTest::newRow("one name in two folders") << QStringList{"a.lmr", "sub/a.lmr"}
                                                 << QStringList{"sub/a.lmr", "a.lmr"};
        // "sub/../a.lmr" is the same file as a.lmr. It moves a.lmr to the front without adding an
        // entry, and a.lmr keeps its cleaned spelling.
        QTest::newRow("another spelling") << QStringList{"a.lmr", "b.lmr", "sub/../a.lmr"}
                                          << QStringList{"a.lmr", "b.lmr"};
        // The link resolves to a.lmr, so it takes that entry's place at the front and is listed
        // under its own name, link.lmr.
        QTest::newRow("link to a listed file") << QStringList{"a.lmr", "b.lmr", "link.lmr"}
                                               << QStringList{"link.lmr", "b.lmr"};
        // A path that does not exist is still listed; Add does not check the disk.
        QTest::newRow("file not there") << QStringList{"a.lmr", "gone.lmr"} << QStringList{"gone.lmr", "a.lmr"};
        QStringList nine;
        for (int i = 1; i <= 9; ++i)
            nine << QStringLiteral("%1.lmr").arg(i);
        // Nine files are added and only the newest eight stay, so 1.lmr, the oldest, drops off.
        QTest::newRow("eight at most") << nine
                                       << QStringList{"9.lmr", "8.lmr", "7.lmr", "6.lmr", "5.lmr", "4.lmr", "3.lmr",
                                                      "2.lmr"};
    }

    void listKeepsEachDocumentOnceNewestFirst()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        QWidget parent;
        RecentDocuments recent(&parent);
        for (const QString &name : added)
            recent.Add(folder->filePath(name));
        QStringList paths;
        // The expected names go through QDir::cleanPath, so a row written as "sub/../a.lmr"
        // compares as folder/a.lmr.
        for (const QString &name : expected)
            paths << QDir::cleanPath(folder->filePath(name));
        QCOMPARE(recent.Paths(), paths);
        // The store already holds the same list in the same order, with no save call.
        QCOMPARE(SettingsStore().value(RecentKey).toStringList(), paths);
    }

    void menuNamesEachDocument()
    {
        QWidget parent;
        RecentDocuments recent(&parent);
        // An empty list still shows the separator and Clear List, and the menu is disabled.
        QCOMPARE(Texts(recent.Menu()), QStringList({"-", "&Clear List"}));
        QVERIFY(!recent.Menu()->isEnabled());
        QCOMPARE(recent.Menu()->title(), QStringLiteral("&Recent Documents"));

        recent.Add(folder->filePath("b.lmr"));
        recent.Add(folder->filePath("R&D cup.lmr"));
        QVERIFY(recent.Menu()->isEnabled());
        // Entries are numbered from 1, newest first, with "&" before the number as the shortcut.
        // The "&" in "R&D" is doubled so it shows as itself.
        QCOMPARE(Texts(recent.Menu()), QStringList({"&1 R&&D cup.lmr", "&2 b.lmr", "-", "&Clear List"}));
        const QAction *first = recent.Menu()->actions().first();
        // The tooltip is the full path in native separators, and the status tip repeats it.
        QCOMPARE(first->toolTip(), QDir::toNativeSeparators(folder->filePath("R&D cup.lmr")));
        QCOMPARE(first->statusTip(), first->toolTip());
        QVERIFY(recent.Menu()->toolTipsVisible());
    }

    void clearListEmptiesIt()
    {
        QWidget parent;
        RecentDocuments recent(&parent);
        recent.Add(folder->filePath("a.lmr"));
        recent.Add(folder->filePath("b.lmr"));
        // Clear List is always the last action of the menu.
        recent.Menu()->actions().last()->trigger();
        QVERIFY(recent.Paths().isEmpty());
        // Clearing removes the key itself, not just its value.
        QVERIFY(!SettingsStore().contains(RecentKey));
        QCOMPARE(Texts(recent.Menu()), QStringList({"-", "&Clear List"}));
        QVERIFY(!recent.Menu()->isEnabled());
        // A new instance reads the cleared store and starts with an empty list.
        QCOMPARE(RecentDocuments(&parent).Paths(), QStringList());
    }

    // A real store on disk, read by a later window: names with commas,
    // quotes and other scripts come back as they were.
    void listIsKeptInTheStore()
    {
        // A comma, quotes and a non-Latin script test that the stored list round-trips through the
        // file unchanged.
        const QStringList names{"a.lmr", "one, two.lmr", "\"quoted\".lmr", QStringLiteral("杯赛.lmr")};
        QStringList paths;
        {
            QWidget parent;
            RecentDocuments recent(&parent);
            for (const QString &name : names) {
                recent.Add(folder->filePath(name));
                // Prepended because the list shows the newest entry first.
                paths.prepend(folder->filePath(name));
            }
        }
        // The inner block has destroyed the first instance, so the list below is read back from
        // the .conf file inside the test's settings folder.
        QVERIFY(QFileInfo(SettingsStore().fileName()).fileName().endsWith(".conf"));
        QVERIFY(SettingsStore().fileName().startsWith(TestSupport::SettingsFolder()));
        QWidget parent;
        QCOMPARE(RecentDocuments(&parent).Paths(), paths);
    }

    void handEditedStoreIsTidied()
    {
        // Traced: the empty entry is dropped, and link.lmr is dropped as the same file as a.lmr.
        // Of 1.lmr to 9.lmr only as many stay as fill the list to Most, so a.lmr comes first and
        // 1.lmr second.
        QStringList stored{QString(), folder->filePath("a.lmr"), folder->filePath("link.lmr")};
        for (int i = 1; i <= 9; ++i)
            stored << folder->filePath(QStringLiteral("%1.lmr").arg(i));
        SettingsStore().setValue(RecentKey, stored);
        QWidget parent;
        const QStringList paths = RecentDocuments(&parent).Paths();
        QCOMPARE(paths.size(), RecentDocuments::Most);
        QCOMPARE(paths.first(), folder->filePath("a.lmr"));
        QCOMPARE(paths.at(1), folder->filePath("1.lmr"));
    }

    void openedAndSavedDocumentsEnterTheList()
    {
        OpenWindow();
        QList<QAction *> entries = window->fileMenu->actions();
        // The recent menu sits in the File menu straight after Save As.
        QCOMPARE(entries.at(entries.indexOf(window->saveAsAction) + 1), window->recentDocuments->Menu()->menuAction());

        // The pushed answer supplies the file name that the Save As dialog would return.
        Prompt::PushAnswer(folder->filePath("saved.lmr"));
        QVERIFY(window->fileOpenUtility->SaveFileAs());
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("c.lmr")));
        // A file that fails to open is not added.
        QVERIFY(!window->fileOpenUtility->OpenFile(folder->filePath("missing.lmr")));
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("b.lmr")));
        BracketFixture::AddPlayer(*window->controller, "Ann");
        QVERIFY(window->fileOpenUtility->SaveFile());
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("c.lmr")));
        // Traced: saved, then c, b (saved again, still first), then c reopened. That leaves c, b,
        // saved.
        QCOMPARE(window->recentDocuments->Paths(),
                 QStringList({folder->filePath("c.lmr"), folder->filePath("b.lmr"), folder->filePath("saved.lmr")}));
    }

    void missingDocumentIsTakenOff()
    {
        OpenWindow();
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("a.lmr")));
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("b.lmr")));
        QVERIFY(QFile::remove(folder->filePath("a.lmr")));
        Prompt::Log().clear();

        // b.lmr is newest and so is entry 0; entry 1 is a.lmr, now deleted.
        window->recentDocuments->Menu()->actions().at(1)->trigger();
        // QTRY_ waits, in case the choice is handled later from the event loop.
        QTRY_COMPARE(Prompt::Log(),
                     QStringList("critical: The document " + QDir::toNativeSeparators(folder->filePath("a.lmr"))
                                 + " no longer exists. It is taken off the list of recent documents."));
        QCOMPARE(window->recentDocuments->Paths(), QStringList(folder->filePath("b.lmr")));
        QCOMPARE(SettingsStore().value(RecentKey).toStringList(), QStringList(folder->filePath("b.lmr")));
        // The document already open stays open.
        QCOMPARE(window->fileOpenUtility->fileName, folder->filePath("b.lmr"));
    }

    // Choosing a document is Open without the file dialog: the changes of
    // the current one are asked about first.
    void choosingAsksAboutUnsavedChangesFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel keeps the document") << int(QMessageBox::Cancel) << "b.lmr" << false;
        QTest::newRow("no opens without saving") << int(QMessageBox::No) << "a.lmr" << false;
        QTest::newRow("yes saves, then opens") << int(QMessageBox::Yes) << "a.lmr" << true;
    }

    void choosingAsksAboutUnsavedChangesFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, open);
        QFETCH(bool, saved);
        OpenWindow();
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("a.lmr")));
        QVERIFY(window->fileOpenUtility->OpenFile(folder->filePath("b.lmr")));
        BracketFixture::AddPlayer(*window->controller, "Ann");
        const QByteArray before = TestSupport::ReadAll(folder->filePath("b.lmr"));
        Prompt::Log().clear();
        Prompt::PushAnswer(answer);

        // Entry 1 is a.lmr, since b.lmr was opened last.
        window->recentDocuments->Menu()->actions().at(1)->trigger();
        QTRY_COMPARE(Prompt::Log(), QStringList(SaveQuestion(folder->filePath("b.lmr"))));
        QTRY_COMPARE(window->fileOpenUtility->fileName, folder->filePath(open));
        // Only on Cancel does b.lmr stay open, and then with its changes still unsaved.
        QCOMPARE(window->fileOpenUtility->modified, open == "b.lmr");
        QCOMPARE(TestSupport::ReadAll(folder->filePath("b.lmr")).contains("Ann"), saved);
        // When b.lmr is not saved, its bytes on disk must be exactly those read before the choice.
        if (!saved)
            QCOMPARE(TestSupport::ReadAll(folder->filePath("b.lmr")), before);
        // The document left open ends first in the list: a.lmr once opened, b.lmr after Cancel.
        QCOMPARE(window->recentDocuments->Paths().first(), folder->filePath(open));
    }

    void retranslateRewordsTheMenu()
    {
        QWidget parent;
        RecentDocuments recent(&parent);
        recent.Add(folder->filePath("a.lmr"));
        Bracketing translator;
        // The translator is installed only for Retranslate and removed at once. The menu must keep
        // the texts it was given then.
        QCoreApplication::installTranslator(&translator);
        recent.Retranslate();
        QCoreApplication::removeTranslator(&translator);
        // The numbered file entry is not passed through the translator.
        QCOMPARE(Texts(recent.Menu()), QStringList({"&1 a.lmr", "-", "[&Clear List]"}));
        QCOMPARE(recent.Menu()->title(), QStringLiteral("[&Recent Documents]"));
    }

private:
    void OpenWindow()
    {
        // Clears the prompt log so only the prompts that follow count.
        window.reset(new MainWindow);
        Prompt::Log().clear();
    }

    // Replaced in each init, so every test has its own set of files.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(TestRecentDocuments)
#include "tst_recentdocuments.moc"
