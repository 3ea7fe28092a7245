#include "scene/saferichtext.h"

#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The picture Qt itself shows for a picture it cannot find.
const char *const MissingPicture = ":/qt-project.org/styles/commonstyle/images/file-16.png";

// The path of one of the program's own resources that the URL names, or an
// empty string when it names anything else.
QString ResourcePath(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty() && url.host().isEmpty() && url.path().startsWith(QLatin1String(":/")))
        return url.path();
    return QString();
}

QPixmap Missing()
{
    QPixmap picture(QString::fromLatin1(MissingPicture));
    if (picture.isNull()) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    return picture;
}

bool PlainNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
        || c == u'_' || c == u':' || c == u'.';
}

// A tag name that Qt reads the same when it is written back as "</name>".
bool PlainName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!PlainNameCharacter(c))
            return false;
    }
    return true;
}

bool OneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

// Elements Qt never gives children.
bool IsVoid(const QString &name)
{
    return OneOf(name, {"br", "img", "hr", "meta"});
}

bool IsList(const QString &name)
{
    return OneOf(name, {"ul", "ol"});
}

bool IsTablePart(const QString &name)
{
    return OneOf(name, {"tr", "td", "th", "thead", "tbody", "tfoot", "caption", "col", "colgroup"});
}

// The text that Qt's importer actually parses: it keeps only what lies
// between the clipboard's fragment markers when the text has them.
QString AsQtImportsIt(const QString &html)
{
    const qsizetype start = html.indexOf(QLatin1String("<!--StartFragment-->"));
    if (start < 0)
        return html;
    const qsizetype end = html.indexOf(QLatin1String("<!--EndFragment-->"));
    return start < end ? html.mid(start, end - start) : html.mid(start);
}

// One pass over the HTML that reads every tag exactly as Qt's HTML parser
// does and keeps, beside it, the elements Qt holds open at that point (the
// stack). Whenever Qt would close elements by itself (a new cell closes the
// cell before it, and so on), the closing tags are written out, so Qt closes
// exactly what the stack closes and both always agree.
class Sanitiser
{
public:
    explicit Sanitiser(const QString &html) : text(AsQtImportsIt(html)), length(text.size())
    {
        out.reserve(length + length / 8);
    }

    QString Run()
    {
        qsizetype pos = 0;
        while (pos < length) {
            const qsizetype tag = text.indexOf(u'<', pos);
            out += QStringView(text).mid(pos, (tag < 0 ? length : tag) - pos);
            if (tag < 0)
                break;
            const Tag read = ReadTag(tag);
            switch (read.kind) {
            case Kind::Other:
                out += QStringView(text).mid(tag, read.end - tag);
                break;
            case Kind::Close:
                Close(read, tag);
                break;
            case Kind::Open:
                Open(read, tag);
                break;
            }
            pos = read.end;
        }
        return out;
    }

    // The table cells that Run() wrote out.
    int Cells() const { return cells; }

private:
    enum class Kind { Other, Open, Close };

    struct Tag
    {
        Kind kind = Kind::Other;
        qsizetype end = 0;
        QString name;
        bool plain = false;
        bool closed = false;
        // Attribute names to write out unreadable: (start, length).
        std::vector<std::pair<qsizetype, qsizetype>> neutralised;
    };

    // Qt's eatSpace().
    void SkipSpace(qsizetype &pos) const
    {
        while (pos < length && text[pos].isSpace() && text[pos] != QChar::ParagraphSeparator)
            ++pos;
    }

    // Qt's parseWord(): one word, maybe in quotes, returned without them.
    // Entities inside it never change where it ends.
    QStringView Word(qsizetype &pos, bool *quoted) const
    {
        *quoted = pos < length && (text[pos] == u'"' || text[pos] == u'\'');
        if (*quoted) {
            const QChar quote = text[pos];
            const qsizetype start = ++pos;
            while (pos < length) {
                const QChar c = text[pos++];
                if (c == quote && (quote == u'"' || text[pos - 2] != u'\\'))
                    return QStringView(text).mid(start, pos - 1 - start);
            }
            return QStringView(text).mid(start, pos - start);
        }
        const qsizetype start = pos;
        while (pos < length) {
            const QChar c = text[pos];
            if (c == u'>' || (c == u'/' && pos + 1 < length && text[pos + 1] == u'>') || c == u'<' || c == u'='
                || c.isSpace())
                break;
            ++pos;
        }
        return QStringView(text).mid(start, pos - start);
    }

