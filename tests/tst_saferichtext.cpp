// Rich text from outside the program: harmless markup reads as before, deep
// nesting is cut down to a few levels by one pass over the text, and nothing
// but the program's own resources is ever read.

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <utility>
#include <vector>

#include "fifoprobe.h"
#include "scene/saferichtext.h"

namespace {

// Concatenates times copies of text. Reserving the full size first keeps the thousands of appends
// from reallocating, and a count of zero gives an empty string.
QString Repeated(const QString &text, int times)
{
    QString all;
    all.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

QString Nested(const QString &open, const QString &close, int depth)
{
    // depth opening tags, one x, then depth closing tags, so the x sits at the innermost level.
    // Nested(table, tableEnd, 2) gives two tables, the first one's cell holding the second.
    return Repeated(open, depth) + QStringLiteral("x") + Repeated(close, depth);
}

// How deep the document's tables lie inside one another.
int TableDepth(const QTextDocument &document)
{
    // An explicit stack of frame and depth pairs walks the frame tree instead of recursion, so
    // deep documents do not deepen the call stack. Depth grows only when a child frame is a
    // QTextTable: root, table, plain frame in a cell, table gives 2.
    int deepest = 0;
    std::vector<std::pair<QTextFrame *, int>> frames{{document.rootFrame(), 0}};
    while (!frames.empty()) {
        const auto [frame, depth] = frames.back();
        frames.pop_back();
        deepest = qMax(deepest, depth);
        for (QTextFrame *child : frame->childFrames())
            frames.push_back({child, depth + (qobject_cast<QTextTable *>(child) ? 1 : 0)});
    }
    return deepest;
}

int ListDepth(const QTextDocument &document)
{
    // A list's depth is read as its format's indent, the value compared with MaxListDepth; blocks
    // outside lists are skipped.
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList())
            deepest = qMax(deepest, block.textList()->format().indent());
    }
    return deepest;
}

qreal DeepestIndent(const QTextDocument &document)
{
    // The left margin of every block, in the document's units, which blockquotes and margin-left
    // styles raise; the test allows 40 of them per level.
    qreal deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        deepest = qMax(deepest, block.blockFormat().leftMargin());
    return deepest;
}

int WidestTable(const QTextDocument &document)
{
    // The widest table by column count, anywhere in the frame tree; a colspan widens the table it
    // sits in, so an uncapped colspan=20480 would show here.
    int widest = 0;
    std::vector<QTextFrame *> frames{document.rootFrame()};
    while (!frames.empty()) {
        QTextFrame *frame = frames.back();
        frames.pop_back();
        if (auto *table = qobject_cast<QTextTable *>(frame))
            widest = qMax(widest, table->columns());
        for (QTextFrame *child : frame->childFrames())
            frames.push_back(child);
    }
    return widest;
}

int Pictures(const QTextDocument &document)
{
    // Each picture is one character with an image format. Adjacent characters of equal format can
    // share a fragment, so fragment lengths are summed rather than fragments counted.
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            pictures += fragment.fragment().charFormat().isImageFormat() ? fragment.fragment().length() : 0;
    }
    return pictures;
}

void Draw(QTextDocument &document)
{
    // Drawing lays the document out and paints it, which is when a document asks for its pictures
    // and other resources; the picture itself is thrown away.
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
}

} // namespace

// Slots are declared here and defined below; each _data slot fills the table that its test of the
// same name runs over, row by row.
class TestSafeRichText : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedMarkupUnchanged_data();
    void wellFormedMarkupUnchanged();
    void looseMarkupReadsTheSame_data();
    void looseMarkupReadsTheSame();
    void nestingIsCapped_data();
    void nestingIsCapped();
    void bigInputGrowsNoMoreThanItsTags();
    void resourcesOutsideTheProgramAreNotRead_data();
    void resourcesOutsideTheProgramAreNotRead();
    void localPictureIsNotShown();
    void ownResourcesAreShown();
    void costlyTextsAreShownAsPreview_data();
    void costlyTextsAreShownAsPreview();
};

