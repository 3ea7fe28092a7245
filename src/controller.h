#ifndef CONTROLLER_H
#define CONTROLLER_H

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <optional>

#include "node.h"

class QGraphicsScene;
class QGraphicsProxyWidget;
class MyGraphicsView;
class OrderTable;
class ResultTable;
class MainWindow;
class Item;

// The document model and the only place where the bracket changes.
class Controller : public QObject
{
    Q_OBJECT
public:
    Controller(QGraphicsScene *scene, MyGraphicsView *view, QGraphicsProxyWidget *addPlayerProxy,
               OrderTable *orderTable, ResultTable *resultTable, MainWindow *mainWindow);
    ~Controller() override;

    PlayerNode *AddPlayer(const PlayerInfo &info);
    void EditPlayer(PlayerInfo *info);
    bool CanMakeMatch(PlayerNode *target, PlayerNode *source) const;
    MatchNode *MakeMatch(PlayerNode *target, PlayerNode *source);
    bool ReorderPlayers(PlayerNode *target, PlayerNode *source);
    void SetWinner(MatchNode *match, int choice);
    void DeleteNode(PlayerNode *node);
    void ArrangeBrackets(bool random);
    void ClearBrackets();
    void Reset(QGraphicsScene *newScene, MyGraphicsView *newView, QGraphicsProxyWidget *newProxy);
    void Refresh();
    void UpdateItemPositions();
    Item *ItemAt(const QPointF &scenePos) const;
    void SetShowRoundNumber(bool show);

    // Match ordering (order table) and layout (bracket grid).
    void SortMatches();
    void RecomputeExtents();
    QRectF BracketRect() const;
    void Relayout();

    bool SaveDocument(const QString &fileName);
    bool LoadDocument(const QString &fileName);
    bool ExportBracketsText(const QString &fileName);
    bool ExportOrderText(const QString &fileName);
    bool ExportResultText(const QString &fileName);

    // ArrangeBrackets seeds the C library generator from the clock; a seed set
    // here is used instead (tests reproduce a random draw with it). An empty
    // value returns to the clock.
    static void SetRandomSeed(std::optional<unsigned> seed);

    QGraphicsScene *scene;
    MyGraphicsView *view;
    QGraphicsProxyWidget *addPlayerProxy;
    OrderTable *orderTable;
    ResultTable *resultTable;
    MainWindow *mainWindow;
    QVector<PlayerInfo *> players;
    QVector<PlayerInfo *> entryOrder;
    QList<PlayerNode *> playerNodes;
    QList<MatchNode *> matches;
    QList<Item *> items;
    bool showRoundNumber;

signals:
    void valueChanged(bool nstatus);

private:
    // Steps of the change cycle that every editing operation ends with.
    void RenumberPlayers();
    void UpdateResults();
    void NotifyChanged();
    void CentreView();

    static std::optional<unsigned> randomSeed;
};

extern Controller *theController;

#endif // CONTROLLER_H
