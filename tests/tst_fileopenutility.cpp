#include <QtTest>

#include "fileopenutility.h"
#include "prompt.h"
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
    void OnFileStateChanged(const QString &name, bool modified) override
    {
        calls << QStringLiteral("state ") + name + (modified ? QStringLiteral(" *") : QString());
    }

    QStringList calls;
    bool newResult = true;
    bool openResult = true;
    bool saveResult = true;
    bool closeResult = true;
};

const QString Filter = QStringLiteral("Lumora File (*.lmr)");

QString Question(const QString &name)
{
    return QStringLiteral("question: File %1 been modified. \nDo you want to save it?").arg(name);
}

QString SaveDialog(const QString &dir)
{
    return QStringLiteral("save: ") + dir + QLatin1Char('|') + Filter;
}

} // namespace

class TestFileOpenUtility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::IsolateSettings();
        TestSupport::ScriptPrompts();
    }

    void init()
    {
        Prompt::SetScripted(true);
        handler = FakeHandler();
        folder.reset(new QTemporaryDir);
        utility.reset(new FileOpenUtility(&handler));
        QVERIFY(utility->NewFile());
        handler.calls.clear();
    }

    void newOnCleanDocumentAsksNothing()
    {
        QVERIFY(utility->NewFile());
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"close", "state ", "new", "state Untitled"}));
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
        QVERIFY(!utility->modified);
    }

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
        utility->modified = true;
        Prompt::PushAnswer(answer);
        QCOMPARE(utility->NewFile(), result);
        QCOMPARE(Prompt::Log(), QStringList({Question("Untitled")}));
        QCOMPARE(handler.calls, calls);
        QCOMPARE(utility->modified, !result);
    }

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

    void questionNamesTheStoredPath()
    {
        const QString path = OpenExisting("final round.lmr");
        utility->modified = true;
        Prompt::PushAnswer(int(QMessageBox::Cancel));
        QVERIFY(!utility->NewFile());
        QCOMPARE(Prompt::Log(), QStringList({Question(path)}));
    }

    void openCancelledInDialogAsksNothing()
    {
        utility->modified = true;
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->OpenFile());
        QCOMPARE(Prompt::Log(), QStringList({"open: |" + Filter}));
        QVERIFY(handler.calls.isEmpty());
        QVERIFY(utility->modified);
    }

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

    void openWithPathKeepsThePathAsGiven()
    {
        QVERIFY(utility->OpenFile(QStringLiteral("docs/../cup.lmr")));
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(handler.calls, QStringList({"close", "state ", "open docs/../cup.lmr", "state docs/../cup.lmr"}));
        QCOMPARE(utility->FileName(), QStringLiteral("docs/../cup.lmr"));
        QVERIFY(!utility->modified);
    }

    void failedOpenStartsUntitled()
    {
        handler.openResult = false;
        QVERIFY(!utility->OpenFile(QStringLiteral("missing.lmr")));
        QCOMPARE(handler.calls, QStringList({"close", "state ", "open missing.lmr", "close", "state ", "new",
                                             "state Untitled"}));
        QCOMPARE(utility->FileName(), QStringLiteral("Untitled"));
    }

    void failedOpenOfPartlyReadDocumentAsks()
    {
        // A broken document may have been read in part; that part counts as
        // changes of a document without a name.
        handler.openResult = false;
        struct MarkingHandler : FakeHandler
        {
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
        Prompt::PushAnswer(int(QMessageBox::No));
        QVERIFY(!partly.OpenFile(QStringLiteral("broken.lmr")));
        QCOMPARE(Prompt::Log(), QStringList({Question(QString())}));
        QCOMPARE(partly.FileName(), QStringLiteral("Untitled"));
        QVERIFY(!partly.modified);
    }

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
        QFile placeholder(QStringLiteral("Untitled"));
        QVERIFY(placeholder.open(QIODevice::WriteOnly));
        placeholder.close();
        Prompt::PushAnswer(QString());
        QVERIFY(!utility->SaveFile());
        QCOMPARE(Prompt::Log(), QStringList({SaveDialog(QString())}));
        QVERIFY(handler.calls.isEmpty());
    }

    void saveAsStartsInTheCurrentFolder()
    {
        const QString path = OpenExisting("cup.lmr");
        const QString target = folder->filePath("copy");
        Prompt::PushAnswer(target);
        QVERIFY(utility->SaveFileAs());
        QCOMPARE(Prompt::Log(), QStringList({SaveDialog(folder->path())}));
        // No extension is added to the chosen name.
        QCOMPARE(handler.calls, QStringList({"save " + target, "state " + target}));
        QCOMPARE(utility->FileName(), target);
    }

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

    FakeHandler handler;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FileOpenUtility> utility;
};

QTEST_MAIN(TestFileOpenUtility)
#include "tst_fileopenutility.moc"
