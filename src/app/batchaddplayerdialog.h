#ifndef BATCHADDPLAYERDIALOG_H
#define BATCHADDPLAYERDIALOG_H

#include <QDialog>
#include <QString>

#include "ui_batchaddplayerdialog.h"

class Controller;

// Asks for a number of players, a name prefix and whether to pad the running
// numbers with zeros.
class BatchAddPlayerDialog : public QDialog, public Ui_BatchAddPlayerDialog
{
    Q_OBJECT
public:
    explicit BatchAddPlayerDialog(QWidget *parent);

    void GetValues(QString &prefix, int &count, bool &fillZero) const;

    // The Batch Add Players flow: on OK the bracket is cleared and the
    // numbered players follow those already entered.
    static void RunBatchAdd(QWidget *parent, Controller &controller);

    // Appends players named prefix + 1 .. prefix + count, the numbers padded
    // with zeros to the width of count when fillZero is set.
    static void AddNumberedPlayers(Controller &controller, const QString &prefix, int count, bool fillZero);
};

#endif // BATCHADDPLAYERDIALOG_H
