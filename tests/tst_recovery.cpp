/*
 * Tests that a document with unsaved changes is copied aside, and that a program ending badly
 * offers that copy at its next start. The in-process tests drive MainWindow, AutoSave and Options
 * directly. Two end-to-end tests start the built program on a private X display, kill it and check
 * what the next run recovers. init points XDG_DATA_HOME into a new temporary folder, so the
 * recovery folder sits inside it, and copies the sample cup.lmr there. A copy is a pair of files:
 * recovery.lmr holds the document, and recovery.origin holds the path of its file. A second
 * AutoSave sharing the folder writes recovery-2, then recovery-3.
 */
#include <QtTest>

#include <QBuffer>
#include <QUndoStack>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "childprocess.h"
#include "files/autosave.h"
#include "files/documentfile.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "model/options.h"
#include "model/settingsstore.h"
#include "testsupport.h"
#include "x11server.h"

namespace {

// Title prefix of the main window. The document path, or "Untitled", follows it, then " *" while
// there are unsaved changes.
const QString MainTitle = QStringLiteral("Match Lumora - 0.02 - ");
// Sample document. Each test works on its own copy so the shared data never changes.
const QString Cup = QStringLiteral(LUMORA_TEST_DATA "/startup/cup.lmr");

// The document as the program writes it, with logos relative to `folder`.
QByteArray Written(Controller &controller, const QString &folder)
{
    // Serialised into memory so a test can compare bytes without touching the disk. A failed save
    // gives an empty array.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return DocumentFile::Save(controller, buffer, folder) ? buffer.data() : QByteArray();
}

QString RecoveryQuestion(const QString &name)
{
    // Prompt log entry for the recovery question; `name` is the origin path, or "Untitled" for a
    // new document.
    return QStringLiteral("question: Lumora did not end normally last time.\nRecover the unsaved changes to %1?")
        .arg(name);
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    void init()
    {
        TestSupport::ResetProgram();
        folder.reset(new QTemporaryDir);
        QVERIFY(folder->isValid());
        // The program's own data folder, where the copies go, is a fresh one.
        qputenv("XDG_DATA_HOME", folder->filePath("data").toLocal8Bit());
        recoveryFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(recoveryFolder.startsWith(folder->path()));
        document = folder->filePath("cup.lmr");
        QVERIFY(QFile::copy(Cup, document));
        // Bytes of the document before any test step, used to prove its file is never written by a
        // copy.
        original = TestSupport::ReadAll(document);
    }

    void cleanup()
    {
        window.reset();
        // Both child processes are always stopped. Their reports are printed only when the test
        // failed while they still ran.
        for (ChildProcess *program : {&lumora, &otherLumora}) {
            if (QTest::currentTestFailed() && program->IsRunning())
                qInfo("%s", qPrintable(program->Report()));
            program->Stop();
        }
    }

    // The X server is started only by PrepareProgramRuns, and is stopped once, after every test.
    void cleanupTestCase() { x11.server.Stop(); }

    void intervalComesFromTheStore_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // Traced: nothing stored gives 60. Stored values from 0 (off) up to 86400 are kept. Above
        // that, negative, not a number or too large for an int all fall back to 60.
        QTest::newRow("none stored") << QVariant() << 60;
        QTest::newRow("seconds") << QVariant(5) << 5;
        QTest::newRow("off") << QVariant(0) << 0;
        QTest::newRow("a day") << QVariant(86400) << 86400;
        QTest::newRow("more than a day") << QVariant(86401) << 60;
        QTest::newRow("negative") << QVariant(-5) << 60;
        QTest::newRow("not a number") << QVariant("often") << 60;
        QTest::newRow("past any whole number") << QVariant("99999999999999") << 60;
    }

