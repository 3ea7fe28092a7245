#include "controller.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "documentfile.h"
#include "editplayerdialog.h"
#include "item.h"
#include "mainwindow.h"
#include "options.h"
#include "ordertable.h"
#include "resulttable.h"
#include "textexport.h"
#include "view.h"

Controller *theController = nullptr;

std::optional<unsigned> Controller::randomSeed;

Controller::Controller(QGraphicsScene *scene, MyGraphicsView *view, QGraphicsProxyWidget *addPlayerProxy,
                       OrderTable *orderTable, ResultTable *resultTable, MainWindow *mainWindow)
    : scene(scene), view(view), addPlayerProxy(addPlayerProxy), orderTable(orderTable),
      resultTable(resultTable), mainWindow(mainWindow), showRoundNumber(false)
{
    theController = this;
}

Controller::~Controller()
{
    Reset(nullptr, nullptr, nullptr);
    if (theController == this)
        theController = nullptr;
}

void Controller::SetRandomSeed(std::optional<unsigned> seed)
{
    randomSeed = seed;
}

PlayerNode *Controller::AddPlayer(const PlayerInfo &info)
{
    auto *record = new PlayerInfo(info);
    record->index = players.size();
    record->redraw = false;
    players.append(record);
    entryOrder.append(record);

    auto *leaf = new PlayerNode;
    leaf->info = record;
    playerNodes.append(leaf);

    auto *item = new Player(leaf);
    const QRectF bounds = item->boundingRect();
    UpdateExtents(bounds.width(), bounds.height());
    scene->addItem(item);
    items.append(item);

    Refresh();
    // Keeps the button under the last player in sight while players are added.
    if (addPlayerProxy && view)
        view->ensureVisible(addPlayerProxy, 50, 50);
    UpdateResults();
    NotifyChanged();
    return leaf;
}

void Controller::EditPlayer(PlayerInfo *info)
{
    if (!info || !EditPlayerDialog::RunEditPlayer(mainWindow, *info))
        return;
    // The items still show the same record, so only the flag makes them
    // rebuild; the re-measure then lets every column follow a longer or
    // shorter name.
    info->redraw = true;
    Refresh();
    RecomputeExtents();
    Refresh();
    emit valueChanged(true);
    info->redraw = false;
}

bool Controller::CanMakeMatch(PlayerNode *target, PlayerNode *source) const
{
    if (!target || !source || target == source)
        return false;
    const int sourceFirst = source->FirstLeaf()->info->index;
    const int sourceLast = source->LastLeaf()->info->index;
    const int targetFirst = target->FirstLeaf()->info->index;
    const int targetLast = target->LastLeaf()->info->index;
    return sourceLast < targetFirst || targetLast < sourceFirst;
}

MatchNode *Controller::MakeMatch(PlayerNode *target, PlayerNode *source)
{
    MatchNode *match = nullptr;
    if (source->parent == target->parent) {
        if (source->parent) {
            // Dragging the second entry onto the first swaps them.
            match = source->parent;
            if (match->player1 == source)
                return nullptr;
            match->player1 = source;
            match->player2 = target;
        }
    } else {
        if (source->parent)
            DeleteNode(&source->parent->result);
        if (target->parent)
            DeleteNode(&target->parent->result);
    }
    const bool isNew = !match;

    ReorderPlayers(target, source);
    if (isNew) {
        match = new MatchNode(source, target);
        matches.append(match);
    }
    SortMatches();
    UpdateResults();

    Match *matchItem = nullptr;
    if (isNew) {
        matchItem = new Match(match);
        items.append(matchItem);
        auto *resultItem = new Player(&match->result);
        items.append(resultItem);
        const QRectF bounds = resultItem->boundingRect();
        UpdateExtents(bounds.width(), bounds.height());
        UpdateItemPositions();
        scene->addItem(matchItem);
        scene->addItem(resultItem);
    }

    rebuildAll = true;
    Refresh();
    if (matchItem && view)
        view->ensureVisible(matchItem, 50, 50);
    NotifyChanged();
    return match;
}

