/*
 * Undo and redo pass the stored delta, back or forward, to restore.
 */
#include "model/editstep.h"

#include <utility>

EditStep::EditStep(Restore restore, const QString &text, DocumentDelta undo, DocumentDelta redo)
    : QUndoCommand(text), restore(std::move(restore)), back(std::move(undo)), forward(std::move(redo))
{
}

void EditStep::undo()
{
    restore(back);
}

void EditStep::redo()
{
    // Only the first redo, with done still set, skips restoring.
    if (!std::exchange(done, false))
        restore(forward);
}
