#ifndef PLAINNAME_H
#define PLAINNAME_H

#include <QHash>
#include <QString>

namespace PlainName {

// The plain text of a stored name (untrusted rich text), as its label
// shows it: whole when it is cheap to lay out, else its one-line preview.
// Linear in the length of the text.
QString Of(const QString &richText);

} // namespace PlainName

// The plain texts of the names that one reader of the document asks for
// again and again, each worked out once: PlainName::Of lays the rich text
// out, which costs far too much to redo for every name at every change.
// An entry is keyed by the rich text itself, so it is right whatever
// changed since; a read forgets the names it did not ask for.
class PlainNames
{
public:
    QString Of(const QString &richText);
    // Ends a read: what it did not ask for is dropped.
    void EndRead();

private:
    QHash<QString, QString> asked;
    QHash<QString, QString> before;
};

#endif // PLAINNAME_H