void TestSafeRichText::wellFormedMarkupUnchanged_data()
{
    // Each row must come out of Sanitised character for character unchanged.
    QTest::addColumn<QString>("html");

    QTest::newRow("plain") << QStringLiteral(" Player 0001");
    QTest::newRow("round number") << QStringLiteral("#12 Ann");
    QTest::newRow("markup") << QStringLiteral(" <b>Strong</b> <i>Ann</i> <span style=\"color:#c00000\">red</span>");
    QTest::newRow("entities") << QStringLiteral("  A &amp; B &lt;C&gt;   D  ");
    QTest::newRow("line break and link") << QStringLiteral("Club<br>North <a href=\"https://example.org\">site</a>");
    QTest::newRow("underline") << QStringLiteral(" <u>Zed</u>");
    QTest::newRow("font") << QStringLiteral("<font color=\"#ff0000\" size=\"+2\" face='Serif'>Big</font><br/>small");
    QTest::newRow("upper case tags") << QStringLiteral("<B>Bold</B><I>it</I>");
    // Tags inside a comment are text of the comment and must not be counted or closed.
    QTest::newRow("comment with tags") << QStringLiteral("A<!-- <table><tr><td> -->B");
    // A '>' or '<table>' inside a quoted attribute value belongs to the value, not to the markup.
    QTest::newRow("quoted >") << QStringLiteral("<span title=\"1 > 0 <table>\">x</span>");
    QTest::newRow("short table") << QStringLiteral("<table border=1><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr></table>");
    QTest::newRow("short list") << QStringLiteral("<ul><li>a</li><li>b<ol><li>c</li></ol></li></ul>");
    // A picture from the program's own resources, which the pass keeps.
    QTest::newRow("own picture") << QStringLiteral("<img src=\":/images/lumora.png\" width=8>");
    // Inline tags left open stay open: nothing is added after them.
    QTest::newRow("unclosed") << QStringLiteral("<b>bold <i>both");
    // A lone '<' followed by a space starts no tag.
    QTest::newRow("stray <") << QStringLiteral("a < b");
    QTest::newRow("empty") << QString();
    // Full HTML as QTextDocument::toHtml writes it, head and style block included, must pass
    // through untouched too.
    QTextDocument written;
    written.setHtml(QStringLiteral("<p><b>Ann</b> <i>Lee</i><br><span style=\"color:#00f\">blue</span></p>"));
    QTest::newRow("as Qt writes it") << written.toHtml();
}

void TestSafeRichText::wellFormedMarkupUnchanged()
{
    QFETCH(QString, html);
    // An exact string comparison, so even spacing, letter case and quoting must survive.
    QCOMPARE(SafeRichText::Sanitised(html), html);
}

void TestSafeRichText::looseMarkupReadsTheSame_data()
{
    QTest::addColumn<QString>("html");

    // These rows lean on closings that Qt implies: a new p ends the last one, and a new li, td,
    // tr, dt or dd ends its sibling.
    QTest::newRow("paragraphs") << QStringLiteral("<p>a<p>b<p>c");
    QTest::newRow("many paragraphs") << Repeated(QStringLiteral("<p>line"), 60);
    QTest::newRow("list items") << QStringLiteral("<ul>") + Repeated(QStringLiteral("<li>item"), 60) + QStringLiteral("</ul>");
    QTest::newRow("cells and rows") << QStringLiteral("<table><tr><td>a<td>b<tr><td>c<th>d</table>");
    QTest::newRow("long row") << QStringLiteral("<table><tr>") + Repeated(QStringLiteral("<td>c"), 60) + QStringLiteral("</table>");
    // Crossed inline tags, closed in the wrong order.
    QTest::newRow("crossed") << QStringLiteral("<b>bold <i>both</b> italic?</i> plain");
    // Closing tags with nothing open.
    QTest::newRow("stray closing tags") << QStringLiteral("</b>a</font></table>b");
    QTest::newRow("definitions") << QStringLiteral("<dl><dt>t<dd>d<dt>u<dd>e</dl>");
    QTest::newRow("head and body") << QStringLiteral("<html><head><title>t</title><body>x</body></html>");
    // Self-closed tags in XML style, including ones HTML never self-closes.
    QTest::newRow("self-closed") << QStringLiteral("<b/>x<span/>y<br/>");
}

// Closing tags written out where Qt would close by itself leave the document
// as Qt reads the original.
void TestSafeRichText::looseMarkupReadsTheSame()
{
    QFETCH(QString, html);
    QTextDocument original;
    original.setHtml(html);
    // SafeRichText is itself a QTextDocument here. Both documents are compared through Qt's own
    // toHtml, so a rewrite of the markup only fails if it changes what Qt builds from it.
    SafeRichText safe;
    safe.SetHtml(html);
    QCOMPARE(safe.toHtml(), original.toHtml());
}

