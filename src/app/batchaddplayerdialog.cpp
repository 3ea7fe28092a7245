/*
 * Runs the Batch Add Players flow. The dialog collects a name prefix, a count and a zero-padding
 * flag. On OK, inside one named Controller edit and batch, the brackets are cleared, numbered
 * players are appended with progress shown, and the view is centred and refreshed.
 */
#include "app/batchaddplayerdialog.h"

#include "app/controller.h"
#include "files/bulkprogress.h"
#include "model/node.h"

BatchAddPlayerDialog::BatchAddPlayerDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}

void BatchAddPlayerDialog::GetValues(QString &prefix, int &count, bool &fillZero) const
{
    prefix = txtPrefix->text();
    count = spinBoxPlayerCount->value();
    fillZero = checkBoxFillZero->isChecked();
}

void BatchAddPlayerDialog::RunBatchAdd(QWidget *parent, Controller &controller)
{
    BatchAddPlayerDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString prefix;
    int count = 0;
    bool fillZero = false;
    dialog.GetValues(prefix, count, fillZero);
    // A zero count returns here, before any edit or batch is opened.
    if (count <= 0)
        return;
    const Controller::Edit edit(controller, QT_TRANSLATE_NOOP("Controller", "Batch Add Players"));
    // One batch: the drawing, the tables and the title follow once at the end.
    Controller::Batch batch(controller);
    controller.ClearBrackets();
    AddNumberedPlayers(controller, prefix, count, fillZero);
    controller.CentreView();
    controller.Refresh();
}

void BatchAddPlayerDialog::AddNumberedPlayers(Controller &controller, const QString &prefix, int count,
                                              bool fillZero)
{
    // A batch here as well, so callers that use this method directly also add every player in one
    // batch.
    Controller::Batch batch(controller);
    BulkProgress progress(controller, count);
    // Pad width is the digit count of count: with count 120 the width is 3, so player 7 is named
    // prefix + "007".
    const int width = QString::number(count).size();
    for (int i = 1; i <= count; ++i) {
        const QString number = QString::number(i);
        PlayerInfo info;
        info.name = prefix + (fillZero ? number.rightJustified(width, QLatin1Char('0')) : number);
        controller.AddPlayer(info);
        progress.Step(i);
    }
}
