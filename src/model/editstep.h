#ifndef EDITSTEP_H
#define EDITSTEP_H

#include <QUndoCommand>

#include <functional>

#include "model/documentstate.h"

// One user action in the edit history: the way back and the way forward.
class EditStep : public QUndoCommand
{
public:
    // Brings the document along a recorded change.
    using Restore = std::function<void(const DocumentDelta &)>;

    // The action has just been done: the first redo, which the history runs
    // on taking the step, has nothing left to do.
    EditStep(Restore restore, const QString &text, DocumentDelta undo, DocumentDelta redo);

    void undo() override;
    void redo() override;

private:
    Restore restore;
    DocumentDelta back;
    DocumentDelta forward;
    bool done = true;
};

#endif // EDITSTEP_H
