#ifndef PLAINNAME_H
#define PLAINNAME_H

#include <QString>

namespace PlainName {

// The plain text of a stored name (untrusted rich text), as its label
// shows it: whole when it is cheap to lay out, else its one-line preview.
// Linear in the length of the text.
QString Of(const QString &richText);

} // namespace PlainName

#endif // PLAINNAME_H
