#ifndef PLAYERIMPORT_H
#define PLAYERIMPORT_H

#include <QString>

class Controller;
class QWidget;

// Adds players from a plain-text list, one name per line.
namespace PlayerImport {
// Asks for the file and imports it; reports a file that cannot be read.
void Run(QWidget *parent, Controller &controller);
// Imports one file; false when it cannot be read (nothing changes then),
// with the reason in *error when that is given.
bool ReadFile(Controller &controller, const QString &fileName, QString *error = nullptr);
}

#endif // PLAYERIMPORT_H