    qsizetype PastNextGreater(qsizetype pos) const
    {
        while (pos < length) {
            if (text[pos++] == u'>')
                break;
        }
        return pos;
    }

    // Qt's parseTag(), parseCloseTag() and parseExclamationTag() from the
    // '<' at pos.
    Tag ReadTag(qsizetype pos) const
    {
        Tag tag;
        ++pos;
        SkipSpace(pos);
        if (pos < length && text[pos] == u'!') {
            ++pos;
            if (pos + 1 < length && text[pos] == u'-' && text[pos + 1] == u'-') {
                const qsizetype end = text.indexOf(QLatin1String("-->"), pos + 2);
                tag.end = end >= 0 ? end + 3 : length;
            } else {
                tag.end = PastNextGreater(pos);
            }
            return tag;
        }
        bool quoted = false;
        if (pos < length && text[pos] == u'/') {
            ++pos;
            const QStringView name = Word(pos, &quoted);
            tag.kind = Kind::Close;
            tag.name = name.toString().toLower();
            tag.plain = !quoted && PlainName(name);
            tag.end = PastNextGreater(pos);
            return tag;
        }
        const QStringView name = Word(pos, &quoted);
        tag.kind = Kind::Open;
        tag.name = name.toString().toLower();
        tag.plain = !quoted && PlainName(name);
        if (pos < length && text[pos].isSpace())
            ReadAttributes(pos, tag);
        while (pos < length && text[pos] != u'>') {
            if (text[pos] == u'/')
                tag.closed = true;
            ++pos;
        }
        tag.end = qMin(pos + 1, length);
        return tag;
    }

    // Qt's parseAttributes(); notes the spans of table cells that are too
    // wide or too tall, and of attribute names hidden behind entities.
    void ReadAttributes(qsizetype &pos, Tag &tag) const
    {
        const bool cell = tag.name == QLatin1String("td") || tag.name == QLatin1String("th");
        while (pos < length) {
            SkipSpace(pos);
            if (pos < length && (text[pos] == u'>' || text[pos] == u'/'))
                break;
            bool quoted = false;
            const QStringView key = Word(pos, &quoted);
            if (key.isEmpty())
                break;
            SkipSpace(pos);
            QStringView value;
            if (pos < length && text[pos] == u'=') {
                ++pos;
                SkipSpace(pos);
                value = Word(pos, &quoted);
            }
            if (cell && TooLongSpan(key, value))
                tag.neutralised.emplace_back(key.data() - text.constData(), key.size());
        }
    }

    static bool TooLongSpan(QStringView key, QStringView value)
    {
        if (key.contains(u'&'))
            return true;
        if (key.compare(QLatin1String("colspan"), Qt::CaseInsensitive) != 0
            && key.compare(QLatin1String("rowspan"), Qt::CaseInsensitive) != 0)
            return false;
        if (value.contains(u'&'))
            return true;
        bool ok = false;
        const int span = value.toString().toInt(&ok);
        return ok && span > SafeRichText::MaxSpan;
    }

    void Open(const Tag &tag, qsizetype start)
    {
        if (!tag.plain || LeftOut(tag))
            return;
        const QString &name = tag.name;
        const std::vector<const char *> wrappers = CloseImplied(name);

        const bool container = !tag.closed && !IsVoid(name);
        const int addedTables = wrappers.empty() ? 0 : 1;
        if (open.size() + wrappers.size() + (container ? 1 : 0) > size_t(SafeRichText::MaxDepth)
            || tables + addedTables > SafeRichText::MaxTableDepth)
            return;
        if (name == QLatin1String("img") && ++pictures > SafeRichText::MaxPictures)
            return;
        for (const char *wrapper : wrappers) {
            out += QLatin1Char('<') + QLatin1String(wrapper) + QLatin1Char('>');
            Push(QString::fromLatin1(wrapper));
        }
        cells += name == QLatin1String("td") || name == QLatin1String("th") ? 1 : 0;
        WriteStartTag(tag, start);
        if (container)
            Push(name);
    }

