#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include <QString>

class Controller;
class QIODevice;

// Reads and writes the XML bracket document (.lmr).
namespace DocumentFile {

// Replaces the file only once the whole document has been written; on any
// failure the previous file stays as it was, false is returned and reason,
// if given, tells the user why.
bool Save(Controller &controller, const QString &fileName, QString *reason = nullptr);

// Writes the document to an open device. Logo paths inside documentFolder
// are written relative to it. False when the device refused a write.
bool Save(Controller &controller, QIODevice &device, const QString &documentFolder);

// Adds the document's players and matches to the controller, and gives it
// the document's format (single elimination unless the root names another
// it knows). False when the file cannot be opened or is not well-formed XML;
// what was read before an XML error stays in the model. On failure reason,
// if given, tells the user why: the device's error or where the XML reader
// stopped and what it met.
// The results stored for derived matches are set once the bracket is read;
// those that do not fit it are left out, and warning, if given, lists them
// (empty when none was).
bool Load(Controller &controller, const QString &fileName, QString *reason = nullptr,
          QString *warning = nullptr);

}

#endif // DOCUMENTFILE_H
