#ifndef SAFERICHTEXT_H
#define SAFERICHTEXT_H

#include <QString>
#include <QTextDocument>

#include <optional>

// A rich-text document for text that comes from outside the program, such as
// the names and memos of players read from documents and player lists that
// anyone may have written. It lays the text out as a QTextDocument would,
// except that:
// - it reads no resource from the file system or the network (pictures,
//   background images and style sheets alike): only the program's own
//   resources (":/" or "qrc:") are read; any other picture shows as one that
//   could not be found;
// - the HTML is first made shallow (see Sanitised), because Qt's importer
//   and layout take time quadratic in the depth of the elements, exponential
//   in the depth of nested tables, and overflow the stack on deep tables.
class SafeRichText : public QTextDocument
{
public:
    explicit SafeRichText(QObject *parent = nullptr);

    // setHtml() with the text made safe first.
    void SetHtml(const QString &html);
    // Takes out of the font families the text asks for the characters that
    // no font's name has and that a writer of SVG or HTML must escape: Qt's
    // SVG writer copies a family into an attribute as it is. Linear in the
    // text's fragments.
    void KeepFontFamiliesPlain();

    // The HTML with elements nested no deeper than MaxDepth, tables no deeper
    // than MaxTableDepth and lists no deeper than MaxListDepth: start tags
    // past those depths are left out (their text stays), as are tags whose
    // names are not plain words. Where Qt would close elements by itself,
    // closing tags are written out, so that the depths counted here are the
    // ones Qt builds. Table cells spanning more than MaxSpan rows or columns
    // lose that span, and pictures past the first MaxPictures are left out
    // (Qt takes time quadratic in their number). Well-formed shallow markup
    // comes back unchanged. One pass over the text, each step bounded by
    // MaxDepth: linear in the length.
    static QString Sanitised(const QString &html);

    // The text made safe, when laying it out costs little: it is no longer
    // than MaxCharacters, holds no more than MaxCells table cells and no
    // letter carrying more than MaxMarks combining marks (Qt's layout takes
    // time in proportion to their number, and more than linear in the marks
    // of one letter). Nothing otherwise: the text is then shown as its
    // Preview. Costs time linear in MaxCharacters at most.
    static std::optional<QString> Bounded(const QString &html);

    // The start of the text's plain text on one line, cut with an ellipsis
    // where it grows past MaxPreview characters or a letter carries more than
    // MaxMarks marks. Reads no more than the first MaxCharacters characters.
    static QString Preview(const QString &html);

    // A plain text as it is shown in one line: whole when it is within
    // MaxCharacters and no letter carries more than MaxMarks marks, else cut
    // as a preview is.
    static QString Abridged(const QString &text);

    static constexpr int MaxDepth = 24;
    static constexpr int MaxTableDepth = 3;
    static constexpr int MaxListDepth = 3;
    static constexpr int MaxSpan = 16;
    static constexpr int MaxPictures = 16;
    static constexpr int MaxCharacters = 4000;
    static constexpr int MaxCells = 64;
    static constexpr int MaxMarks = 16;
    static constexpr int MaxPreview = 100;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

#endif // SAFERICHTEXT_H
