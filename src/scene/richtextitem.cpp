#include "scene/richtextitem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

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
    if (plain)
        document.setPlainText(text);
    else
        document.setHtml(text);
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
    auto *item = new RichTextItem(font, color);
    item->text = text;
    item->plain = true;
    item->oneLine = true;
    const QFontMetricsF metrics(font);
    item->size = QSizeF(metrics.horizontalAdvance(text) + 2 * DocumentMargin, metrics.height() + 2 * DocumentMargin);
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
