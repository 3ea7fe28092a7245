#ifndef RICHTEXTITEM_H
#define RICHTEXTITEM_H

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QSizeF>
#include <QString>

#include <memory>

class QTextDocument;
class SafeRichText;

// A label of HTML text that looks and measures exactly as a QGraphicsTextItem
// with the same text, font and colour, once the text is made safe (it comes
// from outside the program: see SafeRichText). A text that would cost too
// much to lay out is shown as its plain preview (SafeRichText::Bounded and
// Preview); whoever made the label keeps the whole text. It carries no editing
// machinery: the text is measured on one document shared by all labels, and a
// label builds a document of its own only once it is drawn on screen or asked
// for it, so a bracket of many thousands of names costs little memory.
class RichTextItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };

    RichTextItem(const QString &html, const QFont &font, const QColor &color, QGraphicsItem *parent = nullptr);
    // A label of the program's own text on one line: measured with the
    // font's metrics and drawn as a line of text, with a document's margin
    // around it, so it lines up with the labels laid out as documents
    // without the cost of a layout (a bracket has thousands of them).
    static RichTextItem *Plain(const QString &text, const QFont &font, const QColor &color);
    ~RichTextItem() override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString toHtml() const;
    QString toPlainText() const;
    QFont font() const { return textFont; }
    QColor defaultTextColor() const { return color; }
    // The laid-out text; built on first use and kept.
    QTextDocument *document() const;

private:
    RichTextItem(const QFont &font, const QColor &color);

    // The label's own document when it has one, else the shared one filled
    // with its text.
    const QTextDocument &Text() const;

    // What is laid out: safe HTML, or the preview as plain text.
    QString text;
    bool plain = false;
    // Drawn as one line of text rather than a document (see Plain).
    bool oneLine = false;
    QFont textFont;
    QColor color;
    QSizeF size;
    mutable std::unique_ptr<SafeRichText> laidOut;
};

#endif // RICHTEXTITEM_H
