/*
 * Both functions ignore their arguments and report failure by returning false.
 */
#include "documentfile.h"

namespace DocumentFile {
bool Save(Controller &, const QString &) { return false; }
bool Load(Controller &, const QString &) { return false; }
}