    // Whether the start tag lies in a table or list left out for its depth,
    // or starts one; such a tag's element is never written.
    bool LeftOut(const Tag &tag)
    {
        const QString &name = tag.name;
        if ((droppedTables > 0 && IsTablePart(name)) || (droppedLists > 0 && name == QLatin1String("li")))
            return true;
        if (name == QLatin1String("table") && tables >= SafeRichText::MaxTableDepth) {
            droppedTables += tag.closed ? 0 : 1;
            return true;
        }
        if (IsList(name) && lists >= SafeRichText::MaxListDepth) {
            droppedLists += tag.closed ? 0 : 1;
            return true;
        }
        return false;
    }

    // Writes the closing tags of the elements that Qt closes by itself
    // before an element of this name; returns the table (and row) that Qt
    // would add around a lone cell or row, outermost first, so they are
    // written out too.
    std::vector<const char *> CloseImplied(const QString &name)
    {
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            const int row = Nearest({"tr"});
            if (row < 0)
                return {"table", "tr"};
            CloseAbove(row);
        } else if (name == QLatin1String("tr")) {
            if (Nearest({"table"}) < 0)
                return {"table"};
            CloseAbove(Nearest({"table", "thead", "tbody", "tfoot"}));
        } else if (OneOf(name, {"thead", "tbody", "tfoot", "caption"})) {
            CloseAbove(Nearest({"table"}));
        } else if (name == QLatin1String("dd")) {
            CloseAbove(Nearest({"dt", "dl"}));
        } else if (name == QLatin1String("dt")) {
            CloseAbove(Nearest({"dl"}));
        } else if (name == QLatin1String("p")) {
            // Qt closes the paragraph around a new one, with the inline
            // elements between, unless a block lies between them; whether one
            // is a block, style sheets decide, so it is always closed here.
            const int paragraph = Nearest({"p"});
            if (paragraph >= 0)
                CloseAbove(paragraph - 1);
        } else if (name == QLatin1String("li")) {
            if (!open.empty() && open.back() == name)
                CloseAbove(int(open.size()) - 2);
        } else if (name == QLatin1String("body")) {
            while (!open.empty() && open.back() == QLatin1String("head"))
                CloseAbove(int(open.size()) - 2);
        }
        return {};
    }

    // The start tag as it stands, but with the attribute names that were
    // noted made unreadable.
    void WriteStartTag(const Tag &tag, qsizetype start)
    {
        qsizetype from = start;
        for (const auto &[keyStart, keyLength] : tag.neutralised) {
            out += QStringView(text).mid(from, keyStart - from);
            for (qsizetype i = keyStart; i < keyStart + keyLength; ++i) {
                const QChar c = text[i];
                out += PlainNameCharacter(c) || c == u'&' || c == u'#' || c == u';' ? QChar(u'x') : c;
            }
            from = keyStart + keyLength;
        }
        out += QStringView(text).mid(from, tag.end - from);
    }

    void Close(const Tag &tag, qsizetype start)
    {
        if (!tag.plain)
            return;
        const QString &name = tag.name;
        if (droppedTables > 0 && (name == QLatin1String("table") || IsTablePart(name))) {
            droppedTables -= name == QLatin1String("table") ? 1 : 0;
            return;
        }
        if (droppedLists > 0 && (IsList(name) || name == QLatin1String("li"))) {
            droppedLists -= IsList(name) ? 1 : 0;
            return;
        }
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            if (open[size_t(i)] == name) {
                CloseAbove(i);
                out += QStringView(text).mid(start, tag.end - start);
                Pop();
                return;
            }
        }
    }

    // The innermost open element of one of the names, or -1.
    int Nearest(std::initializer_list<const char *> names) const
    {
        for (int i = int(open.size()) - 1; i >= 0; --i) {
            if (OneOf(open[size_t(i)], names))
                return i;
        }
        return -1;
    }

    // Closes every open element above the given depth (-1: all of them).
    void CloseAbove(int depth)
    {
        while (int(open.size()) - 1 > depth) {
            out += QLatin1String("</") + open.back() + QLatin1Char('>');
            Pop();
        }
    }

    void Push(const QString &name)
    {
        tables += name == QLatin1String("table") ? 1 : 0;
        lists += IsList(name) ? 1 : 0;
        open.push_back(name);
    }

    void Pop()
    {
        tables -= open.back() == QLatin1String("table") ? 1 : 0;
        lists -= IsList(open.back()) ? 1 : 0;
        open.pop_back();
    }

    const QString text;
    const qsizetype length;
    QString out;
    std::vector<QString> open;
    int tables = 0;
    int lists = 0;
    int pictures = 0;
    int cells = 0;
    // Start tags of tables and lists left out and not closed yet: their
    // parts and closing tags are left out too.
    int droppedTables = 0;
    int droppedLists = 0;
};

