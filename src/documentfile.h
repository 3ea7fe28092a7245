#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include <QString>

class Controller;

// Reads and writes the XML bracket document (.lmr).
namespace DocumentFile {
bool Save(Controller &controller, const QString &fileName);
bool Load(Controller &controller, const QString &fileName);
}

#endif // DOCUMENTFILE_H
