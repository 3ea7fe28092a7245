#ifndef TEXTEXPORT_H
#define TEXTEXPORT_H

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Controller;

// The plain-text forms of the bracket, the order table and the result table.
// Each is false, with the reason in `error` if given, when the file cannot be
// written or, for the bracket, when its text would be too large to write.
namespace TextExport {
bool Brackets(Controller &controller, const QString &fileName, QString *error = nullptr);
bool Order(Controller &controller, const QString &fileName, QString *error = nullptr);
bool Result(Controller &controller, const QString &fileName, QString *error = nullptr);

// The order and the result table as rows of cells, the header first, in the
// language of the moment: what the files above pad into columns and what
// the shared page shows. `nameText` gives the cell of a player's stored name.
QList<QStringList> OrderCells(const Controller &controller, const std::function<QString(const QString &)> &nameText);
QList<QStringList> ResultCells(const Controller &controller, const std::function<QString(const QString &)> &nameText);
}

#endif // TEXTEXPORT_H