// Where the text is to be cut: at `length` characters, or before the mark
// past MaxMarks on one letter, whichever comes first; -1 when neither comes.
// Never between the halves of a surrogate pair.
qsizetype CutPoint(const QString &text, qsizetype length)
{
    int marks = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (i >= length)
            return i;
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        marks = QChar::isMark(code) ? marks + 1 : 0;
        if (marks > SafeRichText::MaxMarks)
            return i;
        i += pair ? 2 : 1;
    }
    return -1;
}

QString CutWithEllipsis(const QString &text, qsizetype length)
{
    const qsizetype cut = CutPoint(text, length);
    Q_ASSERT(cut <= length);
    return cut < 0 ? text : text.left(cut) + QChar(0x2026);
}

} // namespace

SafeRichText::SafeRichText(QObject *parent) : QTextDocument(parent)
{
}

void SafeRichText::SetHtml(const QString &html)
{
    setHtml(Sanitised(html));
    KeepFontFamiliesPlain();
}

void SafeRichText::KeepFontFamiliesPlain()
{
    static const QRegularExpression unsafe(QStringLiteral("[\"'<>&]"));
    // Gathered first: changing a format merges and splits fragments.
    QList<std::pair<QPair<int, int>, QStringList>> changes;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QStringList families = fragment.charFormat().fontFamilies().toStringList();
            if (!families.join(QString()).contains(unsafe))
                continue;
            families.replaceInStrings(unsafe, QString());
            changes.append({{fragment.position(), fragment.position() + fragment.length()}, families});
        }
    }
    for (const auto &[range, families] : std::as_const(changes)) {
        QTextCursor cursor(this);
        cursor.setPosition(range.first);
        cursor.setPosition(range.second, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontFamilies(families);
        cursor.mergeCharFormat(format);
    }
}

QString SafeRichText::Sanitised(const QString &html)
{
    if (!html.contains(u'<'))
        return html;
    return Sanitiser(html).Run();
}

std::optional<QString> SafeRichText::Bounded(const QString &html)
{
    if (html.size() > MaxCharacters || CutPoint(html, MaxCharacters) >= 0)
        return std::nullopt;
    if (!html.contains(u'<'))
        return html;
    Sanitiser sanitiser(html);
    QString safe = sanitiser.Run();
    if (sanitiser.Cells() > MaxCells)
        return std::nullopt;
    return safe;
}

QString SafeRichText::Preview(const QString &html)
{
    const QString start = Sanitised(html.left(MaxCharacters));
    return CutWithEllipsis(QTextDocumentFragment::fromHtml(start).toPlainText().simplified(), MaxPreview);
}

QString SafeRichText::Abridged(const QString &text)
{
    return CutWithEllipsis(text, text.size() > MaxCharacters ? MaxPreview : MaxCharacters);
}

QVariant SafeRichText::loadResource(int type, const QUrl &name)
{
    QByteArray bytes;
    const QString path = ResourcePath(name);
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (type != ImageResource)
        return bytes.isNull() ? QVariant() : QVariant(bytes);
    // Qt reads the picture's file by its name itself when it is given no
    // picture here, so a picture that is refused shows as a missing one.
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        picture = Missing();
    return picture;
}
