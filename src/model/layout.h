#ifndef LAYOUT_H
#define LAYOUT_H

// Layout state shared by the whole drawing: the largest counted item
// (W x H) and the side S of the placeholder picture (-1 while unset). The
// grid of the bracket is measured in these.
namespace Layout {
extern double W;
extern double H;
extern int S;
}

#endif // LAYOUT_H
