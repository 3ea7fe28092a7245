/*
 * Turns bulk-operation progress into a percentage shown in a window-modal dialog over the main
 * window, built only when a step lands after 250 ms and below 75 percent, and kept from appearing
 * until about a second after the start.
 */
#include "bulkprogress.h"

#include <QProgressDialog>

#include <algorithm>

#include "controller.h"
#include "mainwindow.h"

BulkProgress::BulkProgress(const Controller &controller, qint64 total)
    : parent(controller.mainWindow), total(total)
{
    clock.start();
}

BulkProgress::~BulkProgress()
{
    delete dialog;
}

void BulkProgress::Step(qint64 done)
{
    // For example, 30 done of 200 gives 15; a total of zero counts as finished.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 100;
    if (percent == shownPercent)
        return;
    shownPercent = percent;
    // Short operations never build the dialog at all.
    if (!dialog) {
        if (clock.elapsed() < 250 || percent >= 75)
            return;
        dialog = new QProgressDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Lumora"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setCancelButton(nullptr);
        dialog->setRange(0, 100);
        // Delays showing for whatever remains of the first second.
        dialog->setMinimumDuration(int(qMax<qint64>(0, 1000 - clock.elapsed())));
        dialog->setValue(0);
    }
    dialog->setValue(percent);
}
