#ifndef BULKPROGRESS_H
#define BULKPROGRESS_H

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

class Controller;
class QProgressDialog;
class QWidget;

// Shows how far a long bulk operation has come: a progress dialog over the
// main window that appears once the operation has taken about a second.
class BulkProgress
{
public:
    // total: the amount of work; Step reports how much of it is done.
    BulkProgress(const Controller &controller, qint64 total);
    // The same with a text saying what is being done and a Cancel button.
    BulkProgress(const Controller &controller, qint64 total, const QString &text);
    ~BulkProgress();
    BulkProgress(const BulkProgress &) = delete;
    BulkProgress &operator=(const BulkProgress &) = delete;

    // False once the user has cancelled: the operation stops.
    bool Step(qint64 done);

    // How long an operation runs before it is deemed long: the dialog
    // shows four times as long after its start. Tests shorten it.
    static void SetLongAfter(int milliseconds);

private:
    QWidget *parent;
    qint64 total;
    QString text;
    bool cancellable = false;
    int shownPercent = 0;
    QElapsedTimer clock;
    QProgressDialog *dialog = nullptr;
};

#endif // BULKPROGRESS_H
