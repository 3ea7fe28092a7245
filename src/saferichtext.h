#ifndef SAFERICHTEXT_H
#define SAFERICHTEXT_H

#include <QString>
#include <QTextDocument>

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

    static constexpr int MaxDepth = 24;
    static constexpr int MaxTableDepth = 3;
    static constexpr int MaxListDepth = 3;
    static constexpr int MaxSpan = 16;
    static constexpr int MaxPictures = 16;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

#endif // SAFERICHTEXT_H
