#include "textexport.h"

namespace TextExport {
bool Brackets(Controller &, const QString &) { return false; }
bool Order(Controller &, const QString &) { return false; }
bool Result(Controller &, const QString &) { return false; }
}
