#ifndef MODELCHECK_H
#define MODELCHECK_H

#include <QString>
#include <QStringList>

#include <functional>

#include "model/options.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"

class Controller;
class MatchNode;
class MyGraphicsView;
class PlayerNode;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QPushButton;
class QUndoStack;

// Checks everything the controller promises about its model after any
// operation:
//  - entries and `parent` links agree, a position plays in at most one match;
//  - the leaves under every match form one run of rows, `player1`'s run first;
//  - levels: leaves 0, a root match its tree's height, below it one less per step;
//  - a winner is null or one entry's record;
//  - players[i]->index == i; `players` and `entryOrder` hold the same records,
//    `playerNodes` has one leaf per record in entry order;
//  - `items`: one Player item per leaf, one Match and one Player item per match,
//    each in the controller's scene;
//  - `matches` is in playing order (MatchLessThan);
//  - every rank and the result table's rows agree with a recomputation from
//    the bracket.
//
// Usage: QVERIFY2(ModelCheck::Violation(controller).isEmpty(), qPrintable(...))
// or simply MODELCHECK(controller) inside a test function.
namespace ModelCheck {

// Empty when the model is sound, otherwise a description of the first fault.
QString Violation(const Controller &controller);

// Undoes every step of `history`, then redoes them all. After each the model
// must be sound and `picture()` must equal the document it had then:
// `documents` holds one per step, the one before the first step first. Empty
// when everything held, otherwise what went wrong first.
QString Retrace(const Controller &controller, QUndoStack &history, const QList<QByteArray> &documents,
                const std::function<QByteArray()> &picture);

// Every position: the leaves in entry order, then the matches' results.
QList<PlayerNode *> Positions(const Controller &controller);

// Joins two positions as dragging `source` onto `target` would; the join
// must be one the controller allows.
MatchNode *Join(Controller *controller, PlayerNode *target, PlayerNode *source);

// A complete bracket over neighbouring positions, built by joining them
// pairwise round by round; returns its matches by round, the final last.
QList<QList<MatchNode *>> FullBracket(Controller *controller, QList<PlayerNode *> positions);

// A controller without a main window, on real parts: options (which set
// theOptions), a scene with the "Add Player..." button in a proxy, a view of
// 640 x 480 (not shown) and both tables. Tear-down deletes the controller
// first, then the drawing. Options are the defaults: tests that need stored
// ones call options.Load(). The program's globals (theController, theOptions)
// point to the newest fixture, so keep only one alive at a time.
class Fixture
{
public:
    Fixture();
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    // Empties the document onto a fresh scene and view, as a new document does.
    void NewDocument();

    // Adds a player with the given name and returns its leaf.
    PlayerNode *Add(const QString &name);
    // Adds players "P1" to "Pn" and returns their leaves in entry order.
    QList<PlayerNode *> AddNumbered(int n);
    // Names of the players in display order (top row first).
    QStringList Rows() const;

    Options options;
    OrderTable orderTable{nullptr};
    ResultTable resultTable{nullptr};
    QGraphicsScene *scene;
    MyGraphicsView *view;
    QPushButton *button;
    QGraphicsProxyWidget *proxy;
    Controller *controller;

private:
    void MakeScene();
};

} // namespace ModelCheck

#define MODELCHECK(controller)                                                  \
    do {                                                                        \
        const QString modelViolation = ModelCheck::Violation(controller);      \
        QVERIFY2(modelViolation.isEmpty(), qPrintable(modelViolation));        \
    } while (false)

#endif // MODELCHECK_H