void TestSafeRichText::nestingIsCapped_data()
{
    // One table level, opened and entered; repeated without closings, each copy opens a table
    // inside the last cell.
    const QString table = QStringLiteral("<table><tr><td>");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    QTest::addColumn<QString>("html");

    // 3,000 tables, opened and never closed.
    QTest::newRow("3,000 open tables") << Repeated(table, 3000);
    QTest::newRow("20 nested tables") << Nested(table, tableEnd, 20);
    // Cells and rows outside any table, or closed straight away.
    QTest::newRow("lone cells and rows") << Repeated(QStringLiteral("<td>x</td><tr></tr>"), 3000);
    QTest::newRow("self-closed cells") << Repeated(QStringLiteral("<td/><tr/>"), 3000);
    // Thirty table openings inside a quoted title are text and add no depth; the twenty real
    // nested tables after it must still be capped.
    QTest::newRow("hidden in attribute") << QStringLiteral("<b title=\"") + Repeated(table, 30) + QStringLiteral("\">x</b>")
                                                + Nested(table, tableEnd, 20);
    // A fragment marker inside an attribute value must not be taken as where the markup starts.
    QTest::newRow("behind fragment marker")
        << QStringLiteral("<b title=\"<!--StartFragment-->\">") + Repeated(table, 3000);
    // Tag names written with numeric character references.
    QTest::newRow("names in entities") << Repeated(QStringLiteral("<&#116;able><&#116;r><&#116;d>"), 300);
    // Tag names in double quotes.
    QTest::newRow("names in quotes") << Repeated(QStringLiteral("<\"table\"><\"tr\"><\"td\">"), 300);
    QTest::newRow("nested lists") << Repeated(QStringLiteral("<ul><li>"), 3000);
    QTest::newRow("nested numbered lists") << Nested(QStringLiteral("<ol><li>"), QStringLiteral("</li></ol>"), 200);
    // Lists and tables alternate, so each kind of cap must hold with the other in between.
    QTest::newRow("lists in tables") << Repeated(QStringLiteral("<table><tr><td><ul><li>"), 1000);
    QTest::newRow("quotes") << Repeated(QStringLiteral("<blockquote>"), 3000);
    // Indentation through a style margin, measured by DeepestIndent.
    QTest::newRow("indented blocks") << Repeated(QStringLiteral("<div style=\"margin-left:10px\">"), 3000);
    // 3,000 bold tags, opened and never closed.
    QTest::newRow("bold") << Repeated(QStringLiteral("<b>"), 3000) + QStringLiteral("x");
    QTest::newRow("fonts") << Nested(QStringLiteral("<font color=red>"), QStringLiteral("</font>"), 3000);
    // A colspan of 20480 and a rowspan of 1,000,000 must leave no table wider than MaxSpan.
    QTest::newRow("wide cell") << QStringLiteral("<table><tr><td colspan=20480>a</td><td rowspan=\"1000000\">b</td></tr></table>");
    // 3,000 pictures, which Pictures counts against MaxPictures.
    QTest::newRow("pictures") << Repeated(QStringLiteral("<img width=1>"), 3000);
    // The same kind of colspan spelled in character references must be capped as well.
    QTest::newRow("span in entities") << QStringLiteral("<table><tr><td colspan=&#50;&#48;&#52;&#56;&#48;>a</td></tr></table>");
}

void TestSafeRichText::nestingIsCapped()
{
    QFETCH(QString, html);
    // Running the output through the pass again must give it back unchanged.
    const QString safe = SafeRichText::Sanitised(html);
    QCOMPARE(SafeRichText::Sanitised(safe), safe);

    SafeRichText document;
    document.SetHtml(html);
    // Drawn first so that layout runs; then each helper's measure must stay within the matching
    // cap.
    Draw(document);
    QVERIFY(TableDepth(document) <= SafeRichText::MaxTableDepth);
    QVERIFY(ListDepth(document) <= SafeRichText::MaxListDepth);
    // Forty units of left margin are allowed for each of MaxDepth levels.
    QVERIFY(DeepestIndent(document) <= 40 * SafeRichText::MaxDepth);
    QVERIFY(WidestTable(document) <= SafeRichText::MaxSpan);
    QVERIFY(Pictures(document) <= SafeRichText::MaxPictures);
}

