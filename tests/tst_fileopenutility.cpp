/*
 * Checks how FileOpenUtility guards the document through new, open, save, save-as and close,
 * driving it with a recording fake handler and with prompts put in scripted mode. The test queues
 * prompt answers with Prompt::PushAnswer in the order they will be asked for, then compares
 * Prompt::Log() and the handler's call list with the expected sequence. Before each test, init
 * builds a fresh utility over the same handler object and makes it start a new document, so every
 * test begins on a clean "Untitled" document with an empty call list. Replacing a document is
 * expected to run close, a state report with an empty name, new or open, then a state report with
 * the new name.
 */
#include <QtTest>

#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "testsupport.h"

namespace {

// Records every callback; each of the four operations answers with the
// result set by the test.
class FakeHandler : public FileOpenHandler
{
public:
    bool OnNewFile() override
    {
        calls << QStringLiteral("new");
        return newResult;
    }
    bool OnOpenFile(const QString &path) override
    {
        calls << QStringLiteral("open ") + path;
        return openResult;
    }
    // A successful save leaves an empty file at the path, so the file exists afterwards.
    // saveAsNamesTheDocument uses this: a replaced file that held "old" reads back empty.
    bool OnSaveFile(const QString &path) override
    {
        calls << QStringLiteral("save ") + path;
        if (saveResult) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        return saveResult;
    }
    bool OnCloseFile() override
    {
        calls << QStringLiteral("close");
        return closeResult;
    }
    // The expected call lists show "state " with an empty name after each close. A trailing " *"
    // would mark a modified document, but no test here expects one.
    void OnFileStateChanged(const QString &name, bool modified) override
    {
        calls << QStringLiteral("state ") + name + (modified ? QStringLiteral(" *") : QString());
    }

    // Every callback is appended in the order it is made, and tests compare this whole list.
    QStringList calls;
    // The results answered by the four operations. Tests set one to false to make that step fail.
    bool newResult = true;
    bool openResult = true;
    bool saveResult = true;
    bool closeResult = true;
};

// Must equal the filter the utility passes to its file dialogs, because each dialog line in the
// log ends with it.
const QString Filter = QStringLiteral("Lumora File (*.lmr)");

// The text must match the utility's save question character for character, because Prompt::Log
// entries are compared whole.
QString Question(const QString &name)
{
    return QStringLiteral("question: File %1 been modified. \nDo you want to save it?").arg(name);
}

// The expected log line for a save dialog that starts in dir. An empty dir is expected when the
// document has no file on disk to start from.
QString SaveDialog(const QString &dir)
{
    return QStringLiteral("save: ") + dir + QLatin1Char('|') + Filter;
}

} // namespace

