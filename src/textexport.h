#ifndef TEXTEXPORT_H
#define TEXTEXPORT_H

#include <QString>

class Controller;

// The plain-text forms of the bracket, the order table and the result table.
namespace TextExport {
bool Brackets(Controller &controller, const QString &fileName);
bool Order(Controller &controller, const QString &fileName);
bool Result(Controller &controller, const QString &fileName);
}

#endif // TEXTEXPORT_H
