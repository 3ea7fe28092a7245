/*
 * Builds a Controller over its own scene, view, add-player button and tables, and swaps in a fresh
 * scene and view for a new document.
 */
#include "controllerrig.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPushButton>

#include "controller.h"
#include "options.h"
#include "ordertable.h"
#include "resulttable.h"
#include "view.h"

ControllerRig::ControllerRig()
    : options(new Options), orderTable(new OrderTable(nullptr)), resultTable(new ResultTable(nullptr))
{
    options->Load();
    MakeScene();
    controller = new Controller(scene, view, addPlayerProxy, orderTable, resultTable, nullptr);
}

ControllerRig::~ControllerRig()
{
    // The controller goes first, while the scene, view and tables it was given still exist.
    delete controller;
    delete view;
    delete scene;
    delete resultTable;
    delete orderTable;
    delete options;
}

void ControllerRig::NewDocument()
{
    QGraphicsScene *oldScene = scene;
    MyGraphicsView *oldView = view;
    MakeScene();
    // The controller is pointed at the fresh scene and view before the old ones are deleted, so it
    // never holds deleted ones.
    controller->Reset(scene, view, addPlayerProxy);
    delete oldView;
    delete oldScene;
}

void ControllerRig::MakeScene()
{
    scene = new QGraphicsScene;
    view = new MyGraphicsView(scene, nullptr);
    addPlayerProxy = scene->addWidget(new QPushButton(QStringLiteral("Add Player...")));
}
