/*
 * Tests the main window's Export command end to end with Qt Test. Each test registers a one-shot
 * hook that fills the modal Export dialog from a Choice and presses OK or Cancel, then runs
 * DoExportFile. It then checks the files written to a temporary folder, the stored export settings
 * and the messages recorded in the Prompt log. Helpers in the anonymous namespace build brackets
 * in which every match has a winner, read the text back out of SVG files and draw a reference
 * picture of the bracket to compare exports against. init runs TestSupport::ResetProgram before
 * every test, and many tests expect the Prompt log to be empty after their export.
 */
#include <QtTest>

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <functional>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/bulkprogress.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "filesizelimit.h"
#include "model/settingsstore.h"
#include "output/bracketimage.h"
#include "scene/item.h"
#include "scene/view.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

using BracketFixture::Child;
using BracketFixture::Press;

namespace {

// The Export dialog's inputs for one run; the defaults pick rdo1 with all three views ticked.
// Brace initialisers fill the fields in declaration order, so {folder, true, true, false, true}
// means text format with brackets and results but no order list.
struct Choice
{
    // Typed into edt1 exactly as given; the tests also use an empty string, "~" and paths of
    // folders that do not exist yet.
    QString folder;
    // Selects rdo2 instead of rdo1, but only when format is null.
    bool text = false;
    // These three tick chk1, chk2 and chk3 in turn; the exported files for them end in _b, _o and
    // _r.
    bool brackets = true;
    bool order = true;
    bool result = true;
    // A format button other than Image and Text, when set.
    const char *format = nullptr;
};

// Sets every control the tests use, so the choices the dialog opened with (stored from an earlier
// run) never carry into this one.
void Fill(QWidget *dialog, const Choice &choice)
{
    Child<QLineEdit>(dialog, "edt1")->setText(choice.folder);
    // An explicit format button wins over the text flag: {folder, true, ..., "rdo4"} still selects
    // rdo4.
    const char *format = choice.format ? choice.format : choice.text ? "rdo2" : "rdo1";
    Child<QRadioButton>(dialog, format)->setChecked(true);
    Child<QCheckBox>(dialog, "chk1")->setChecked(choice.brackets);
    Child<QCheckBox>(dialog, "chk2")->setChecked(choice.order);
    Child<QCheckBox>(dialog, "chk3")->setChecked(choice.result);
}

// The one message of a failed export: what failed, the file and, on a line
// of its own, the system's reason.
void VerifyFileError(const QString &message, const QString &fileName)
{
    // Exactly one message: a second failed view in the same export would make the count 2 and fail
    // here.
    QCOMPARE(Prompt::Log().size(), 1);
    // For "Error when export brackets image." and dir/Untitled_b.png the message must begin
    // "critical: Error when export brackets image.", a blank line, the path in native separators,
    // then a newline.
    const QString prefix = "critical: " + message + "\n\n" + QDir::toNativeSeparators(fileName) + "\n";
    QVERIFY2(Prompt::Log().first().startsWith(prefix), qPrintable(Prompt::Log().first()));
    // The reason comes from the system and varies, so only that some text follows the path is
    // checked.
    QVERIFY2(Prompt::Log().first().size() > prefix.size(), "no reason given");
}

// Runs the Export command with the dialog filled in and confirmed.
void Export(MainWindow &window, const Choice &choice)
{
    // The hook is registered before DoExportFile, and the checks that follow in each test rely on
    // the export being complete once DoExportFile returns.
    BracketFixture::OnNextModal([choice](QWidget *dialog) {
        Fill(dialog, choice);
        Press(dialog, QDialogButtonBox::Ok);
    });
    window.DoExportFile();
}

// Opens the Export dialog, hands it to `inspect`, and cancels it.
void Inspect(MainWindow &window, std::function<void(QWidget *)> inspect)
{
    // inspect is copied into the hook, so the caller's std::function need not outlive this call.
    BracketFixture::OnNextModal([inspect](QWidget *dialog) {
        inspect(dialog);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    window.DoExportFile();
}

// Names run "Player 1" to "Player <count>"; a count of 0 adds no one.
void AddPlayers(Controller &controller, int count)
{
    for (int i = 1; i <= count; ++i)
        BracketFixture::AddPlayer(controller, QStringLiteral("Player %1").arg(i));
}

// Adds the players, arranges them into matches and calls SetWinner with 1 for every match, so all
// three views have content to export.
void BuildDecidedBracket(Controller &controller, int players)
{
    AddPlayers(controller, players);
    controller.ArrangeBrackets(false);
    // The loop walks a copy taken before any winner is set, so it does not depend on
    // controller.matches staying unchanged while SetWinner runs.
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches)
        controller.SetWinner(match, 1);
}

// The text of every <text> element of an SVG file, in document order; false
// when the file is not well-formed XML.
bool SvgTexts(const QString &fileName, QStringList *texts)
{
    // A file that cannot be opened also yields false, with texts left untouched.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        // IncludeChildElements gathers text from nested elements too, so one <text> element always
        // gives exactly one string.
        if (reader.isStartElement() && reader.name() == QLatin1String("text"))
            *texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // readNext stops at the first XML error, so a truncated or broken file ends the loop early and
    // is reported here as false.
    return !reader.hasError();
}

// The bracket drawn in one piece at one pixel per scene unit, its fractions
// of a unit left out.
QImage WholeBracket(MainWindow &window)
{
    const QRectF bracket = window.controller->BracketRect();
    // int() truncates: a bracket 300.6 by 120.4 units gives a 300 by 120 pixmap, as the exported
    // bracket image is expected to be.
    QPixmap pixmap(int(bracket.width()), int(bracket.height()));
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source rectangle starts at the bracket's top-left corner and has the pixmap's size, so
    // one scene unit maps to one pixel and the leftover fractions at the right and bottom edges
    // are not drawn.
    window.scene->render(&painter, QRectF(pixmap.rect()), QRectF(bracket.topLeft(), QSizeF(pixmap.size())));
    painter.end();
    // Converted to RGB32 so it compares equal, pixel for pixel, with a decoded PNG brought to the
    // same format.
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

QStringList Files(const QString &folder)
{
    // Folders count as well as files, sorted by name, so a folder left blocking a file name still
    // shows up in the list.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString ExpectedStartFolder()
{
    // writableLocation returns an empty string when no documents folder is known; the dialog is
    // then expected to start at the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

// Every slot builds its own MainWindow and temporary folder; the _data slots supply rows that Qt
// Test runs the matching test with, one row at a time.
class TestExport : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test.
    void initTestCase() { TestSupport::IsolateProgram(); }

    // Runs before every test, so one test's stored settings and prompt log do not reach the next.
    void init() { TestSupport::ResetProgram(); }

    void firstUseOffersImagesOfEveryView()
    {
        MainWindow window;
        Inspect(window, [](QWidget *dialog) {
            // With no stored choices the dialog starts at the documents folder, picture format,
            // all three views ticked.
            QCOMPARE(Child<QLineEdit>(dialog, "edt1")->text(), ExpectedStartFolder());
            QVERIFY(Child<QRadioButton>(dialog, "rdo1")->isChecked());
            QVERIFY(!Child<QRadioButton>(dialog, "rdo2")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk1")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk2")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk3")->isChecked());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Export File..."));
        });
    }

    // Cancel writes nothing but keeps the format and the views for next time;
    // the folder is not remembered.
    void cancelKeepsTheChoices()
    {
        QTemporaryDir dir;
        MainWindow window;
        AddPlayers(*window.controller, 2);
        BracketFixture::OnNextModal([&](QWidget *dialog) {
            // Text format with the order list unticked, then Cancel instead of OK.
            Fill(dialog, {dir.path(), true, true, false, true});
            Press(dialog, QDialogButtonBox::Cancel);
        });
        window.DoExportFile();

        // Nothing is exported on Cancel.
        QVERIFY(Files(dir.path()).isEmpty());
        // The format is stored as "text" and each view as a bool under its own key.
        const QSettings settings = SettingsStore();
        QCOMPARE(settings.value("export_format").toString(), QStringLiteral("text"));
        QCOMPARE(settings.value("export_brackets").toBool(), true);
        QCOMPARE(settings.value("export_orderlist").toBool(), false);
        QCOMPARE(settings.value("export_resultlist").toBool(), true);

        Inspect(window, [](QWidget *dialog) {
            // The folder typed before cancelling is not offered again; the start folder comes
            // back.
            QCOMPARE(Child<QLineEdit>(dialog, "edt1")->text(), ExpectedStartFolder());
            QVERIFY(Child<QRadioButton>(dialog, "rdo2")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk1")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chk2")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk3")->isChecked());
        });
        // Cancel shows no message.
        QVERIFY(Prompt::Log().isEmpty());
    }

    void oddStoredValuesLeaveBoxesUnchecked()
    {
        {
            QSettings settings = SettingsStore();
            // An unknown format name falls back to rdo1, and "maybe" for a bool leaves chk1
            // unticked.
            settings.setValue("export_format", "tiff");
            settings.setValue("export_brackets", "maybe");
            // The two well-formed values are read as stored: false unticks chk2 and true ticks
            // chk3.
            settings.setValue("export_orderlist", false);
            settings.setValue("export_resultlist", true);
        }
        MainWindow window;
        Inspect(window, [](QWidget *dialog) {
            QVERIFY(Child<QRadioButton>(dialog, "rdo1")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chk1")->isChecked());
            QVERIFY(!Child<QCheckBox>(dialog, "chk2")->isChecked());
            QVERIFY(Child<QCheckBox>(dialog, "chk3")->isChecked());
        });
    }

    void folderChooserFillsThePath()
    {
        QTemporaryDir dir;
        MainWindow window;
        Inspect(window, [&](QWidget *dialog) {
            auto *path = Child<QLineEdit>(dialog, "edt1");
            path->setText(dir.path());
            // PushAnswer queues the reply the next folder prompt receives.
            Prompt::PushAnswer(dir.filePath("chosen"));
            // The chooser replaces the typed path with the chosen folder.
            Child<QToolButton>(dialog, "btn1")->click();
            QCOMPARE(path->text(), dir.filePath("chosen"));
            // An empty answer stands for a cancelled chooser: the path must stay as it was.
            Prompt::PushAnswer(QString());
            Child<QToolButton>(dialog, "btn1")->click();
            QCOMPARE(path->text(), dir.filePath("chosen"));
        });
        // Each chooser opens at the path currently in edt1: first the typed folder, then the one
        // chosen the first time.
        QCOMPARE(Prompt::Log(), QStringList({"directory: " + dir.path(), "directory: " + dir.filePath("chosen")}));
    }

    void okWithNoViewCreatesTheFolderOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("new");
        MainWindow window;
        AddPlayers(*window.controller, 2);
        // No view ticked: the folder is still created, but no file is written and nothing is
        // reported.
        Export(window, {folder, false, false, false, false});

        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(Files(folder).isEmpty());
        QVERIFY(Prompt::Log().isEmpty());
    }

    // An unsaved document names its files after "Untitled"; a folder several
    // levels deep is made on the way.
    void writesEveryViewIntoANewDeepFolder_data()
    {
        QTest::addColumn<bool>("text");
        QTest::addColumn<QStringList>("files");
        // Listed sorted by name, as Files returns them.
        QTest::newRow("images") << false << QStringList({"Untitled_b.png", "Untitled_o.png", "Untitled_r.png"});
        QTest::newRow("text") << true << QStringList({"Untitled_b.txt", "Untitled_o.txt", "Untitled_r.txt"});
    }

    void writesEveryViewIntoANewDeepFolder()
    {
        QFETCH(bool, text);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        const QString folder = dir.filePath("one/two/three");
        MainWindow window;
        BuildDecidedBracket(*window.controller, 4);
        // Only folder and format are given; the three views keep their default of ticked.
        Export(window, {folder, text});

        QCOMPARE(Files(folder), files);
        for (const QString &file : files)
            QVERIFY(QFileInfo(folder + '/' + file).size() > 0);
        QVERIFY(Prompt::Log().isEmpty());
    }

    void folderThatIsAFileIsRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("plain");
        QFile plain(file);
        // An empty regular file takes the name the export folder should have.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        MainWindow window;
        AddPlayers(*window.controller, 2);
        Export(window, {file, true});

        // What failed, the folder and why.
        QCOMPARE(Prompt::Log().size(), 1);
        // The prefix has the same shape VerifyFileError checks, with the folder in place of a
        // file.
        const QString prefix = "critical: Error when create export path.\n\n" + QDir::toNativeSeparators(file) + "\n";
        QVERIFY2(Prompt::Log().first().startsWith(prefix), qPrintable(Prompt::Log().first()));
        QVERIFY(Prompt::Log().first().size() > prefix.size());
        // The refused export adds nothing beside the file and leaves it empty.
        QCOMPARE(Files(dir.path()), QStringList("plain"));
        QCOMPARE(QFileInfo(file).size(), 0);
    }

    // The base name is the document's file name without its extension:
    // dated names keep their dots.
    void filesAreNamedAfterTheDocument_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("exported");
        // Only the last suffix is dropped: "a.b.lmr" exports as "a.b_b.png".
        QTest::newRow("two dots") << "a.b.lmr" << "a.b_b.png";
        QTest::newRow("dated") << "City Open 2024.05.12.lmr" << "City Open 2024.05.12_b.png";
        // A name without any dot is used whole.
        QTest::newRow("no dot") << "cup" << "cup_b.png";
    }

