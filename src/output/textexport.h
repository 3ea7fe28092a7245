#ifndef TEXTEXPORT_H
#define TEXTEXPORT_H

#include <QString>

class Controller;

// The plain-text forms of the bracket, the order table and the result table.
// Each is false, with the reason in `error` if given, when the file cannot be
// written or, for the bracket, when its text would be too large to write.
namespace TextExport {
bool Brackets(Controller &controller, const QString &fileName, QString *error = nullptr);
bool Order(Controller &controller, const QString &fileName, QString *error = nullptr);
bool Result(Controller &controller, const QString &fileName, QString *error = nullptr);
}

#endif // TEXTEXPORT_H
