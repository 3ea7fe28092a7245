/*
 * Hands export and printing the order or result table widget; the brackets view has no table.
 */
#include "output/documentoutput.h"

#include "tables/ordertable.h"
#include "tables/resulttable.h"

QWidget *DocumentOutput::TableOf(DocumentView view) const
{
    Q_ASSERT(view != DocumentView::Brackets);
    if (view == DocumentView::Order)
        return &orderTable;
    return &resultTable;
}