// The pass reads each character once and writes at most the input plus one
// closing tag for every start tag it kept, whatever the input.
void TestSafeRichText::bigInputGrowsNoMoreThanItsTags()
{
    // The pieces mix cells without tables, paragraphs, lists, a stray closing, a quoted '>' in an
    // attribute, a comment holding a tag, an entity and a lone row.
    const QStringList pieces = {QStringLiteral("<table><tr><td>"), QStringLiteral("<td>"), QStringLiteral("<p>"),
                                QStringLiteral("<ul><li>"), QStringLiteral("</b>"), QStringLiteral("<b title='a>b'>"),
                                QStringLiteral("<!-- <td> -->"), QStringLiteral("x&amp;"), QStringLiteral("<tr>")};
    QString html;
    // (i * 7) % 9 picks the pieces in the order 0, 7, 5, 3, 1, 8, 6, 4, 2 and then again, since 7
    // and 9 share no factor, until the text reaches a million characters.
    for (int i = 0; html.size() < 1000000; ++i)
        html += pieces.at((i * 7) % pieces.size());
    const QString safe = SafeRichText::Sanitised(html);
    // Counting every '<', closings and those in comments and quotes included, overstates the start
    // tags, so the bound only gets looser.
    const qsizetype startTags = html.count(QLatin1Char('<'));
    // sizeof of the literal is its 24 characters plus the terminating null, so each '<' may add up
    // to 25 characters of output.
    QVERIFY(safe.size() <= html.size() + startTags * qsizetype(sizeof("<table><tr></table></tr>")));
    // Even on this input, a second pass changes nothing.
    QCOMPARE(SafeRichText::Sanitised(safe), safe);
}

void TestSafeRichText::resourcesOutsideTheProgramAreNotRead_data()
{
    QTest::addColumn<QString>("html");

    // Each row holds %1 where the probe's path goes: as a picture, as a file URL, as a background
    // image by style and by attribute, and as a style sheet linked or imported.
    QTest::newRow("picture") << QStringLiteral("<img src=\"%1\">");
    QTest::newRow("picture by URL") << QStringLiteral("<img src=\"file://%1\">");
    QTest::newRow("sized picture") << QStringLiteral("<img src='%1' width=20 height=20>");
    QTest::newRow("background image") << QStringLiteral("<span style=\"background-image:url(%1)\">x</span>");
    QTest::newRow("table background") << QStringLiteral("<table background=\"%1\"><tr><td>x</td></tr></table>");
    QTest::newRow("linked style sheet")
        << QStringLiteral("<html><head><link rel=stylesheet type=\"text/css\" href=\"%1\"></head><body>x</body></html>");
    QTest::newRow("imported style sheet") << QStringLiteral("<style>@import url(\"%1\");</style>x");
}

void TestSafeRichText::resourcesOutsideTheProgramAreNotRead()
{
    QFETCH(QString, html);
    QTemporaryDir dir;
    // The probe sits at a file named pipe inside a temporary folder that QTemporaryDir removes
    // when the test ends; it must be Valid, or a false WasOpened below would prove nothing.
    FifoProbe probe(dir.filePath(QStringLiteral("pipe")));
    QVERIFY(probe.Valid());

    SafeRichText document;
    document.SetHtml(html.arg(probe.Path()));
    // Pictures and style sheets can be asked for during layout or drawing, so the document is
    // drawn before the probe is checked.
    Draw(document);
    QVERIFY(!probe.WasOpened());
}

// A picture that could be read shows as one that was not found.
void TestSafeRichText::localPictureIsNotShown()
{
    QTemporaryDir dir;
    // 120 by 90 pixels, so a document that showed it would be at least 120 wide.
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(picture.save(path));

    SafeRichText local;
    local.SetHtml(QStringLiteral("<img src=\"%1\">").arg(path));
    SafeRichText missing;
    missing.SetHtml(QStringLiteral("<img src=\"%1\">").arg(dir.filePath(QStringLiteral("none.png"))));
    // The local picture takes the same room as a path that does not exist.
    QCOMPARE(local.size(), missing.size());
    // Far below the picture's 120 pixels, so it was not read.
    QVERIFY(local.size().width() < 60);
}

void TestSafeRichText::ownResourcesAreShown()
{
    // Read straight from the resource first; an empty size would leave the test with no picture to
    // compare with.
    const QSize size = QImage(QStringLiteral(":/images/lumora.png")).size();
    QVERIFY(!size.isEmpty());
    // Both the ":/" path and the qrc: URL form must load.
    for (const QString &name : {QStringLiteral(":/images/lumora.png"), QStringLiteral("qrc:/images/lumora.png")}) {
        SafeRichText document;
        // No margin, so the document's size is the picture's own size.
        document.setDocumentMargin(0);
        document.SetHtml(QStringLiteral("<img src=\"%1\">").arg(name));
        QCOMPARE(document.size().toSize(), size);
    }
}

