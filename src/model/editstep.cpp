#include "model/editstep.h"

#include <utility>

#include "app/controller.h"

EditStep::EditStep(Controller &controller, const QString &text, DocumentDelta undo, DocumentDelta redo)
    : QUndoCommand(text), controller(controller), back(std::move(undo)), forward(std::move(redo))
{
}

void EditStep::undo()
{
    controller.Restore(back);
}

void EditStep::redo()
{
    if (!std::exchange(done, false))
        controller.Restore(forward);
}
