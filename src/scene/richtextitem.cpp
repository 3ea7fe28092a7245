#include "scene/richtextitem.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "scene/saferichtext.h"

namespace {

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
    auto *item = new RichTextItem(font, color);
    item->text = text;
    item->plain = true;
    item->size = Shared(text, true, font).size();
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