    void intervalComesFromTheStore()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        if (stored.isValid())
            SettingsStore().setValue("autosave_seconds", stored);
        Options options;
        options.Load();
        QCOMPARE(options.autosaveSeconds, expected);
        // Saving writes the checked value back, so a bad stored value is replaced by the default.
        options.Save();
        QCOMPARE(SettingsStore().value("autosave_seconds").toInt(), expected);
    }

    // Only a document with unsaved changes is copied; the copy is the
    // document as it would be saved, beside the name of its file, and
    // neither that file nor the document's state is touched.
    void copyIsWrittenWhileThereAreUnsavedChanges()
    {
        OpenWindow();
        window->autoSave->SetInterval(1);
        QVERIFY(window->fileOpenUtility->OpenFile(document));
        // At a one-second interval, two and a half seconds give two chances to write. An unchanged
        // document must still leave no copy.
        QTest::qWait(2500);
        QVERIFY(Copies().isEmpty());

        BracketFixture::AddPlayer(*window->controller, "Dee");
        const QString title = window->windowTitle();
        const int steps = window->undoStack->count();
        QTRY_VERIFY_WITH_TIMEOUT(Copies() == QStringList({"recovery.lmr", "recovery.origin"}),
                                 SystemWaitMilliseconds);
        // The copy equals a save made with logos relative to the recovery folder.
        QTRY_COMPARE(TestSupport::ReadAll(Recovery("recovery.lmr")), Written(*window->controller, recoveryFolder));
        // The origin file holds the document's absolute path as UTF-8.
        QCOMPARE(QString::fromUtf8(TestSupport::ReadAll(Recovery("recovery.origin"))), document);
        // Copying leaves the file, the title, the modified flag, the file name and the undo
        // history as they were.
        QCOMPARE(TestSupport::ReadAll(document), original);
        QCOMPARE(window->windowTitle(), title);
        QVERIFY(window->fileOpenUtility->modified);
        QCOMPARE(window->fileOpenUtility->fileName, document);
        QCOMPARE(window->undoStack->count(), steps);
        QVERIFY(!window->undoStack->isClean());

        // A later change is in the next copy.
        BracketFixture::AddPlayer(*window->controller, "Eve");
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::ReadAll(Recovery("recovery.lmr")).contains("Eve"),
                                 SystemWaitMilliseconds);
    }

    // A document named relative to the folder the program started in is
    // found again from any other.
    void copyNamesTheDocumentsWholePath()
    {
        OpenWindow();
        const QString started = QDir::currentPath();
        // The current folder is put back before any QVERIFY. A failed check returns at once and
        // would otherwise leave the next test in the wrong folder.
        QVERIFY(QDir::setCurrent(folder->path()));
        const bool opened = window->fileOpenUtility->OpenFile("cup.lmr");
        BracketFixture::AddPlayer(*window->controller, "Dee");
        const bool written = window->autoSave->Write();
        QVERIFY(QDir::setCurrent(started));
        QVERIFY(opened);
        QVERIFY(written);
        // The origin file holds the absolute path, although the document was opened as "cup.lmr".
        QCOMPARE(QString::fromUtf8(TestSupport::ReadAll(Recovery("recovery.origin"))), document);
    }

    void copyOfADocumentWhoseFileIsGone()
    {
        OpenWindow();
        QVERIFY(window->fileOpenUtility->OpenFile(document));
        // With its file deleted, the document is still copied from memory.
        QVERIFY(QFile::remove(document));
        BracketFixture::AddPlayer(*window->controller, "Dee");
        QVERIFY(window->autoSave->Write());
        QVERIFY(TestSupport::ReadAll(Recovery("recovery.lmr")).contains("Dee"));
    }

    // Should the user open the copy itself, it is never written over: the
    // changes to it are copied into a set of their own.
    void copyOpenedAsTheDocumentIsLeftAlone()
    {
        const QByteArray left = "<?xml version=\"1.0\"?>\n<match><players><player name=\"Ann\"/></players></match>\n";
        // An empty origin marks a copy of an untitled document.
        LeaveCopy(left, QString());
        OpenWindow();
        QVERIFY(window->fileOpenUtility->OpenFile(Recovery("recovery.lmr")));
        BracketFixture::AddPlayer(*window->controller, "Dee");
        QVERIFY(window->autoSave->Write());
        // recovery.lmr is the open document's own file, so the next free set, recovery-2, is used
        // instead.
        QCOMPARE(window->autoSave->CopyFile(), Recovery("recovery-2.lmr"));
        QCOMPARE(TestSupport::ReadAll(Recovery("recovery.lmr")), left);
    }

    void noCopyWhenTurnedOff()
    {
        OpenWindow();
        // An interval of 0 turns copying off; the wait covers what would otherwise be two
        // intervals.
        window->autoSave->SetInterval(0);
        BracketFixture::AddPlayer(*window->controller, "Dee");
        QTest::qWait(2500);
        QVERIFY(Copies().isEmpty());
    }

    // Whatever leaves the document without unsaved changes, or ends the
    // program cleanly, takes the copy away.
    void copyGoesWithTheUnsavedChanges_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("save") << "save";
        QTest::newRow("save as") << "save as";
        QTest::newRow("new, changes dropped") << "new";
        QTest::newRow("open, changes dropped") << "open";
        QTest::newRow("undone to the saved state") << "undo";
        QTest::newRow("exit, changes dropped") << "exit";
        QTest::newRow("window gone") << "gone";
    }

    // Each step is set up with an unsaved change and a copy already written, and each must remove
    // both copy files.
    void copyGoesWithTheUnsavedChanges()
    {
        QFETCH(QString, step);
        OpenWindow();
        QVERIFY(window->fileOpenUtility->OpenFile(document));
        BracketFixture::AddPlayer(*window->controller, "Dee");
        QVERIFY(window->autoSave->Write());
        QCOMPARE(Copies(), QStringList({"recovery.lmr", "recovery.origin"}));

        if (step == "save") {
            QVERIFY(window->fileOpenUtility->SaveFile());
        } else if (step == "save as") {
            Prompt::PushAnswer(folder->filePath("other.lmr"));
            QVERIFY(window->fileOpenUtility->SaveFileAs());
        } else if (step == "new") {
            // Answers No to the save question, so the change is dropped and not saved.
            Prompt::PushAnswer(int(QMessageBox::No));
            QVERIFY(window->fileOpenUtility->NewFile());
        } else if (step == "open") {
            Prompt::PushAnswer(int(QMessageBox::No));
            QVERIFY(window->fileOpenUtility->OpenFile(document));
        } else if (step == "undo") {
            // A single undo returns to the state of the file on disk.
            window->undoStack->undo();
        } else if (step == "exit") {
            Prompt::PushAnswer(int(QMessageBox::No));
            QVERIFY(window->close());
        } else {
            // Destroying the window ends the program cleanly and must remove the copy too.
            window.reset();
        }
        QCOMPARE(Copies(), QStringList());
    }

    void noCopyHalfwayThroughAChange()
    {
        OpenWindow();
        BracketFixture::AddPlayer(*window->controller, "Dee");
        {
            // While a Batch is alive, Write refuses and returns false, so no copy shows a
            // half-made change. Leaving the block lets Write succeed, and the copy includes Eve.
            const Controller::Batch batch(*window->controller);
            BracketFixture::AddPlayer(*window->controller, "Eve");
            QVERIFY(!window->autoSave->Write());
            QVERIFY(Copies().isEmpty());
        }
        QVERIFY(window->autoSave->Write());
        QVERIFY(TestSupport::ReadAll(Recovery("recovery.lmr")).contains("Eve"));
    }

    void copyOfAnotherRunningProgramIsKept()
    {
        OpenWindow();
        BracketFixture::AddPlayer(*window->controller, "Dee");
        QVERIFY(window->autoSave->Write());
        {
            // A second AutoSave on the same folder stands for a second program. recovery.lmr
            // belongs to the running window, so nothing counts as left behind.
            AutoSave other(*window->controller, recoveryFolder);
            QVERIFY(other.LeftBehind().isEmpty());
            other.SetDocument(QString(), true);
            QVERIFY(other.Write());
            QCOMPARE(QFileInfo(other.CopyFile()).fileName(), QStringLiteral("recovery-2.lmr"));
            // Sorted by name, "recovery-2" comes before "recovery." because "-" sorts before ".".
            QCOMPARE(Copies(),
                     QStringList({"recovery-2.lmr", "recovery-2.origin", "recovery.lmr", "recovery.origin"}));
        }
        // Destroying the second AutoSave removes only its own pair.
        QCOMPARE(Copies(), QStringList({"recovery.lmr", "recovery.origin"}));
    }

    // A copy with no program holding it is offered once at start.
    void leftCopyIsOffered_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::newRow("saved document, recovered") << true << int(QMessageBox::Yes);
        QTest::newRow("new document, recovered") << false << int(QMessageBox::Yes);
        QTest::newRow("declined") << true << int(QMessageBox::No);
    }

    void leftCopyIsOffered()
    {
        QFETCH(bool, named);
        QFETCH(int, answer);
        // An empty origin makes the left copy that of an untitled document.
        const QString origin = named ? document : QString();
        QByteArray copy;
        {
            OpenWindow();
            QVERIFY(window->fileOpenUtility->OpenFile(document));
            BracketFixture::AddPlayer(*window->controller, "Dee");
            copy = Written(*window->controller, recoveryFolder);
            // The window is destroyed before LeaveCopy, so the pair written next looks like one
            // left by a program that was killed.
            window.reset();
        }
        LeaveCopy(copy, origin);

        OpenWindow();
        Prompt::PushAnswer(answer);
        window->OfferRecovery();
        QCOMPARE(Prompt::Log(), QStringList(RecoveryQuestion(named ? document : "Untitled")));
        if (answer == QMessageBox::No) {
            QCOMPARE(Copies(), QStringList());
            // Declining removes the copy and leaves an empty untitled document.
            QCOMPARE(window->windowTitle(), MainTitle + "Untitled");
            QVERIFY(window->controller->players.isEmpty());
            return;
        }
        QCOMPARE(window->windowTitle(), MainTitle + (named ? document : "Untitled") + " *");
        // The recovered document takes the file name from the origin file, empty when untitled,
        // and is marked modified.
        QCOMPARE(window->fileOpenUtility->fileName, origin);
        QVERIFY(window->fileOpenUtility->modified);
        QCOMPARE(Written(*window->controller, recoveryFolder), copy);
        // Taken back by undo, the document still differs from its file.
        window->autoSave->SetInterval(0);
        BracketFixture::AddPlayer(*window->controller, "Eve");
        window->undoStack->undo();
        // The undo history starts at the recovered state, but the recovered state is not the one
        // on disk, so undoing back to it leaves the document modified.
        QVERIFY(window->fileOpenUtility->modified);
        // Kept until saved: the program may end again before the next copy.
        QCOMPARE(Copies(), QStringList({"recovery.lmr", "recovery.origin"}));

        // For an untitled document, Save asks for a name, and the pushed answer supplies the
        // document's path.
        if (!named)
            Prompt::PushAnswer(document);
        QVERIFY(window->fileOpenUtility->SaveFile());
        QCOMPARE(window->windowTitle(), MainTitle + document);
        // The saved file has logos relative to its own folder, not to the recovery folder.
        QCOMPARE(TestSupport::ReadAll(document), Written(*window->controller, folder->path()));
        QVERIFY(TestSupport::ReadAll(document).contains("Dee"));
        QCOMPARE(Copies(), QStringList());
    }

    // Whatever replaces a recovered document starts a history that tracks
    // changes again: the next edit marks it, asks before it goes and is
    // copied aside.
    void documentAfterARecoveryTracksItsChanges_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
    }

    void documentAfterARecoveryTracksItsChanges()
    {
        QFETCH(QString, step);
        // The left copy names an existing document, so recovering it marks that document modified.
        LeaveCopy("<?xml version=\"1.0\"?>\n<match><players><player name=\"Ann\"/></players></match>\n", document);
        OpenWindow();
        window->autoSave->SetInterval(0);
        Prompt::PushAnswer(int(QMessageBox::Yes));
        window->OfferRecovery();
        QVERIFY(window->fileOpenUtility->modified);

        // Answers No to the question whether to save the recovered changes before replacing them.
        Prompt::PushAnswer(int(QMessageBox::No));
        if (step == "new")
            QVERIFY(window->fileOpenUtility->NewFile());
        else
            QVERIFY(window->fileOpenUtility->OpenFile(document));
        const QString name = step == "new" ? QStringLiteral("Untitled") : document;
        QCOMPARE(window->windowTitle(), MainTitle + name);
        QCOMPARE(Copies(), QStringList());

        BracketFixture::AddPlayer(*window->controller, "Dee");
        QVERIFY(window->fileOpenUtility->modified);
        QCOMPARE(window->windowTitle(), MainTitle + name + " *");
        QVERIFY(window->autoSave->Write());
        QVERIFY(TestSupport::ReadAll(Recovery("recovery.lmr")).contains("Dee"));
        Prompt::Log().clear();
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        // Cancel on the save question stops the close, so close returns false.
        QVERIFY(!window->close());
        QCOMPARE(Prompt::Log(),
                 QStringList("question: File " + name + " has been modified.\nDo you want to save it?"));
    }

    // Every run that did not end cleanly left a copy of its own: each is
    // offered at the next start, in turn, and one recovered after another
    // replaces it as an opened document does, after the question whether to
    // save it. The copy of a program still running is not offered; what
    // kills left half written goes, but not what a running program writes.
    void everyCopyLeftBehindIsOffered_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("offeredNext");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        const QStringList first{"recovery-2.lmr", "recovery-2.origin"};
        const QStringList second{"recovery-3.lmr", "recovery-3.origin"};
        QTest::newRow("both declined") << QList<int>{no, no} << QStringList() << QStringList() << QStringList();
        QTest::newRow("first recovered, second declined")
            << QList<int>{yes, no} << QStringList{"Ann"} << first << QStringList();
        QTest::newRow("first declined, second recovered")
            << QList<int>{no, yes} << QStringList{"Bob"} << second << QStringList();
        QTest::newRow("second replaces the first")
            << QList<int>{yes, yes, no} << QStringList{"Bob"} << second << QStringList();
        QTest::newRow("first kept, second waits for the next start")
            << QList<int>{yes, yes, int(QMessageBox::Cancel)} << QStringList{"Ann"} << first + second
            << QStringList{"recovery-3.lmr"};
    }

    void everyCopyLeftBehindIsOffered()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, players);
        QFETCH(QStringList, left);
        QFETCH(QStringList, offeredNext);
        OpenWindow();
        window->autoSave->SetInterval(0);
        AutoSave running(*window->controller, recoveryFolder);
        // An empty name, marked modified, so this Write makes the pair recovery.lmr and
        // recovery.origin.
        running.SetDocument(QString(), true);
        QVERIFY(running.Write());
        QCOMPARE(running.CopyFile(), Recovery("recovery.lmr"));
        // Files of the running AutoSave. The extra file beside its copy must survive, even though
        // it is not complete.
        const QStringList runningFiles{"recovery.lmr", "recovery.lmr.Wr1t3s", "recovery.origin"};
        QVERIFY(TestSupport::WriteAll(Recovery("recovery.lmr.Wr1t3s"), "<?xml"));

        LeaveCopy("<?xml version=\"1.0\"?>\n<match><players><player name=\"Ann\"/></players></match>\n", document,
                  "recovery-2");
        LeaveCopy("<?xml version=\"1.0\"?>\n<match><players><player name=\"Bob\"/></players></match>\n", QString(),
                  "recovery-3");
        // A partial file beside each left copy, and a recovery-5.origin without its .lmr. The
        // tidying must remove all of these.
        QVERIFY(TestSupport::WriteAll(Recovery("recovery-2.lmr.Xa1b2C"), "<?xml"));
        QVERIFY(TestSupport::WriteAll(Recovery("recovery-3.origin.Qq9Zz0"), "/half"));
        QVERIFY(TestSupport::WriteAll(Recovery("recovery-5.origin"), document.toUtf8()));

        // Answers are queued in the order the questions come: first copy, second copy, and, with
        // three answers, the save question about the first copy's document.
        for (int answer : std::as_const(answers))
            Prompt::PushAnswer(answer);
        window->OfferRecovery();
        // The recovery questions always come in set order: recovery-2 with its document path, then
        // recovery-3, untitled. The third answer goes to the save question asked before the second
        // recovered copy replaces the first.
        QStringList asked{RecoveryQuestion(document), RecoveryQuestion("Untitled")};
        if (answers.size() == 3)
            asked.append("question: File " + document + " has been modified.\nDo you want to save it?");
        QCOMPARE(Prompt::Log(), asked);
        // Every queued answer must have been used, so no question was skipped.
        QCOMPARE(Prompt::PendingAnswers(), 0);

        QStringList names;
        for (const PlayerInfo *record : std::as_const(window->controller->players))
            names.append(record->name);
        QCOMPARE(names, players);
        QCOMPARE(window->fileOpenUtility->modified, !players.isEmpty());
        // Traced: a declined copy is deleted. A recovered copy that is still open is kept. After
        // Cancel both are kept. The running set always stays, and the stray files never do.
        QStringList files = left + runningFiles;
        files.sort();
        QCOMPARE(Files(), files);

        // A fresh AutoSave stands for the next start. A set held by this window is not offered, so
        // after Cancel only recovery-3 is.
        AutoSave next(*window->controller, recoveryFolder);
        QStringList offered;
        for (const AutoSave::Copy &copy : next.LeftBehind())
            offered.append(QFileInfo(copy.file).fileName());
        QCOMPARE(offered, offeredNext);
    }

    void nothingLeftNothingAsked()
    {
        OpenWindow();
        window->OfferRecovery();
        QVERIFY(Prompt::Log().isEmpty());
        // With no copy left, nothing is asked and the window starts untitled.
        QCOMPARE(window->windowTitle(), MainTitle + "Untitled");
    }

    void brokenCopyIsDiscarded()
    {
        // The XML is cut off mid-tag, so opening the copy fails.
        LeaveCopy("<?xml version=\"1.0\"?>\n<match><players><player name=\"Ann\"/><player", document);
        OpenWindow();
        Prompt::PushAnswer(int(QMessageBox::Yes));
        window->OfferRecovery();
        // Two entries: the recovery question, then the critical open error naming the copy's path.
        QCOMPARE(Prompt::Log().size(), 2);
        QVERIFY2(Prompt::Log().last().startsWith("critical: Error when open file.\n\n"
                                                 + QDir::toNativeSeparators(Recovery("recovery.lmr")) + "\n"),
                 qPrintable(Prompt::Log().last()));
        QCOMPARE(window->windowTitle(), MainTitle + "Untitled");
        QVERIFY(!window->fileOpenUtility->modified);
        // A copy that cannot be read is deleted, and the document's own file is untouched.
        QCOMPARE(Copies(), QStringList());
        QCOMPARE(TestSupport::ReadAll(document), original);
    }

    // The program itself: a change copied aside survives SIGKILL, is
    // recovered at the next start and saved into the document's own file.
    void recoveredAfterTheProgramWasKilled()
    {
        QString failure;
        QVERIFY2(PrepareProgramRuns(&failure), qPrintable(failure));
        // The child is given XDG_DATA_HOME as folder/data, so its copies go to the lumora folder
        // below it.
        const QString copy = folder->filePath("data/lumora/recovery.lmr");

        // What Auto Arrange makes of the document, as the program saves it.
        QByteArray arranged;
        {
            OpenWindow();
            QVERIFY(window->fileOpenUtility->OpenFile(document));
            // The expected result is computed in-process and must differ from the original, or the
            // test would prove nothing.
            window->controller->ArrangeBrackets(false);
            arranged = Written(*window->controller, folder->path());
            window.reset();
        }
        QVERIFY(arranged != original);

        Start({"-open", document});
        QString mainWindow;
        AWAIT(!(mainWindow = x11.MainWindowTitled(MainTitle + document)).isEmpty());
        // Arranging again changes nothing, so the key may be repeated.
        QVERIFY2(x11.TypeUntil(mainWindow, "ctrl+shift+n", watched, "the arranged document",
                               [&] { return x11.WindowName(mainWindow) == MainTitle + document + " *"; }, &failure),
                 qPrintable(failure));
        // The child's settings make it copy a second after a change, so this waits for its first
        // copy.
        AWAIT(TestSupport::ReadAll(copy) == arranged);

        lumora.Kill();
        // SIGKILL gives the program no chance to clean up. The document stays unsaved, and the
        // copy is left on disk.
        QCOMPARE(TestSupport::ReadAll(document), original);
        QVERIFY(QFileInfo::exists(copy));

        Start({});
        // The only box at start is expected to be the recovery question, which Alt+Y answers with
        // Yes.
        AWAIT(x11.Boxes().size() == 1);
        TYPE(x11.Boxes().first(), "alt+y");
        AWAIT(x11.Boxes().isEmpty());
        AWAIT(!(mainWindow = x11.MainWindowTitled(MainTitle + document + " *")).isEmpty());

        QVERIFY2(x11.TypeUntil(mainWindow, "ctrl+s", watched, "the saved document",
                               [&] { return x11.WindowName(mainWindow) == MainTitle + document; }, &failure),
                 qPrintable(failure));
        QCOMPARE(TestSupport::ReadAll(document), arranged);
        // Saving into the origin file removes the copy.
        QVERIFY(!QFileInfo::exists(copy));

        TYPE(mainWindow, "ctrl+x");
        QVERIFY2(lumora.WaitForExit(SystemWaitMilliseconds), qPrintable(lumora.Report()));
        QVERIFY2(lumora.ExitedCleanly(), qPrintable(lumora.Report()));
        // After a clean exit no file of any kind remains in the recovery folder.
        QCOMPARE(QDir(folder->filePath("data/lumora")).entryList(QDir::Files), QStringList());
    }

    // Two programs, each with unsaved changes, both killed: the next start
    // offers both copies, one after the other. The second recovered replaces
    // the first after the question whether to save it, and is saved into
    // its own document.
    void everyKilledProgramsCopyIsOffered()
    {
        QString failure;
        QVERIFY2(PrepareProgramRuns(&failure), qPrintable(failure));
        const QString copies = folder->filePath("data/lumora");
        const QString second = folder->filePath("second.lmr");

        // A second document, and what Auto Arrange makes of each.
        QByteArray arranged;
        QByteArray secondArranged;
        {
            OpenWindow();
            QVERIFY(window->fileOpenUtility->OpenFile(document));
            // The first document is arranged to get its expected copy. Its brackets are then
            // cleared and Zed added to form second.lmr, which is saved before being arranged for
            // the second expected copy.
            window->controller->ArrangeBrackets(false);
            arranged = Written(*window->controller, folder->path());
            window->controller->ClearBrackets();
            BracketFixture::AddPlayer(*window->controller, "Zed");
            QVERIFY(window->controller->SaveDocument(second));
            window->controller->ArrangeBrackets(false);
            secondArranged = Written(*window->controller, folder->path());
            window.reset();
        }
        const QByteArray secondOriginal = TestSupport::ReadAll(second);

        // Each program arranges its document; one copy each. The main
        // windows are told apart by their titles.
        const auto mainWindowTitled = [this](const QString &title) {
            // Looks up a window by its exact title among the main windows, giving an empty string
            // when none has it yet.
            return x11.Windows("^Match Lumora - ").key(title);
        };
        const QList<std::pair<ChildProcess *, QString>> runs{{&lumora, document}, {&otherLumora, second}};
        for (const auto &[program, path] : runs) {
            // Started second, the other program finds recovery.lmr held by the first, so its copy
            // is recovery-2.lmr.
            Start(*program, {"-open", path});
            const QList<ChildProcess *> running{&x11.server, program};
            QString mainWindow;
            TRY_WHILE_RUNNING(running, !(mainWindow = mainWindowTitled(MainTitle + path)).isEmpty());
            QVERIFY2(x11.TypeUntil(mainWindow, "ctrl+shift+n", running, "the arranged document",
                                   [&] { return x11.WindowName(mainWindow) == MainTitle + path + " *"; }, &failure),
                     qPrintable(failure));
        }
        // Both copies must be complete before the programs are killed.
        AWAIT(TestSupport::ReadAll(copies + "/recovery.lmr") == arranged
              && TestSupport::ReadAll(copies + "/recovery-2.lmr") == secondArranged);
        lumora.Kill();
        otherLumora.Kill();

        Start(lumora, {});
        AWAIT(x11.Boxes().size() == 1);
        TYPE(x11.Boxes().first(), "alt+y");
        QString mainWindow;
        AWAIT(!(mainWindow = x11.MainWindowTitled(MainTitle + document + " *")).isEmpty());
        // The second copy's question, then whether to save the first.
        QString box;
        AWAIT(x11.Boxes().size() == 1);
        // Yes to the second copy's question. Recovering it replaces the first document, so a save
        // question follows.
        TYPE(box = x11.Boxes().first(), "alt+y");
        // One look at the boxes a time: the first closes as the next opens.
        QString next;
        AWAIT([&] {
            // One call to Boxes is used for both the size check and the name, so the two cannot
            // disagree.
            const auto boxes = x11.Boxes();
            next = boxes.size() == 1 ? boxes.first() : QString();
            return !next.isEmpty() && next != box;
        }());
        // No drops the first document's changes, and with them its copy.
        TYPE(next, "alt+n");
        AWAIT(x11.Boxes().isEmpty());
        AWAIT(!(mainWindow = x11.MainWindowTitled(MainTitle + second + " *")).isEmpty());
        QVERIFY(!QFileInfo::exists(copies + "/recovery.lmr"));

        QVERIFY2(x11.TypeUntil(mainWindow, "ctrl+s", watched, "the saved document",
                               [&] { return x11.WindowName(mainWindow) == MainTitle + second; }, &failure),
                 qPrintable(failure));
        QCOMPARE(TestSupport::ReadAll(second), secondArranged);
        QVERIFY(secondArranged != secondOriginal);
        // The first document's file is never saved to, so it keeps its original bytes.
        QCOMPARE(TestSupport::ReadAll(document), original);
        TYPE(mainWindow, "ctrl+x");
        QVERIFY2(lumora.WaitForExit(SystemWaitMilliseconds), qPrintable(lumora.Report()));
        QVERIFY2(lumora.ExitedCleanly(), qPrintable(lumora.Report()));
        QCOMPARE(QDir(copies).entryList(QDir::Files), QStringList());
    }

