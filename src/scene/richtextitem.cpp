#include "scene/richtextitem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <vector>

#include "scene/saferichtext.h"

namespace {

// A QTextDocument's default margin, kept around one-line labels too.
constexpr qreal DocumentMargin = 4;

SafeRichText *sharedDocument = nullptr;

void DropSharedDocument()
{
    delete sharedDocument;
    sharedDocument = nullptr;
}

// Sets a document up the way a text item's own document is set up; the
// text is the label's, made safe or cut once when the label was made.
void Fill(SafeRichText &document, const QString &text, bool plain, const QFont &font)
{
    document.setUndoRedoEnabled(false);
    // A new default font lays the old text out again: the shared document
    // measures thousands of labels in a few fonts.
    if (document.defaultFont() != font)
        document.setDefaultFont(font);
    if (plain) {
        document.setPlainText(text);
    } else {
        document.setHtml(text);
        document.KeepFontFamiliesPlain();
    }
}

// The document every label is measured on; it goes before the application's
// fonts do.
QTextDocument &Shared(const QString &text, bool plain, const QFont &font)
{
    if (!sharedDocument) {
        sharedDocument = new SafeRichText;
        Q_ASSERT(sharedDocument->documentMargin() == DocumentMargin);
        qAddPostRoutine(DropSharedDocument);
    }
    Fill(*sharedDocument, text, plain, font);
    return *sharedDocument;
}

// The size of a line of the program's own text, unkerned: its characters'
// advances summed, each measured once per font. A bracket's thousands of slot
// labels share a handful of characters and fonts, and shaping each label anew
// would cost more than all the rest of drawing it. A character that takes part
// in shaping beyond its own advance (a surrogate, a mark) sends the whole line
// to the font's own measure.
QSizeF LineSize(const QString &text, const QFont &font)
{
    struct Measured
    {
        QFont font;
        qreal height;
        QHash<char16_t, qreal> advances;
    };
    // A few fonts at most: the sizes the options give labels.
    static std::vector<Measured> fonts;
    Q_ASSERT(!font.kerning());
    auto measured = std::find_if(fonts.begin(), fonts.end(), [&font](const Measured &m) { return m.font == font; });
    if (measured == fonts.end())
        measured = fonts.insert(fonts.end(), {font, QFontMetricsF(font).height(), {}});
    qreal width = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format)
            return {QFontMetricsF(font).horizontalAdvance(text), measured->height};
        auto known = measured->advances.constFind(c.unicode());
        if (known == measured->advances.cend())
            known = measured->advances.insert(c.unicode(), QFontMetricsF(font).horizontalAdvance(c));
        width += *known;
    }
    return {width, measured->height};
}

} // namespace

RichTextItem::RichTextItem(const QString &html, const QFont &font, const QColor &color, QGraphicsItem *parent)
    : QGraphicsItem(parent), textFont(font), color(color)
{
    if (std::optional<QString> bounded = SafeRichText::Bounded(html)) {
        text = std::move(*bounded);
    } else {
        text = SafeRichText::Preview(html);
        plain = true;
    }
    Q_ASSERT(!plain || text.size() <= SafeRichText::MaxPreview + 1);
    size = Shared(text, plain, font).size();
}

RichTextItem::RichTextItem(const QFont &font, const QColor &color) : textFont(font), color(color) {}

RichTextItem *RichTextItem::Plain(const QString &text, const QFont &font, const QColor &color)
{
    Q_ASSERT(!text.contains(QLatin1Char('\n')));
    QFont unkerned = font;
    unkerned.setKerning(false);
    auto *item = new RichTextItem(unkerned, color);
    item->text = text;
    item->plain = true;
    item->oneLine = true;
    item->size = LineSize(text, unkerned) + QSizeF(2 * DocumentMargin, 2 * DocumentMargin);
    return item;
}

RichTextItem::~RichTextItem() = default;

QRectF RichTextItem::boundingRect() const
{
    return {QPointF(0, 0), size};
}

// On screen (drawn for a widget) a label keeps a document of its own for the
// repaints to come. Drawn for a file or paper, it is drawn once: it draws
// from the shared document instead, so that exporting a bracket of tens of
// thousands of labels leaves no document behind for each of them.
void RichTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (oneLine) {
        painter->save();
        painter->setFont(textFont);
        painter->setPen(color);
        painter->drawText(QPointF(DocumentMargin, DocumentMargin + QFontMetricsF(textFont).ascent()), text);
        painter->restore();
        return;
    }
    const QTextDocument &drawn = widget || laidOut ? *document() : Shared(text, plain, textFont);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = QApplication::palette("QWidgetTextControl");
    context.palette.setColor(QPalette::Text, color);
    context.clip = option->exposedRect;
    painter->save();
    if (context.clip.isValid())
        painter->setClipRect(context.clip, Qt::IntersectClip);
    drawn.documentLayout()->draw(painter, context);
    painter->restore();
}

QString RichTextItem::toHtml() const
{
    return Text().toHtml();
}

QString RichTextItem::toPlainText() const
{
    return Text().toPlainText();
}

const QTextDocument &RichTextItem::Text() const
{
    return laidOut ? *laidOut : Shared(text, plain, textFont);
}

QTextDocument *RichTextItem::document() const
{
    if (!laidOut) {
        laidOut = std::make_unique<SafeRichText>();
        Fill(*laidOut, text, plain, textFont);
    }
    return laidOut.get();
}