class TestFileOpenUtility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    // Assigning a new FakeHandler resets its results and calls but keeps its address, which the
    // new utility is given. The NewFile call puts the utility on "Untitled", and clearing the
    // calls hides that setup from the test.
    void init()
    {
        Prompt::SetScripted(true);
        handler = FakeHandler();
        folder.reset(new QTemporaryDir);
        utility.reset(new FileOpenUtility(&handler));
        QVERIFY(utility->NewFile());
        handler.calls.clear();
    }

    // An unmodified document is replaced without a question. The handler sees the close, the
    // cleared name, the new document and its name, in that order.
    void newOnCleanDocumentAsksNothing()
    {
        QVERIFY(utility->NewFile());
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"close", "state ", "new", "state Untitled"}));
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
        QVERIFY(!utility->modified);
    }

    // answer is the button pushed for the save question, result is what NewFile returns, and calls
    // is what the handler should then record.
    void saveQuestionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("No drops the changes")
            << int(QMessageBox::No) << true << QStringList({"close", "state ", "new", "state Untitled"});
        QTest::newRow("Cancel keeps the document") << int(QMessageBox::Cancel) << false << QStringList();
        QTest::newRow("Escape answers like Cancel") << int(QMessageBox::Escape) << true
                                                     << QStringList({"close", "state ", "new", "state Untitled"});
        QTest::newRow("another answer goes on as No")
            << int(QMessageBox::Close) << true << QStringList({"close", "state ", "new", "state Untitled"});
    }

    void saveQuestionAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QStringList, calls);
        // Marking the document modified is what makes NewFile ask the save question.
        utility->modified = true;
        Prompt::PushAnswer(answer);
        QCOMPARE(utility->NewFile(), result);
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled")}));
        QCOMPARE(handler.calls, calls);
        // The flag stays set only when NewFile gave up and kept the old document.
        QCOMPARE(utility->modified, !result);
    }

    // On a never-saved document, Yes leads to a save dialog starting in no folder. The empty name
    // cancels it, so the handler is never called and the document stays modified.
    void yesOnNeverSavedDocumentOpensSaveAs()
    {
        utility->modified = true;
        Prompt::PushAnswer(int(QMessageBox::Yes));
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->NewFile());
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled"), SaveDialog(QString())}));
        QVERIFY(handler.calls.isEmpty());
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
        QVERIFY(utility->modified);
    }

    // After Yes and a name, the save and its state report come first, then the usual sequence for
    // a new document.
    void yesSavesThenStartsNewDocument()
    {
        utility->modified = true;
        const QString path = folder->filePath("cup.lmr");
        Prompt::PushAnswer(int(QMessageBox::Yes));
        Prompt::PushAnswer(path);
        QVERIFY(utility->NewFile());
        QCOMPARE(handler.calls,
                 QStringList({"save " + path, "state " + path, "close", "state ", "new", "state Untitled"}));
        QVERIFY(!utility->modified);
    }

    // The opened file has a path, so Yes saves straight away with no dialog. When that save fails,
    // NewFile stops before any close.
    void yesWithFailingSaveKeepsDocument()
    {
        OpenExisting("cup.lmr");
        utility->modified = true;
        handler.saveResult = false;
        Prompt::PushAnswer(int(QMessageBox::Yes));
        QVERIFY(!utility->NewFile());
        QCOMPARE(handler.calls, QStringList({"save " + folder->filePath("cup.lmr")}));
        QCOMPARE(utility->FileName(), folder->filePath("cup.lmr"));
        QVERIFY(utility->modified);
    }

    // The question shows the full stored path, including the space in the file name, not just the
    // base name.
    void questionNamesTheStoredPath()
    {
        const QString path = OpenExisting("final round.lmr");
        utility->modified = true;
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        QVERIFY(!utility->NewFile());
        QCOMPARE(Prompt::Log(), QStringList({Question(path)}));
    }

    // Without a path, OpenFile shows its open dialog first. Cancelling it returns before the save
    // question is asked, even though the document is modified.
    void openCancelledInDialogAsksNothing()
    {
        utility->modified = true;
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->OpenFile());
        QCOMPARE(Prompt::Log(), QStringList({"open: |" + Filter}));
        QVERIFY(handler.calls.isEmpty());
        QVERIFY(utility->modified);
    }

    // The save question only comes after a file has been picked, and Cancel there keeps the
    // current document and its flag.
    void openAsksAfterTheFileDialog()
    {
        utility->modified = true;
        const QString path = folder->filePath("other.lmr");
        Prompt::PushAnswer(path);
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        QVERIFY(!utility->OpenFile());
        QCOMPARE(Prompt::Log(), QStringList({"open: |" + Filter, Question("Untitled")}));
        QVERIFY(handler.calls.isEmpty());
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
        QVERIFY(utility->modified);
    }

    // A given path skips the dialog and is stored and reported without being cleaned up.
    void openWithPathKeepsThePathAsGiven()
    {
        QVERIFY(utility->OpenFile(QStringLiteral("docs/../cup.lmr")));
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"close", "state ", "open docs/../cup.lmr", "state docs/../cup.lmr"}));
        QCOMPARE(utility->FileName(), QStringLiteral("docs/../cup.lmr"));
        QVERIFY(!utility->modified);
    }

    // A failed open falls back to a new document, so a second close and a new-document sequence
    // follow the open.
    void failedOpenStartsUntitled()
    {
        handler.openResult = false;
        QVERIFY(!utility->OpenFile(QStringLiteral("missing.lmr")));
        QCOMPARE(handler.calls, QStringList({"close", "state ", "open missing.lmr", "close", "state ", "new",
                                             "state Untitled"}));
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
    }

    // The handler raises the modified flag while opening, as a half-read document would. The
    // failed open must still neither ask a question nor leave the flag set.
    void failedOpenOfPartlyReadDocumentAsksNothing()
    {
        // A broken document may have been read in part; that part is no
        // work of the user's and the file is still there as it was.
        struct MarkingHandler : FakeHandler
        {
            // Set after the utility is built, because the utility needs this handler when it is
            // constructed.
            FileOpenUtility *owner = nullptr;
            bool OnOpenFile(const QString &path) override
            {
                owner->modified = true;
                return FakeHandler::OnOpenFile(path);
            }
        } marking;
        marking.openResult = false;
        FileOpenUtility partly(&marking);
        marking.owner = &partly;
        QVERIFY(!partly.OpenFile(QStringLiteral("broken.lmr")));
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(marking.calls, QStringList({"close", "state ", "open broken.lmr", "close", "state ", "new",
                                             "state Untitled"}));
        QCOMPARE(partly.FileName(), QStringLiteral("Untitled"));
        QVERIFY(!partly.modified);
    }

    // A document opened from an existing file is saved to that file with no dialog, and its flag
    // is cleared.
    void saveWritesToTheOpenedFile()
    {
        const QString path = OpenExisting("cup.lmr");
        utility->modified = true;
        QVERIFY(utility->SaveFile());
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"save " + path, "state " + path}));
        QVERIFY(!utility->modified);
    }

    void failedSaveKeepsNameAndFlag()
    {
        const QString path = OpenExisting("cup.lmr");
        utility->modified = true;
        handler.saveResult = false;
        QVERIFY(!utility->SaveFile());
        QCOMPARE(handler.calls, QStringList({"save " + path}));
        QCOMPARE(utility->FileName(), path);
        QVERIFY(utility->modified);
    }

    // The file has been deleted since it was opened, so SaveFile asks for a name as if the
    // document were never saved. Cancelling keeps the stored path.
    void saveOfDeletedFileAsksForAName()
    {
        const QString path = OpenExisting("cup.lmr");
        QVERIFY(QFile::remove(path));
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->SaveFile());
        QCOMPARE(Prompt::Log(), QStringList({SaveDialog(QString())}));
        QCOMPARE(utility->FileName(), path);
    }

    void saveOfUntitledAsksForAName()
    {
        // Even when a file of the placeholder's name happens to exist.
        QDir::setCurrent(folder->path());
        // Creates a file named "Untitled" in the current folder, so that a relative "Untitled"
        // path would exist.
        QFile placeholder(QStringLiteral("Untitled"));
        QVERIFY(placeholder.open(QIODevice::WriteOnly));
        placeholder.close();
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->SaveFile());
        QCOMPARE(Prompt::Log(), QStringList({SaveDialog(QString())}));
        QVERIFY(handler.calls.isEmpty());
    }

    // The save-as dialog starts in the folder of the file already open.
    void saveAsStartsInTheCurrentFolder()
    {
        OpenExisting("cup.lmr");
        const QString target = folder->filePath("copy.lmr");
        Prompt::PushAnswer(target);
        QVERIFY(utility->SaveFileAs());
        QCOMPARE(Prompt::Log(), QStringList({SaveDialog(folder->path())}));
        QCOMPARE(handler.calls, QStringList({"save " + target, "state " + target}));
        QCOMPARE(utility->FileName(), target);
    }

    // The dialog answers are names in the temporary folder ("" cancels) and
    // buttons of the replace question, in the order they are asked for.
    void saveAsNamesTheDocument_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("questions");
        const QVariant yes = int(QMessageBox::Yes);
        const QVariant no = int(QMessageBox::No);
        QTest::newRow("name with the extension") << QStringList() << QVariantList{"cup.lmr"} << "cup.lmr" << 0;
        QTest::newRow("other extension kept") << QStringList() << QVariantList{"cup.xml"} << "cup.xml" << 0;
        QTest::newRow("no extension gets .lmr") << QStringList() << QVariantList{"cup"} << "cup.lmr" << 0;
        // The only dot is in the folder name, so the name counts as having no extension and gets
        // ".lmr".
        QTest::newRow("dot in a folder's name only") << QStringList() << QVariantList{"v1.2/cup"} << "v1.2/cup.lmr"
                                                     << 0;
        // Here the file "cup" exists but "cup.lmr" does not. The name is saved as "cup.lmr" with
        // no replace question.
        QTest::newRow("the dialog asked about the name as typed")
            << QStringList{"cup"} << QVariantList{"cup"} << "cup.lmr" << 0;
        QTest::newRow("existing .lmr replaced after Yes")
            << QStringList{"cup.lmr"} << QVariantList{"cup", yes} << "cup.lmr" << 1;
        // No to replacing shows the save dialog again, and the second name, "final", is saved as
        // "final.lmr".
        QTest::newRow("No to replacing asks for another name")
            << QStringList{"cup.lmr"} << QVariantList{"cup", no, "final"} << "final.lmr" << 1;
        QTest::newRow("No to replacing, then cancelled")
            << QStringList{"cup.lmr"} << QVariantList{"cup", no, ""} << QString() << 1;
        // Closing the replace question with Escape leads back to the dialog like No, and the empty
        // name then cancels.
        QTest::newRow("replace question closed") << QStringList{"cup.lmr"}
                                                 << QVariantList{"cup", int(QMessageBox::Escape), ""} << QString()
                                                 << 1;
    }

    void saveAsNamesTheDocument()
    {
        QFETCH(QStringList, existing);
        QFETCH(QVariantList, answers);
        QFETCH(QString, saved);
        QFETCH(int, questions);
        // The folder that the "v1.2/cup" row saves into.
        QVERIFY(QDir(folder->path()).mkpath("v1.2"));
        for (const QString &name : std::as_const(existing)) {
            // Files are given the content "old" so that a replaced one can be told apart: the fake
            // save leaves it empty.
            QFile file(folder->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // Names become full paths inside the temporary folder. The empty name, which cancels, and
        // button values are pushed unchanged.
        for (const QVariant &answer : std::as_const(answers)) {
            const bool name = answer.typeId() == QMetaType::QString;
            Prompt::PushAnswer(name && !answer.toString().isEmpty() ? folder->filePath(answer.toString()) : answer);
        }
        utility->modified = true;

        QCOMPARE(utility->SaveFileAs(), !saved.isEmpty());
        // Every queued answer must have been asked for, with none left over.
        QCOMPARE(Prompt::PendingAnswers(), 0);
        // The replace question shows the path with native separators, and it is always about
        // "cup.lmr", the only file some rows make the utility replace.
        const QString replace = "question: " + QDir::toNativeSeparators(folder->filePath("cup.lmr"))
                                + " already exists.\nDo you want to replace it?";
        QCOMPARE(Prompt::Log().filter("question: ").size(), questions);
        for (const QString &line : Prompt::Log().filter("question: "))
            QCOMPARE(line, replace);
        // When nothing was saved, the document keeps its placeholder name and its flag, and the
        // handler was never called.
        if (saved.isEmpty()) {
            QVERIFY(handler.calls.isEmpty());
            QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
            QVERIFY(utility->modified);
            return;
        }
        const QString path = folder->filePath(saved);
        QCOMPARE(handler.calls, QStringList({"save " + path, "state " + path}));
        QCOMPARE(utility->FileName(), path);
        QVERIFY(!utility->modified);
        // Only the file that was saved over is emptied. A pre-existing "cup" stays "old" when the
        // document went to "cup.lmr".
        for (const QString &name : std::as_const(existing)) {
            QFile file(folder->filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), name == saved ? QByteArray() : QByteArray("old"));
        }
        // Save goes on writing to the name with the extension.
        handler.calls.clear();
        Prompt::Log().clear();
        QVERIFY(utility->SaveFile());
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"save " + path, "state " + path}));
    }

    // The placeholder name is translated when it is shown, both by FileName and inside the save
    // question. Once the translator is removed, FileName gives "Untitled" again, so the translated
    // word was never stored.
    void untitledIsWordedWhenShown()
    {
        QTranslator chinese;
        QVERIFY(chinese.load("lumora_zh_CN", ":/i18n"));
        QVERIFY(QCoreApplication::installTranslator(&chinese));
        const QString shown = utility->FileName();
        utility->modified = true;
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        QVERIFY(!utility->CloseFile());
        QCoreApplication::removeTranslator(&chinese);

        QCOMPARE(shown, QString::fromUtf8("未命名"));
        QCOMPARE(Prompt::Log(), QStringList({QString::fromUtf8("question: 文件 未命名 已被修改。\n是否保存？")}));
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
    }

    // A failed save under a new name keeps the old path and the modified flag.
    void failedSaveAsKeepsTheOldName()
    {
        const QString path = OpenExisting("cup.lmr");
        utility->modified = true;
        handler.saveResult = false;
        Prompt::PushAnswer(folder->filePath("copy.lmr"));
        QVERIFY(!utility->SaveFileAs());
        QCOMPARE(utility->FileName(), path);
        QVERIFY(utility->modified);
    }

    // A refused close stops both NewFile and CloseFile and leaves the name as it was. A refused
    // new stops right after the "new" callback, with no final state report.
    void refusingHandlerAbortsNewAndClose()
    {
        handler.closeResult = false;
        QVERIFY(!utility->NewFile());
        QVERIFY(!utility->CloseFile());
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
        handler.closeResult = true;
        handler.newResult = false;
        handler.calls.clear();
        QVERIFY(!utility->NewFile());
        QCOMPARE(handler.calls, QStringList({"close", "state ", "new"}));
    }

    // The first argument is taken as the program name and skipped. "-open" must match exactly, and
    // the argument after it is the path. For example, {"lumora", "-open", "a.lmr", "-open",
    // "b.lmr"} gives "a.lmr", the first one, while a trailing "-open" with nothing after it gives
    // no value. An empty argument still counts as a path.
    void documentArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList{"lumora"} << false << QString();
        QTest::newRow("path") << QStringList{"lumora", "-open", "a.lmr"} << true << "a.lmr";
        QTest::newRow("behind other arguments") << QStringList{"lumora", "x", "-open", "b c.lmr", "y"} << true
                                                << "b c.lmr";
        QTest::newRow("upper case") << QStringList{"lumora", "-OPEN", "a.lmr"} << false << QString();
        QTest::newRow("two dashes") << QStringList{"lumora", "--open", "a.lmr"} << false << QString();
        QTest::newRow("part of an argument") << QStringList{"lumora", "-opened", "a.lmr"} << false << QString();
        QTest::newRow("first of two") << QStringList{"lumora", "-open", "a.lmr", "-open", "b.lmr"} << true
                                      << "a.lmr";
        QTest::newRow("last argument") << QStringList{"lumora", "-open"} << false << QString();
        QTest::newRow("empty path") << QStringList{"lumora", "-open", ""} << true << "";
        QTest::newRow("program name") << QStringList{"-open", "a.lmr"} << false << QString();
    }

    void documentArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, present);
        QFETCH(QString, path);
        const std::optional<QString> document = DocumentArgument(arguments);
        QCOMPARE(document.has_value(), present);
        if (present)
            QCOMPARE(*document, path);
    }

private:
    // Opens an existing file of the temporary folder; returns its path.
    QString OpenExisting(const QString &name)
    {
        // If the empty file cannot be created, the function returns an empty path without opening
        // anything. Otherwise the open's calls and log lines are cleared, so tests see only what
        // follows.
        const QString path = folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.close();
        utility->OpenFile(path);
        handler.calls.clear();
        Prompt::Log().clear();
        return path;
    }

    // Declared before the utility, so the handler is destroyed after the utility that points to
    // it.
    FakeHandler handler;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FileOpenUtility> utility;
};

QTEST_MAIN(TestFileOpenUtility)
#include "tst_fileopenutility.moc"