private:
    // The private display the programs run on, and their settings: a copy
    // is made a second after a change.
    bool PrepareProgramRuns(QString *failure)
    {
        // The X server is started only once per test run, and reused by later program tests.
        if (x11.display.isEmpty() && !x11.Start(failure)) {
            *failure = "Xvfb did not start: " + *failure;
            return false;
        }
        // The child reads this settings file under its XDG_CONFIG_HOME, with copies every second.
        if (!QDir().mkpath(folder->filePath("config/Vantrel"))
            || !TestSupport::WriteAll(folder->filePath("config/Vantrel/Lumora.conf"),
                                      "[General]\nautosave_seconds=1\n")) {
            *failure = "the settings could not be written";
            return false;
        }
        return true;
    }

    void OpenWindow()
    {
        window.reset(new MainWindow);
        Prompt::Log().clear();
    }

    QString Recovery(const QString &name) const { return QDir(recoveryFolder).filePath(name); }

    // The copies and their names in the recovery folder, locks aside.
    QStringList Copies() const
    {
        // Only copy and origin files, sorted by name, so partial files and locks do not count.
        return QDir(recoveryFolder).entryList({"*.lmr", "*.origin"}, QDir::Files, QDir::Name);
    }

    // A copy as a program killed while it ran leaves it, in the set of
    // files named `set`.
    void LeaveCopy(const QByteArray &copy, const QString &origin, const QString &set = "recovery")
    {
        QVERIFY(QDir().mkpath(recoveryFolder));
        // The origin is written first and the document second; an empty origin marks an untitled
        // document.
        QVERIFY(TestSupport::WriteAll(Recovery(set + ".origin"), origin.toUtf8()));
        QVERIFY(TestSupport::WriteAll(Recovery(set + ".lmr"), copy));
    }

    // Every file in the recovery folder but the locks.
    QStringList Files() const
    {
        QStringList files = QDir(recoveryFolder).entryList(QDir::Files, QDir::Name);
        // Lock files are left out, so only copies and partial files are compared.
        files.removeIf([](const QString &name) { return name.endsWith(".lock"); });
        return files;
    }

    void Start(const QStringList &arguments) { Start(lumora, arguments); }

    void Start(ChildProcess &program, const QStringList &arguments)
    {
        QProcessEnvironment environment = x11.Environment();
        // The child draws on the private display through xcb. Its config and data folders are
        // inside the test folder, so it shares the recovery folder with these checks.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder->filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder->filePath("data"));
        program.SetEnvironment(environment);
        // Working in the test folder, the child resolves relative names there.
        program.SetWorkingDirectory(folder->path());
        QVERIFY2(program.Start(QStringLiteral(LUMORA_EXECUTABLE), arguments), qPrintable(program.Report()));
    }

    std::unique_ptr<QTemporaryDir> folder;
    // AppDataLocation as set in init; every copy pair is looked up here.
    QString recoveryFolder;
    QString document;
    QByteArray original;
    std::unique_ptr<MainWindow> window;

    X11Server x11;
    ChildProcess lumora{QStringLiteral("Lumora")};
    // A second program running beside the first.
    ChildProcess otherLumora{QStringLiteral("the other Lumora")};
    // The X server and the first program, passed to the waits of the tests that use both.
    const QList<ChildProcess *> watched{&x11.server, &lumora};
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
