// Name and memo labels must look, measure and read back exactly as a
// QGraphicsTextItem with the same text, font and colour would, on screen, in
// a zoomed view and on a printed page alike.

#include <QtTest>

#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include "scene/richtextitem.h"
#include "testsupport.h"

namespace {

QFont PointSize(int size)
{
    QFont font;
    font.setPointSize(size);
    return font;
}

// The scene holding just this item, drawn at the given scale on white.
QImage Drawn(QGraphicsItem *item, double scale)
{
    // The item goes into a scene local to this call and is taken out again before returning,
    // because a QGraphicsScene deletes the items it still holds when destroyed, and the callers'
    // items live on their own stack.
    QGraphicsScene scene;
    scene.addItem(item);
    // Four units of margin on each side keep antialiased edges, and anything drawn just outside
    // the bounding rectangle, inside the picture, so both items must agree there too.
    const QRectF source = item->boundingRect().adjusted(-4, -4, 4, 4);
    // Worked example: a 100 by 20 bounding rectangle gives a 108 by 28 source. At scale 2.5 the
    // target is 270 by 70 and the image 271 by 71. The extra column and row cover what toSize may
    // round away, and stay white otherwise.
    QImage image((source.size() * scale).toSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), source.size() * scale), source);
    painter.end();
    scene.removeItem(item);
    return image;
}

} // namespace

class TestRichTextItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }

    // Rows cover leading and repeated spaces, entities, markup with its own colour, Chinese text,
    // a line break with a link, a large size and an empty string.
    void sameAsTextItem_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QColor>("color");

        QTest::newRow("plain name") << QStringLiteral(" Player 0001") << 12 << QColor(Qt::black);
        QTest::newRow("round number and name") << QStringLiteral("#12 Ann") << 9 << QColor(Qt::darkBlue);
        QTest::newRow("round number alone") << QStringLiteral("#3") << 12 << QColor(Qt::black);
        QTest::newRow("markup") << QStringLiteral(" <b>Strong</b> <i>Ann</i> <span style=\"color:#c00000\">red</span>")
                                << 14 << QColor(Qt::darkGreen);
        QTest::newRow("entities and spaces") << QStringLiteral("  A &amp; B &lt;C&gt;   D  ") << 11 << QColor(Qt::red);
        QTest::newRow("Chinese") << QStringLiteral(" 王小明 (北京)") << 12 << QColor(Qt::black);
        QTest::newRow("line break and link")
            << QStringLiteral("Club<br>North <a href=\"https://example.org\">site</a>") << 8 << QColor(Qt::gray);
        QTest::newRow("big") << QStringLiteral(" <u>Zed</u>") << 40 << QColor(Qt::magenta);
        // A default QString, so both items start from no text at all.
        QTest::newRow("empty") << QString() << 12 << QColor(Qt::black);
    }

    void sameAsTextItem()
    {
        QFETCH(QString, html);
        QFETCH(int, pointSize);
        QFETCH(QColor, color);

        // The reference is set up through QGraphicsTextItem's own setters, colour and font before
        // the HTML, while the label takes all three in its constructor.
        QGraphicsTextItem reference;
        reference.setDefaultTextColor(color);
        reference.setFont(PointSize(pointSize));
        reference.setHtml(html);
        RichTextItem label(html, PointSize(pointSize), color);

        // Geometry, the text read back both ways, the font and the colour are compared before any
        // drawing, so a failure names the first property that differs.
        QCOMPARE(label.boundingRect(), reference.boundingRect());
        QCOMPARE(label.toPlainText(), reference.toPlainText());
        QCOMPARE(label.toHtml(), reference.toHtml());
        QCOMPARE(label.font(), reference.font());
        QCOMPARE(label.defaultTextColor(), reference.defaultTextColor());
        // Each item is drawn at 1:1 and at a fractional zoom of 2.5, where glyph positions fall
        // between pixels, and the two pictures must match pixel for pixel.
        for (const double scale : {1.0, 2.5}) {
            const QImage expected = Drawn(&reference, scale);
            QCOMPARE(Drawn(&label, scale), expected);
        }
        // Once the label has a document of its own, it still reads the same.
        QCOMPARE(label.document()->toHtml(), reference.document()->toHtml());
        // Plain text is read again after document() was asked for, so taking the document must not
        // change what the label reports.
        QCOMPARE(label.toPlainText(), reference.toPlainText());
    }

    // A text too costly to lay out is drawn, and measures, as the start of
    // its plain text cut with an ellipsis.
    void costlyTextIsDrawnAsPreview_data()
    {
        // html is the label's input; shown is the plain text the preview must consist of, which a
        // plain QGraphicsTextItem draws as the reference.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");

        const QString ellipsis(QChar(0x2026));
        // Five million letters are cut to the first 100 and an ellipsis.
        QTest::newRow("5,000,000 characters") << QString(5000000, u'x') << QString(100, u'x') + ellipsis;
        // One letter with 100,000 combining acute accents keeps the letter and its first 16 marks.
        QTest::newRow("100,000 combining marks")
            << QStringLiteral("A") + QString(100000, QChar(0x0301)) << QStringLiteral("A") + QString(16, QChar(0x0301)) + ellipsis;
        // 40,000 bold cells in one row read as x cells separated by spaces, so the preview is "x "
        // fifty times, 100 characters, then the ellipsis.
        QTest::newRow("40,000 cells in a row")
            << QStringLiteral("<table><tr>") + QStringLiteral("<td><b>x</b></td>").repeated(40000)
            << QStringLiteral("x ").repeated(50) + ellipsis;
        // A 5,000 letter bold name: the preview drops the bold along with the rest of the markup.
        QTest::newRow("long bold name") << QStringLiteral("<b>%1</b>").arg(QString(5000, u'y'))
                                        << QString(100, u'y') + ellipsis;
    }

    void costlyTextIsDrawnAsPreview()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);

        QGraphicsTextItem reference;
        reference.setFont(PointSize(12));
        // setPlainText, so the reference draws the expected preview with no markup at all; the
        // label must measure and draw exactly as that plain text does.
        reference.setPlainText(shown);
        RichTextItem label(html, PointSize(12), Qt::black);

        QCOMPARE(label.toPlainText(), shown);
        QCOMPARE(label.boundingRect(), reference.boundingRect());
        const QImage expected = Drawn(&reference, 1.0);
        QCOMPARE(Drawn(&label, 1.0), expected);
    }

    // Measuring one label must not disturb another that is measured on the
    // same shared document.
    void labelsAreIndependent()
    {
        // The first label has more text at a larger size, so the ratios below only hold if each
        // label is measured with its own text and font.
        RichTextItem first(QStringLiteral("<b>a much longer first name</b>"), PointSize(20), Qt::black);
        RichTextItem second(QStringLiteral("x"), PointSize(8), Qt::black);
        QVERIFY(first.boundingRect().width() > 3 * second.boundingRect().width());
        QVERIFY(first.boundingRect().height() > second.boundingRect().height());
        QCOMPARE(first.toPlainText(), QStringLiteral("a much longer first name"));
        QCOMPARE(second.toPlainText(), QStringLiteral("x"));
        // Asking twice gives the same document, and each label has its own.
        QCOMPARE(first.document(), first.document());
        QVERIFY(first.document() != second.document());
    }
};

QTEST_MAIN(TestRichTextItem)
#include "tst_richtextitem.moc"
