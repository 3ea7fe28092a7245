#ifndef BULKPROGRESS_H
#define BULKPROGRESS_H

#include <QElapsedTimer>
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
    ~BulkProgress();
    BulkProgress(const BulkProgress &) = delete;
    BulkProgress &operator=(const BulkProgress &) = delete;

    void Step(qint64 done);

private:
    QWidget *parent;
    qint64 total;
    int shownPercent = 0;
    QElapsedTimer clock;
    QProgressDialog *dialog = nullptr;
};

#endif // BULKPROGRESS_H