// Past a fixed length, number of table cells or number of marks on one
// letter, a text is not laid out as rich text: it is shown as the start of its
// plain text on one line, cut with an ellipsis. The tables, which show names
// as they are written, cut them the same way once they are too long.
void TestSafeRichText::costlyTextsAreShownAsPreview_data()
{
    // bounded says whether Bounded lays the text out at all; preview is Preview's one-line text,
    // and abridged is what Abridged gives for the tables.
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("bounded");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("abridged");

    const QString ellipsis(QChar(0x2026));
    const QString marks16 = QString(16, QChar(0x0301));
    // A mark outside the basic plane: two UTF-16 units each.
    const QString tremolo = QString::fromUcs4(U"\U0001D167");
    const QString cells = Repeated(QStringLiteral("x "), 50) + ellipsis;
    auto row = [](int count, const char *cell) {
        return QStringLiteral("<table><tr>") + Repeated(QString::fromLatin1(cell), count);
    };

    QTest::newRow("short rich name") << QStringLiteral("<b>Ann</b>") << true << QStringLiteral("Ann")
                                     << QStringLiteral("<b>Ann</b>");
    // 4,000 characters is still bounded and kept whole by Abridged, while 4,001 is not bounded and
    // is cut to 100 letters and an ellipsis by both.
    QTest::newRow("4,000 characters") << QString(4000, u'x') << true << QString(100, u'x') + ellipsis
                                      << QString(4000, u'x');
    QTest::newRow("4,001 characters") << QString(4001, u'x') << false << QString(100, u'x') + ellipsis
                                      << QString(100, u'x') + ellipsis;
    // Sixteen marks on one letter are within bounds.
    QTest::newRow("16 marks on a letter") << QStringLiteral("A") + marks16 << true << QStringLiteral("A") + marks16
                                          << QStringLiteral("A") + marks16;
    QTest::newRow("100,000 marks on a letter") << QStringLiteral("A") + QString(100000, QChar(0x0301)) << false
                                               << QStringLiteral("A") + marks16 + ellipsis
                                               << QStringLiteral("A") + marks16 + ellipsis;
    // Seventeen such marks, 34 UTF-16 units, are cut after the sixteenth mark, so marks are
    // counted rather than units, and no pair of units is split.
    QTest::newRow("17 marks outside the basic plane") << QStringLiteral("A") + Repeated(tremolo, 17) << false
                                                      << QStringLiteral("A") + Repeated(tremolo, 16) + ellipsis
                                                      << QStringLiteral("A") + Repeated(tremolo, 16) + ellipsis;
    // 64 cells is the last bounded count. A 64 cell row is 11 + 64 × 10 = 651 characters, well
    // short of 4,000, so Abridged keeps it whole, as it keeps the 65 cell row.
    QTest::newRow("64 cells") << row(64, "<td>x</td>") << true << cells << row(64, "<td>x</td>");
    QTest::newRow("65 cells") << row(65, "<td>x</td>") << false << cells << row(65, "<td>x</td>");
    // Spaces inside the brackets still count as cells.
    QTest::newRow("65 cells, spaced as Qt reads them") << row(65, "< td >x") << false << cells << row(65, "< td >x");
    // 200 rows of 200 cells come to 7 + 200 × 2,004 = 400,807 characters, so Abridged cuts the
    // markup to its first 100 characters and an ellipsis, while the preview still shows fifty
    // cells.
    const QString square = QStringLiteral("<table>") + Repeated(QStringLiteral("<tr>") + Repeated(QStringLiteral("<td>x</td>"), 200), 200);
    QTest::newRow("200 by 200 cells") << square << false << cells << square.left(100) + ellipsis;
    // 100,000 paragraphs: the preview joins the paragraph text with spaces, "memo words " ten
    // times cut to 100 characters, while Abridged cuts the markup itself at 100.
    const QString memo = Repeated(QStringLiteral("<p>memo <b>words</b></p>\n"), 100000);
    QTest::newRow("long memo of paragraphs") << memo << false
                                             << Repeated(QStringLiteral("memo words "), 10).left(100) + ellipsis
                                             << memo.left(100) + ellipsis;
}

void TestSafeRichText::costlyTextsAreShownAsPreview()
{
    QFETCH(QString, html);
    QFETCH(bool, bounded);
    QFETCH(QString, preview);
    QFETCH(QString, abridged);

    // When bounded, Bounded returns the same text that Sanitised gives.
    const std::optional<QString> laidOut = SafeRichText::Bounded(html);
    QCOMPARE(laidOut.has_value(), bounded);
    if (bounded)
        QCOMPARE(*laidOut, SafeRichText::Sanitised(html));
    QCOMPARE(SafeRichText::Preview(html), preview);
    QCOMPARE(SafeRichText::Abridged(html), abridged);
}

QTEST_MAIN(TestSafeRichText)
#include "tst_saferichtext.moc"
