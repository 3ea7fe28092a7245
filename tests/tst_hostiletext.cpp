// Names and memos written by anyone, opened in a document or imported from a
// player list: each opens, its player is there, and the drawing is made,
// without a crash, without running out of memory and without reading any
// file the text names.

#include <QtTest>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <sys/resource.h>

#include "app/controller.h"
#include "fifoprobe.h"
#include "files/playerimport.h"
#include "model/node.h"
#include "modelcheck.h"
#include "scene/findbar.h"
#include "scene/richtextitem.h"
#include "testsupport.h"

namespace {

QString Repeated(const QString &text, int times)
{
    QString all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Every label drawn into an image, the way printing and the picture exports
// draw the scene.
int DrawnLabels(QGraphicsScene &scene)
{
    int labels = 0;
    for (const QGraphicsItem *item : scene.items())
        labels += item->type() == RichTextItem::Type ? 1 : 0;
    QImage image(640, 480, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), scene.itemsBoundingRect());
    return labels;
}

} // namespace

#ifdef __SANITIZE_ADDRESS__
extern "C" const char *__asan_default_options()
{
    return "hard_rss_limit_mb=4096";
}
#endif

class TestHostileText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openDocument_data();
    void openDocument();
    void importPlayers_data() { openDocument_data(); }
    void importPlayers();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();

private:
    // The name and memo of the row, with "%1" standing for the FIFO probe.
    QString Fetched(const char *column) const;
    void CheckShown(const QString &name);

    ModelCheck::Fixture *fixture = nullptr;
    QTemporaryDir *dir = nullptr;
    FifoProbe *probe = nullptr;
};

void TestHostileText::initTestCase()
{
    TestSupport::IsolateSettings();
#ifndef __SANITIZE_ADDRESS__
    // A text that has a device read until memory runs out ends the test at
    // this bound with an allocation failure, not the machine's other work.
    // AddressSanitizer reserves far more address space than this for its own
    // bookkeeping; there the same bound is set on resident memory instead.
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    QCOMPARE(setrlimit(RLIMIT_AS, &memory), 0);
#endif
}

void TestHostileText::init()
{
    fixture = new ModelCheck::Fixture;
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    probe = new FifoProbe(dir->filePath(QStringLiteral("passwd")));
    QVERIFY(probe->Valid());
}

void TestHostileText::cleanup()
{
    delete fixture;
    fixture = nullptr;
    delete probe;
    probe = nullptr;
    delete dir;
    dir = nullptr;
}

void TestHostileText::openDocument_data()
{
    const QString table = QStringLiteral("<table><tr><td>");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("memo");

    QTest::newRow("3,000 open tables") << Repeated(table, 3000) << QString();
    QTest::newRow("20 nested tables") << Repeated(table, 20) + QStringLiteral("Ann")
                                             + Repeated(QStringLiteral("</td></tr></table>"), 20)
                                      << QString();
    QTest::newRow("deep lists") << Repeated(QStringLiteral("<ul><li>"), 3000) + QStringLiteral("Ann") << QString();
    QTest::newRow("deep quotes") << Repeated(QStringLiteral("<blockquote>"), 3000) + QStringLiteral("Ann") << QString();
    QTest::newRow("endless device in name") << QStringLiteral("<img src=\"/dev/zero\">Ann") << QString();
    QTest::newRow("endless device in memo") << QStringLiteral("Ann") << QStringLiteral("<img src=\"/dev/zero\">");
    QTest::newRow("device by URL") << QStringLiteral("<img src=\"file:///dev/urandom\">Ann") << QString();
    QTest::newRow("local file") << QStringLiteral("<img src=\"%1\">Ann") << QString();
    QTest::newRow("local file in memo") << QStringLiteral("Ann") << QStringLiteral("<img src='file://%1'>");
    QTest::newRow("background in memo")
        << QStringLiteral("Ann") << QStringLiteral("<span style=\"background-image:url(%1)\">memo</span>");
    QTest::newRow("100,000 combining marks") << QStringLiteral("A") + QString(100000, QChar(0x0301)) << QString();
    QTest::newRow("5,000,000 characters") << QString(5000000, QLatin1Char('x')) << QString();
    QTest::newRow("1,000 cells in a row") << QStringLiteral("<table><tr>") + Repeated(QStringLiteral("<td>x</td>"), 1000)
                                          << QStringLiteral("<table><tr>") + Repeated(QStringLiteral("<td>y"), 1000);
}

QString TestHostileText::Fetched(const char *column) const
{
    const QString text = *static_cast<QString *>(QTest::qData(column, qMetaTypeId<QString>()));
    return text.contains(QLatin1String("%1")) ? text.arg(probe->Path()) : text;
}

void TestHostileText::CheckShown(const QString &name)
{
    Controller &controller = *fixture->controller;
    QCOMPARE(controller.players.size(), 1);
    QCOMPARE(controller.players.at(0)->name, name);
    QVERIFY(DrawnLabels(*controller.scene) >= 1);
    // Finding players reads every name as the drawing shows it.
    FindBar find(&controller, nullptr);
    find.Open();
    QVERIFY(!probe->WasOpened());
}

void TestHostileText::openDocument()
{
    const QString name = Fetched("name");
    const QString memo = Fetched("memo");
    const QString path = dir->filePath(QStringLiteral("hostile.lmr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QXmlStreamWriter writer(&file);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("match"));
    writer.writeAttribute(QStringLiteral("name"), QString());
    writer.writeStartElement(QStringLiteral("players"));
    writer.writeEmptyElement(QStringLiteral("player"));
    writer.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("memo"), memo);
    writer.writeAttribute(QStringLiteral("logofile"), QString());
    writer.writeEndDocument();
    file.close();

    QVERIFY(fixture->controller->LoadDocument(path));
    CheckShown(name);
    QCOMPARE(fixture->controller->players.at(0)->memo, memo);
}

void TestHostileText::importPlayers()
{
    const QString name = Fetched("name");
    const QString path = dir->filePath(QStringLiteral("players.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(name.toUtf8() + '\n');
    file.close();

    QVERIFY(PlayerImport::ReadFile(*fixture->controller, path));
    CheckShown(name);
}

// A pipe would block the open until some program wrote to it, a device may
// never end and a folder cannot be read: documents and player lists are read
// from regular files only, and nothing else is even opened.
void TestHostileText::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<bool>("document");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString notAFile = QStringLiteral("Only an ordinary file can be read, not a pipe or a device.");
    for (const bool document : {true, false}) {
        const char *const read = document ? "document" : "player list";
        QTest::addRow("%s from a named pipe", read) << document << QStringLiteral("%1") << notAFile;
        QTest::addRow("%s from a device", read) << document << QStringLiteral("/dev/zero") << notAFile;
        QTest::addRow("%s from a folder", read) << document << QStringLiteral("/") << QStringLiteral("Is a directory");
    }
}

void TestHostileText::onlyRegularFilesAreRead()
{
    QFETCH(bool, document);
    QFETCH(QString, reason);
    const QString path = Fetched("path");
    Controller &controller = *fixture->controller;
    QString told;
    if (document) {
        QVERIFY(!controller.LoadDocument(path));
        told = controller.lastFileError;
    } else {
        QVERIFY(!PlayerImport::ReadFile(controller, path, &told));
    }
    QCOMPARE(told, reason);
    QVERIFY(controller.players.isEmpty());
    QVERIFY(!probe->WasOpened());
}

QTEST_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
