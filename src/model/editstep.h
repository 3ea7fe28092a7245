#ifndef EDITSTEP_H
#define EDITSTEP_H

#include <QUndoCommand>

#include "model/documentstate.h"

class Controller;

// One user action in the edit history: the way back and the way forward.
class EditStep : public QUndoCommand
{
public:
    // The action has just been done: the first redo, which the history runs
    // on taking the step, has nothing left to do.
    EditStep(Controller &controller, const QString &text, DocumentDelta undo, DocumentDelta redo);

    void undo() override;
    void redo() override;

private:
    Controller &controller;
    DocumentDelta back;
    DocumentDelta forward;
    bool done = true;
};

#endif // EDITSTEP_H