    void filesAreNamedAfterTheDocument()
    {
        QFETCH(QString, document);
        QFETCH(QString, exported);

        QTemporaryDir dir;
        MainWindow window;
        AddPlayers(*window.controller, 2);
        // The queued answer is the file name the Save As prompt receives.
        Prompt::PushAnswer(dir.filePath(document));
        QVERIFY(window.fileOpenUtility->SaveFileAs());
        // Only the bracket view is ticked, so exactly one file is expected.
        Export(window, {dir.filePath("out"), false, true, false, false});

        QCOMPARE(Files(dir.filePath("out")), QStringList(exported));
    }

    // As in a shell, a folder typed from "~" is in the home folder.
    void tildeMeansTheHomeFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::newRow("home") << "~" << "";
        QTest::newRow("below home") << "~/exports" << "exports";
    }

    void tildeMeansTheHomeFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);

        QTemporaryDir home;
        // HOME is saved and restored right after the export, before any check can end the test
        // early and leave it changed.
        const QByteArray before = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        MainWindow window;
        AddPlayers(*window.controller, 2);
        Export(window, {typed, true, false, false, true});
        qputenv("HOME", before);

        QVERIFY(Prompt::Log().isEmpty());
        // The filter keeps just the exported text file out of whatever else the temporary home
        // folder holds.
        QCOMPARE(Files(QDir(home.path()).filePath(folder)).filter(".txt"), QStringList("Untitled_r.txt"));
    }

    void emptyPathMeansTheCurrentFolder()
    {
        QTemporaryDir dir;
        // The current folder is switched and restored right after the export, before any check can
        // end the test early and leave it changed.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        MainWindow window;
        AddPlayers(*window.controller, 2);
        // An empty folder path with only the order list ticked, so the one file lands in the
        // current folder.
        Export(window, {QString(), true, false, true, false});
        QDir::setCurrent(before);

        QCOMPARE(Files(dir.path()), QStringList("Untitled_o.txt"));
    }

    // A view that cannot be written is reported and the export goes on with
    // the next one.
    void failedViewIsReportedAndTheRestWritten_data()
    {
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("format");

        // A folder made under the file's name blocks that one file; the other two views of the
        // same format must still be written.
        QTest::newRow("bracket image") << false << "Untitled_b.png" << "Error when export brackets image."
                                       << QStringList({"Untitled_o.png", "Untitled_r.png"}) << QString();
        QTest::newRow("order image") << false << "Untitled_o.png" << "Error when export order table image."
                                     << QStringList({"Untitled_b.png", "Untitled_r.png"}) << QString();
        QTest::newRow("result image") << false << "Untitled_r.png" << "Error when export result table image."
                                      << QStringList({"Untitled_b.png", "Untitled_o.png"}) << QString();
        QTest::newRow("bracket text") << true << "Untitled_b.txt" << "Error when export brackets text."
                                      << QStringList({"Untitled_o.txt", "Untitled_r.txt"}) << QString();
        QTest::newRow("order text") << true << "Untitled_o.txt" << "Error when export order table text."
                                    << QStringList({"Untitled_b.txt", "Untitled_r.txt"}) << QString();
        QTest::newRow("result text") << true << "Untitled_r.txt" << "Error when export result table text."
                                     << QStringList({"Untitled_b.txt", "Untitled_o.txt"}) << QString();
        // The other picture formats name themselves, not "image".
        QTest::newRow("bracket pdf") << false << "Untitled_b.pdf" << "Error when export brackets PDF."
                                     << QStringList({"Untitled_o.pdf", "Untitled_r.pdf"}) << "rdo3";
        // rdo3 and rdo4 select PDF and SVG; their messages name the format instead of saying
        // "image".
        QTest::newRow("order svg") << false << "Untitled_o.svg" << "Error when export order table SVG."
                                   << QStringList({"Untitled_b.svg", "Untitled_r.svg"}) << "rdo4";
    }

    void failedViewIsReportedAndTheRestWritten()
    {
        QFETCH(bool, text);
        QFETCH(QString, blocked);
        QFETCH(QString, message);
        QFETCH(QStringList, written);
        QFETCH(QString, format);

        QTemporaryDir dir;
        // A folder where the file should go cannot be replaced by the file.
        QVERIFY(QDir(dir.path()).mkdir(blocked));
        MainWindow window;
        BuildDecidedBracket(*window.controller, 4);
        // Choice holds a plain pointer, so the bytes it points into are kept alive in this local
        // for the whole export.
        const QByteArray button = format.toLatin1();
        // An empty format column means no explicit button, leaving the text flag to choose between
        // rdo1 and rdo2.
        Export(window, {dir.path(), text, true, true, true, format.isEmpty() ? nullptr : button.constData()});

        VerifyFileError(message, dir.filePath(blocked));
        for (const QString &file : written)
            QVERIFY2(QFileInfo(dir.filePath(file)).isFile(), qPrintable(file));
        // The blocking folder is left where it was.
        QVERIFY(QFileInfo(dir.filePath(blocked)).isDir());
    }

    // The bracket image shows the bracket rectangle of the scene, one pixel
    // per scene unit, whatever part of it the view shows; the tables come out
    // at their widgets' sizes.
    void imagesHaveTheSizesOfTheirViews()
    {
        QTemporaryDir dir;
        MainWindow window;
        // Shown at a fixed size so the tables have real widget sizes to compare the exported
        // images against.
        window.resize(700, 500);
        window.show();
        BuildDecidedBracket(*window.controller, 16);
        Export(window, {dir.filePath("first"), false});

        const QRectF bracket = window.controller->BracketRect();
        const QImage first(dir.filePath("first/Untitled_b.png"));
        // Both sides truncate the fractional part of the bracket's size the same way.
        QCOMPARE(first.size(), QSize(int(bracket.width()), int(bracket.height())));
        QCOMPARE(QImage(dir.filePath("first/Untitled_o.png")).size(), window.orderTable->size());
        QCOMPARE(QImage(dir.filePath("first/Untitled_r.png")).size(), window.resultTable->size());

        // The view must be scrolled for this test to matter: it shows only part of a 16-player
        // bracket.
        QVERIFY(window.view->verticalScrollBar()->maximum() > 0);
        // Scrolling to the far corner and enlarging the window change what the view shows, but
        // must not change the bracket image.
        window.view->horizontalScrollBar()->setValue(window.view->horizontalScrollBar()->maximum());
        window.view->verticalScrollBar()->setValue(window.view->verticalScrollBar()->maximum());
        window.resize(900, 650);
        // Lets the resize and the scrolling take effect before the second export.
        QCoreApplication::processEvents();
        Export(window, {dir.filePath("second"), false, true, false, false});

        const QImage second(dir.filePath("second/Untitled_b.png"));
        // Both images are brought to RGB32, so any difference in stored PNG format does not
        // matter.
        QCOMPARE(second.convertToFormat(QImage::Format_RGB32), first.convertToFormat(QImage::Format_RGB32));
        QVERIFY(Prompt::Log().isEmpty());
    }

    // A full disk shows only once the written bytes leave the file's buffer
    // (up to 16 KB): a small image fails inside the final flush, a big one
    // part-way. Either way the earlier image stays as it was.
    void imageThatBreaksOffKeepsEarlierFile_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("big");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("format");

        const QString bracket = "Error when export brackets image.";
        const QString order = "Error when export order table image.";
        const QString result = "Error when export result table image.";
        // The first column picks the single view ticked: 1 brackets, 2 order list, 3 result list.
        QTest::newRow("small bracket") << 1 << 2 << false << "Untitled_b.png" << bracket << "rdo1";
        QTest::newRow("small order") << 2 << 2 << false << "Untitled_o.png" << order << "rdo1";
        QTest::newRow("small result") << 3 << 2 << false << "Untitled_r.png" << result << "rdo1";
        QTest::newRow("big bracket") << 1 << 16 << true << "Untitled_b.png" << bracket << "rdo1";
        QTest::newRow("big order") << 2 << 64 << true << "Untitled_o.png" << order << "rdo1";
        QTest::newRow("big result") << 3 << 64 << true << "Untitled_r.png" << result << "rdo1";
        // Bigger than the few strips drawn ahead of the encoder.
        QTest::newRow("tall bracket") << 1 << 128 << true << "Untitled_b.png" << bracket << "rdo1";
        QTest::newRow("small bracket svg")
            << 1 << 2 << false << "Untitled_b.svg" << "Error when export brackets SVG." << "rdo4";
        QTest::newRow("big bracket svg")
            << 1 << 16 << true << "Untitled_b.svg" << "Error when export brackets SVG." << "rdo4";
        QTest::newRow("big order svg")
            << 2 << 64 << true << "Untitled_o.svg" << "Error when export order table SVG." << "rdo4";
        QTest::newRow("big result svg")
            << 3 << 64 << true << "Untitled_r.svg" << "Error when export result table SVG." << "rdo4";
    }

    void imageThatBreaksOffKeepsEarlierFile()
    {
        QFETCH(int, view);
        QFETCH(int, players);
        QFETCH(bool, big);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, format);

        QTemporaryDir dir;
        MainWindow window;
        BuildDecidedBracket(*window.controller, players);
        const QByteArray button = format.toLatin1();
        // Exactly one view is ticked, with the format button from the row.
        const Choice choice{dir.path(), false, view == 1, view == 2, view == 3, button.constData()};
        Export(window, choice);
        const QString fileName = dir.filePath(file);
        // Size of the first, complete export; it sets the limit for the second.
        const qint64 size = QFileInfo(fileName).size();
        // Makes sure each row really is small or big against the 16 KB buffer named above, e.g. a
        // 40 KB file for a "big" row.
        QCOMPARE(size > 16 * 1024, big);
        // The exported file is overwritten with a short marker, so any change the failed export
        // makes to it can be seen.
        const QByteArray earlier("earlier image");
        {
            QFile old(fileName);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(earlier), earlier.size());
        }

        {
            // The limit holds only inside this block, for the second export; half the earlier
            // size, e.g. 20 KB for a 40 KB image, makes the write fail part-way.
            FileSizeLimit limit(rlim_t(size / 2));
            QVERIFY(limit.Active());
            Export(window, choice);
        }
        // The failure is reported once, naming the target file.
        VerifyFileError(message, fileName);
        QFile written(fileName);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The failed export leaves the marker untouched.
        QCOMPARE(written.readAll(), earlier);
        // No partial or extra file is left next to it.
        QCOMPARE(Files(dir.path()), QStringList(file));
    }

    // The picture is drawn and encoded a strip of rows at a time; whatever
    // the strips' height, it is the bracket drawn in one piece.
    void stripsJoinWithoutSeams_data()
    {
        QTest::addColumn<int>("stripRows");
        QTest::newRow("one row") << 1;
        QTest::newRow("uneven") << 37;
        // Strips eight times the default height.
        QTest::newRow("one strip") << BracketImage::DefaultStripRows * 8;
    }

    void stripsJoinWithoutSeams()
    {
        QFETCH(int, stripRows);
        QTemporaryDir dir;
        MainWindow window;
        // Round numbers are switched on, so they are drawn in the picture too.
        window.showRoundNumberAction->trigger();
        Controller &controller = *window.controller;
        // A rich text name in colour with a memo and a 40 by 30 logo gives text, colour and an
        // image that can cross strip borders.
        BracketFixture::AddPlayer(controller, QStringLiteral("<font color=\"#c03020\">Red</font> Ann"), "memo",
                                  BracketFixture::WriteImage(dir, "logo.png", QSize(40, 30)));
        BracketFixture::NamedBracket(controller, 6);
        const BracketImage image(window.scene, window.controller->BracketRect(), stripRows);
        // 37 rows must not divide the height, so that the last strip is shorter than the rest.
        if (stripRows == 37)
            QVERIFY(image.Size().height() % stripRows != 0);

        QBuffer png;
        QVERIFY(png.open(QIODevice::WriteOnly));
        QList<int> reported;
        // The callback records each report and returns true every time.
        QVERIFY(image.Write(&png, [&reported](int rows) {
            reported << rows;
            return true;
        }));
        const QImage written = QImage::fromData(png.data(), "PNG");
        const QImage whole = WholeBracket(window);
        QCOMPARE(written.size(), image.Size());
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), whole);
        // One report per strip: for a height of 500 and 37-row strips, (500 + 36) / 37 = 14
        // reports.
        QCOMPARE(reported.size(), (image.Size().height() + stripRows - 1) / stripRows);
        // The last report is the full height, so the reports count rows done so far, not rows in
        // each strip.
        QCOMPARE(reported.last(), image.Size().height());
    }

    // A table is drawn a strip at a time as the bracket is, and its picture
    // is the one a single drawing of the whole widget gives.
    void tableStripsJoinWithoutSeams_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("file");
        QTest::newRow("order") << 2 << "Untitled_o.png";
        QTest::newRow("result") << 3 << "Untitled_r.png";
    }

    void tableStripsJoinWithoutSeams()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        QTemporaryDir dir;
        MainWindow window;
        // 100 players make the table taller than three default strips, which the next check
        // confirms.
        BuildDecidedBracket(*window.controller, 100);
        Export(window, {dir.path(), false, false, view == 2, view == 3});

        QWidget *table = view == 2 ? static_cast<QWidget *>(window.orderTable) : window.resultTable;
        QVERIFY(table->height() > 3 * BracketImage::DefaultStripRows);
        QPixmap whole(table->size());
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        // The reference is a single render of the whole widget with its background and children.
        table->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
        const QImage written(dir.filePath(file));
        // The strip-wise export must match the single drawing pixel for pixel.
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), whole.toImage().convertToFormat(QImage::Format_RGB32));
        QVERIFY(Prompt::Log().isEmpty());
    }

    // Each view is one SVG picture of the view's size in which every name
    // stays text, Chinese and rich text included. The bracket shows a rich
    // text name as its plain text, one piece per format; the tables show
    // names as they are stored, markup included.
    void svgKeepsTheNamesAsText_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("file");
        QTest::newRow("bracket") << 1 << "Untitled_b.svg";
        QTest::newRow("order") << 2 << "Untitled_o.svg";
        QTest::newRow("result") << 3 << "Untitled_r.svg";
    }

    void svgKeepsTheNamesAsText()
    {
        QFETCH(int, view);
        QFETCH(QString, file);
        QTemporaryDir dir;
        MainWindow window;
        // NamedBracket returns the names it gave the players, including the rich text one.
        QStringList names = BracketFixture::NamedBracket(*window.controller, 8);
        if (view == 1)
            names.replaceInStrings(BracketFixture::RichName, BracketFixture::RichNamePlain);
        // rdo4 with only the row's view ticked.
        Export(window, {dir.path(), false, view == 1, view == 2, view == 3, "rdo4"});

        QCOMPARE(Files(dir.path()), QStringList(file));
        const QString fileName = dir.filePath(file);
        const QSvgRenderer renderer(fileName);
        QVERIFY(renderer.isValid());
        // The bracket's picture has the bracket rectangle's size; a table's has its widget's size.
        const QSizeF size = view == 1 ? window.controller->BracketRect().size()
                                      : QSizeF(view == 2 ? window.orderTable->size() : window.resultTable->size());
        // The picture starts at the origin, whatever the view's position.
        QCOMPARE(renderer.viewBoxF().topLeft(), QPointF(0, 0));
        // The file keeps a few decimals.
        QVERIFY(qAbs(renderer.viewBoxF().width() - size.width()) < 0.01);
        QVERIFY(qAbs(renderer.viewBoxF().height() - size.height()) < 0.01);

        QStringList texts;
        QVERIFY(SvgTexts(fileName, &texts));
        // The strings of all <text> elements are joined and spaces dropped, because one name may
        // be split over several pieces and spacing between them is not fixed.
        const QString text = texts.join(QString()).remove(QLatin1Char(' '));
        for (const QString &name : names)
            QVERIFY2(text.contains(QString(name).remove(QLatin1Char(' '))), qPrintable(name));
        // Markup such as "<b>" stays in the tables' text but must not appear in the bracket's.
        QCOMPARE(text.contains(QLatin1String("<b>")), view != 1);
        QVERIFY(Prompt::Log().isEmpty());
    }

    // A font family is written into an attribute of the picture: one that a
    // name asks for cannot break out of it.
    void svgOfAHostileFontFamilyStaysWellFormed()
    {
        QTemporaryDir dir;
        MainWindow window;
        Controller &controller = *window.controller;
        // Both names ask for a font family holding quotes and angle brackets, once as a font tag
        // and once as an escaped style.
        BracketFixture::AddPlayer(controller, QStringLiteral("<font face='x\"/><script>alert(4)</script>'>Fay</font>"));
        BracketFixture::AddPlayer(controller, QStringLiteral("<span style=\"font-family:'a&quot;/&gt;b'\">Gil</span>"));
        controller.ArrangeBrackets(false);
        Export(window, {dir.path(), false, true, false, false, "rdo4"});

        QStringList texts;
        // SvgTexts fails on XML that is not well-formed, so this checks the family did not break
        // the file's structure.
        QVERIFY(SvgTexts(dir.filePath(QStringLiteral("Untitled_b.svg")), &texts));
        QFile file(dir.filePath(QStringLiteral("Untitled_b.svg")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(!svg.contains("<script"));
        // The quotes, slashes of the tag and angle brackets are gone from the family, leaving
        // exactly this attribute value.
        QVERIFY(svg.contains("font-family=\"x/scriptalert(4)/script\""));
        const QString text = texts.join(QString());
        // Both names are still there as text.
        QVERIFY(text.contains(QLatin1String("Fay")) && text.contains(QLatin1String("Gil")));
    }

    void selectionIsNotExported_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("image") << "rdo1" << "Untitled_b.png";
        QTest::newRow("svg") << "rdo4" << "Untitled_b.svg";
    }
    void selectionIsNotExported()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        const QByteArray button = format.toLatin1();
        QTemporaryDir dir;
        MainWindow window;
        BuildDecidedBracket(*window.controller, 8);
        Export(window, {dir.filePath("plain"), false, true, false, false, button.constData()});

        // The third player's item is selected before the second export.
        Item *found = window.controller->ItemOf(window.controller->playerNodes.at(2));
        found->setSelected(true);
        Export(window, {dir.filePath("selected"), false, true, false, false, button.constData()});

        // The selected export must equal the plain one byte for byte.
        QCOMPARE(TestSupport::ReadAll(dir.filePath("selected/" + file)),
                 TestSupport::ReadAll(dir.filePath("plain/" + file)));
        // The item is still selected after the export.
        QVERIFY(found->isSelected());
    }

    // The bracket picture's progress says what it writes, and its Cancel
    // stops the export: no file, not even a partial one, and no message.
    void cancelledPictureLeavesNoFile()
    {
        QTemporaryDir dir;
        MainWindow window;
        window.show();
        // 128 players make a bracket big enough to be drawn in many strips, which gives the poll
        // time to find the progress dialog before the export ends.
        BuildDecidedBracket(*window.controller, 128);
        // Lowered to 0 for this export and set back to 250 once it returns.
        BulkProgress::SetLongAfter(0);
        QString label;
        QTimer poll;
        // Every 5 ms, looks for a visible progress dialog, records its label, clicks its button
        // and stops polling.
        connect(&poll, &QTimer::timeout, [&] {
            auto *progress = window.findChild<QProgressDialog *>();
            if (!progress || !progress->isVisible())
                return;
            label = progress->labelText();
            progress->findChild<QPushButton *>()->click();
            poll.stop();
        });
        poll.start(5);
        Export(window, {dir.path(), false, true, true, true});
        BulkProgress::SetLongAfter(250);

        // The label names the file being written, in native separators.
        QVERIFY2(label.contains(QDir::toNativeSeparators(dir.filePath("Untitled_b.png"))), qPrintable(label));
        QVERIFY(Prompt::Log().isEmpty());
        // Cancelling the bracket picture stops the whole export: the order and result files are
        // not written either.
        QCOMPARE(Files(dir.path()), QStringList());
    }

    void emptyBracketStillGivesAnImage()
    {
        QTemporaryDir dir;
        MainWindow window;
        // No players at all, with only the bracket view ticked.
        Export(window, {dir.path(), false, true, false, false});

        const QRectF bracket = window.controller->BracketRect();
        // Even an empty bracket gives an image of the bracket rectangle's size, truncated as
        // elsewhere.
        QCOMPARE(QImage(dir.filePath("Untitled_b.png")).size(),
                 QSize(int(bracket.width()), int(bracket.height())));
    }
};

// Creates the application and runs every private slot of TestExport as a test.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