bool Controller::ReorderPlayers(PlayerNode *target, PlayerNode *source)
{
    const int sf = players.indexOf(source->FirstLeaf()->info);
    const int sl = players.indexOf(source->LastLeaf()->info);
    const int tf = players.indexOf(target->FirstLeaf()->info);
    const int tl = players.indexOf(target->LastLeaf()->info);
    Q_ASSERT(sf >= 0 && sl >= 0 && tf >= 0 && tl >= 0);

    if (sl < tf) {
        // The rows between the runs move above the source, which slides down.
        for (int i = 0; i < tf - sl - 1; ++i)
            players.insert(sf, players.takeAt(tf - 1));
    } else {
        // The source run moves, in order, to just before the target run.
        for (int i = 0; i < sl - sf + 1; ++i)
            players.insert(tf, players.takeAt(sl));
    }
    RenumberPlayers();
    return true;
}

void Controller::SetWinner(MatchNode *match, int choice)
{
    match->SetWinner(choice);
    Refresh();
    if (showRoundNumber) {
        // A winner's name next to the match number may widen the columns.
        for (Item *item : std::as_const(items)) {
            const QRectF extent = item->ExtentRect(showRoundNumber);
            if (extent.width() != 0 || extent.height() != 0)
                UpdateExtents(extent.width(), extent.height());
        }
        Refresh();
    }
    UpdateResults();
    NotifyChanged();
}

void Controller::DeleteNode(PlayerNode *node)
{
    // The node, its own match, and every match and result node up to the root.
    QSet<const Node *> doomed;
    QList<MatchNode *> doomedMatches;
    if (node->match) {
        doomedMatches.append(node->match);
        doomed.insert(node->match);
    }
    doomed.insert(node);
    for (PlayerNode *position = node; position->parent; position = &position->parent->result) {
        doomedMatches.append(position->parent);
        doomed.insert(position->parent);
        doomed.insert(&position->parent->result);
    }

    PlayerInfo *record = nullptr;
    if (!node->match) {
        record = node->info;
        players.removeAt(record->index);
        entryOrder.removeOne(record);
        RenumberPlayers();
    }

    for (int i = items.size() - 1; i >= 0; --i) {
        Item *item = items.at(i);
        if (!doomed.contains(item->GetNode()))
            continue;
        if (item->scene())
            item->scene()->removeItem(item);
        items.removeAt(i);
        delete item;
    }
    // Highest first: each destructor relevels its surviving entry, which must
    // still be alive.
    for (auto it = doomedMatches.crbegin(); it != doomedMatches.crend(); ++it) {
        matches.removeOne(*it);
        delete *it;
    }
    if (record) {
        playerNodes.removeOne(node);
        delete node;
        delete record;
    }

    SortMatches();
    UpdateResults();
    if (showRoundNumber)
        rebuildAll = true;
    Refresh();
    NotifyChanged();
}

void Controller::ArrangeBrackets(bool random)
{
    while (!matches.isEmpty())
        DeleteNode(&matches.first()->result);
    players = entryOrder;
    RenumberPlayers();

    QList<PlayerNode *> pending = playerNodes;
    QList<PlayerNode *> winners;
    srand(randomSeed ? *randomSeed : static_cast<unsigned>(time(nullptr)));

    while (pending.size() >= 2) {
        // One round: b matches; the first c - n positions have a bye.
        const int n = pending.size();
        int c = 1;
        while (c < n)
            c *= 2;
        const int h = c / 2;
        const int b = n - h;
        bool firstIsPartner = b == h;

        for (int j = 0; j < b; ++j) {
            PlayerNode *last = pending.takeLast();
            const int g = random ? rand() % pending.size() : pending.size() - 2 * (b - j) + 1;
            PlayerNode *partner = pending.takeAt(g);
            if (random && rand() % 2 == 1)
                firstIsPartner = !firstIsPartner;
            // All pending positions are roots of separate trees, so any two may be joined.
            Q_ASSERT(CanMakeMatch(last, partner));
            MatchNode *match = firstIsPartner ? MakeMatch(last, partner) : MakeMatch(partner, last);
            if (match) {
                winners.append(&match->result);
                firstIsPartner = !firstIsPartner;
            }
        }
        pending += winners;
        winners.clear();
    }

    CentreView();
    Refresh();
    NotifyChanged();
}

void Controller::ClearBrackets()
{
    while (!matches.isEmpty())
        DeleteNode(&matches.first()->result);
    players = entryOrder;
    UpdateResults();
    RenumberPlayers();
    CentreView();
    Refresh();
    NotifyChanged();
}

