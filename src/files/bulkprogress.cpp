/*
 * Tracks a bulk operation's progress for the controller's dialog parent. Step turns done and total
 * into a percent and builds a window-modal QProgressDialog only once the operation has run past
 * longAfter milliseconds while it is still under 75%. The object owns the dialog and deletes it.
 * Once the user cancels, Step returns false.
 */
#include "files/bulkprogress.h"

#include <QProgressDialog>

#include <algorithm>

#include "app/controller.h"

namespace {

// A threshold in milliseconds shared by every instance.
int longAfter = 250;

} // namespace

BulkProgress::BulkProgress(const Controller &controller, qint64 total)
    : parent(controller.DialogParent()), total(total)
{
    clock.start();
}

BulkProgress::BulkProgress(const Controller &controller, qint64 total, const QString &text)
    : BulkProgress(controller, total)
{
    this->text = text;
    cancellable = true;
}

BulkProgress::~BulkProgress()
{
    delete dialog;
}

void BulkProgress::SetLongAfter(int milliseconds)
{
    // Negative values become 0.
    longAfter = std::max(0, milliseconds);
}

bool BulkProgress::Step(qint64 done)
{
    if (dialog && dialog->wasCanceled())
        return false;
    // 30 done of 120 gives 25; a total of 0 or less counts as finished, at 100.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 100;
    // An unchanged percent skips all the work, including the cancel check.
    if (percent == shownPercent)
        return true;
    shownPercent = percent;
    // Short operations never build the dialog at all.
    if (!dialog) {
        // An operation that is already three quarters done is not worth a dialog.
        if (clock.elapsed() < longAfter || percent >= 75)
            return true;
        dialog = new QProgressDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Lumora"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setLabelText(text);
        if (!cancellable)
            dialog->setCancelButton(nullptr);
        // Cancel is seen at the next step; the dialog must not reset and
        // hide itself before.
        dialog->setAutoReset(false);
        dialog->setRange(0, 100);
        // Shows the dialog at four times longAfter after the start: with the default of 250, and
        // 400 ms already elapsed, it waits 600 more.
        dialog->setMinimumDuration(int(qMax<qint64>(0, 4 * longAfter - clock.elapsed())));
        dialog->setValue(0);
    }
    dialog->setValue(percent);
    return !dialog->wasCanceled();
}
