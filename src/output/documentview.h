#ifndef DOCUMENTVIEW_H
#define DOCUMENTVIEW_H

// The three views of a document that can be exported and printed.
enum class DocumentView { Brackets, Order, Result };

#endif // DOCUMENTVIEW_H
