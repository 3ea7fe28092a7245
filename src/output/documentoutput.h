#ifndef DOCUMENTOUTPUT_H
#define DOCUMENTOUTPUT_H

#include <QString>

#include "output/documentview.h"

class Controller;
class OrderTable;
class QGraphicsScene;
class QWidget;
class ResultTable;

// What export and printing read of the open document: its drawing, its
// controller, its two tables and its file name, and the window that their
// dialogs and messages belong to. It only points at them and lives no longer
// than the one command that uses it, so export and printing need no window.
struct DocumentOutput
{
    QGraphicsScene &scene;
    Controller &controller;
    OrderTable &orderTable;
    ResultTable &resultTable;
    // The document's file name, after which its exports are named.
    QString fileName;
    // The parent of their dialogs and message boxes; null when there is no window.
    QWidget *parent;

    // The widget of the order or the result table.
    QWidget *TableOf(DocumentView view) const;
};

#endif // DOCUMENTOUTPUT_H
