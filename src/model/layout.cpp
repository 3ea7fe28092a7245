/*
 * Defines the shared layout sizes: zero, and S at -1, until set.
 */
#include "model/layout.h"

namespace Layout {
double W = 0;
double H = 0;
int S = -1;
}
