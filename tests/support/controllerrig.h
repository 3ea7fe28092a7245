#ifndef CONTROLLERRIG_H
#define CONTROLLERRIG_H

class Controller;
class MyGraphicsView;
class Options;
class OrderTable;
class QGraphicsProxyWidget;
class QGraphicsScene;
class ResultTable;

// A real controller with its own scene, bracket view, "Add Player..." button
// and both tables, but without a main window: enough for the model, the
// document file and the flows that fill a document.
class ControllerRig
{
public:
    ControllerRig();
    ~ControllerRig();

    ControllerRig(const ControllerRig &) = delete;
    ControllerRig &operator=(const ControllerRig &) = delete;

    // Empties the document onto a fresh scene and view, as a new document does.
    void NewDocument();

    Options *options;
    OrderTable *orderTable;
    ResultTable *resultTable;
    QGraphicsScene *scene = nullptr;
    MyGraphicsView *view = nullptr;
    QGraphicsProxyWidget *addPlayerProxy = nullptr;
    Controller *controller;

private:
    void MakeScene();
};

#endif // CONTROLLERRIG_H
