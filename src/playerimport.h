#ifndef PLAYERIMPORT_H
#define PLAYERIMPORT_H

#include <QString>

class Controller;
class QWidget;

// Adds players from a plain-text list, one name per line.
namespace PlayerImport {
// Asks for the file and imports it; reports a file that cannot be opened.
void Run(QWidget *parent, Controller &controller);
// Imports one file; false when it cannot be opened (nothing changes then).
bool ReadFile(Controller &controller, const QString &fileName);
}

#endif // PLAYERIMPORT_H
