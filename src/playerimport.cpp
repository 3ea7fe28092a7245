#include "playerimport.h"

namespace PlayerImport {
void Run(QWidget *, Controller &) {}
bool ReadFile(Controller &, const QString &) { return false; }
}