void Controller::Reset(QGraphicsScene *newScene, MyGraphicsView *newView, QGraphicsProxyWidget *newProxy)
{
    while (!matches.isEmpty())
        DeleteNode(&matches.first()->result);
    // The remaining items belong to the old scene, which the caller destroys.
    items.clear();
    qDeleteAll(players);
    players.clear();
    entryOrder.clear();
    qDeleteAll(playerNodes);
    playerNodes.clear();

    scene = newScene;
    view = newView;
    addPlayerProxy = newProxy;
    UpdateExtents(-1, -1);
    if (view) {
        Relayout();
        emit valueChanged(false);
    }
}

void Controller::Refresh()
{
    for (Item *item : std::as_const(items)) {
        item->UpdatePosition();
        item->UpdateContent();
    }
    Relayout();
    if (scene)
        scene->update();
    if (mainWindow)
        mainWindow->repaint();
    rebuildAll = false;
}

void Controller::UpdateItemPositions()
{
    for (Item *item : std::as_const(items))
        item->UpdatePosition();
    if (scene)
        scene->update();
}

Item *Controller::ItemAt(const QPointF &scenePos) const
{
    for (Item *item : items) {
        if (!item->IsMatch() && item->boundingRect().translated(item->pos()).contains(scenePos))
            return item;
    }
    return nullptr;
}

void Controller::SetShowRoundNumber(bool show)
{
    if (show == showRoundNumber)
        return;
    showRoundNumber = show;
    SortMatches();
    rebuildAll = true;
    Refresh();
    RecomputeExtents();
    Refresh();
}

void Controller::SortMatches()
{
    std::sort(matches.begin(), matches.end(), MatchLessThan);
    orderTable->matchList = &matches;
    orderTable->Recompute();
    orderTable->update();
}

void Controller::RecomputeExtents()
{
    UpdateExtents(-1, -1);
    for (Item *item : std::as_const(items)) {
        const QRectF extent = item->ExtentRect(showRoundNumber);
        if (extent.width() != 0 || extent.height() != 0)
            UpdateExtents(extent.width(), extent.height());
    }
}

QRectF Controller::BracketRect() const
{
    const int n = players.size();
    int cols = 0;
    while ((1LL << cols) < n)
        ++cols;
    for (const MatchNode *match : matches)
        cols = std::max(cols, match->result.level);

    const double xSpace = theOptions->xSpace;
    const double ySpace = theOptions->ySpace;
    const double width = (Layout::W + xSpace) * cols + Layout::W + 30;
    double height = Layout::H * n + 30;
    if (n > 0)
        height += ySpace * (n - 1);
    return {-15, -15 - Layout::H / 2, width, height};
}

void Controller::Relayout()
{
    if (!scene)
        return;
    const QSize viewport = view ? view->maximumViewportSize() : QSize();
    QRectF rect = BracketRect();
    // The button goes by the bracket's height, not its bottom edge.
    if (addPlayerProxy) {
        addPlayerProxy->setPos(0, rect.height() + 5);
        rect.setHeight(rect.height() + addPlayerProxy->size().height() + 5 + 50);
    }
    if (viewport.width() > rect.width())
        rect.setWidth(viewport.width());
    if (viewport.height() > rect.height())
        rect.setHeight(viewport.height());
    scene->setSceneRect(rect);
}

void Controller::RenumberPlayers()
{
    for (int i = 0; i < players.size(); ++i)
        players[i]->index = i;
}

void Controller::UpdateResults()
{
    resultTable->UpdateResults(matches, players);
}

void Controller::NotifyChanged()
{
    emit valueChanged(true);
}

void Controller::CentreView()
{
    if (view)
        view->centerOn(0, 0);
}

bool Controller::SaveDocument(const QString &fileName) { return DocumentFile::Save(*this, fileName); }
bool Controller::LoadDocument(const QString &fileName) { return DocumentFile::Load(*this, fileName); }
bool Controller::ExportBracketsText(const QString &fileName) { return TextExport::Brackets(*this, fileName); }
bool Controller::ExportOrderText(const QString &fileName) { return TextExport::Order(*this, fileName); }
bool Controller::ExportResultText(const QString &fileName) { return TextExport::Result(*this, fileName); }
