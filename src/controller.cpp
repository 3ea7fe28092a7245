#include "controller.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QProgressDialog>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <utility>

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

namespace {

// Room left in the scene below the "Add Player..." button.
constexpr double ButtonMargin = 5;

} // namespace

std::optional<unsigned> Controller::randomSeed;
bool Controller::batching = true;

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
    Place(item);
    items.append(item);
    itemOf.insert(leaf, item);

    Refresh();
    // Keeps the button under the last player in sight while players are added.
    if (addPlayerProxy)
        ScrollTo(addPlayerProxy);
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
            match->SwapEntries();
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
        // Joining two trees of unequal height stretches the shorter one,
        // which moves its matches to other columns.
        const int level = 1 + std::max(source->level, target->level);
        if ((source->match && source->level != level - 1) || (target->match && target->level != level - 1))
            matchesInOrder = false;
        match = new MatchNode(source, target);
        if (matchesInOrder)
            matches.insert(std::lower_bound(matches.begin(), matches.end(), match, MatchLessThan), match);
        else
            matches.append(match);
    }
    numbersValid = false;
    SortMatches();
    UpdateResults();

    Match *matchItem = nullptr;
    if (isNew) {
        matchItem = new Match(match);
        items.append(matchItem);
        itemOf.insert(match, matchItem);
        auto *resultItem = new Player(&match->result);
        items.append(resultItem);
        itemOf.insert(&match->result, resultItem);
        const QRectF bounds = resultItem->boundingRect();
        UpdateExtents(bounds.width(), bounds.height());
        UpdateItemPositions();
        Place(matchItem);
        Place(resultItem);
    }

    rebuildAll = true;
    Refresh();
    if (matchItem)
        ScrollTo(matchItem);
    NotifyChanged();
    return match;
}

bool Controller::ReorderPlayers(PlayerNode *target, PlayerNode *source)
{
    // Every record's index is its row, so the runs are found without a search.
    const int sf = source->FirstLeaf()->info->index;
    const int sl = source->LastLeaf()->info->index;
    const int tf = target->FirstLeaf()->info->index;
    const int tl = target->LastLeaf()->info->index;
    Q_ASSERT(sf >= 0 && sl < players.size() && tf >= 0 && tl < players.size());
    Q_ASSERT(players[sf] == source->FirstLeaf()->info && players[tf] == target->FirstLeaf()->info);

    // One rotation does what moving the records one at a time would do, and
    // only the rows between the two runs change their numbers.
    if (sl < tf) {
        // The rows between the runs move above the source, which slides down;
        // a source run right above the target's stays where it is.
        if (sl + 1 < tf) {
            std::rotate(players.begin() + sf, players.begin() + sl + 1, players.begin() + tf);
            RenumberPlayers(sf, tf);
        }
    } else {
        // The source run moves, in order, to just before the target run.
        std::rotate(players.begin() + tf, players.begin() + sf, players.begin() + sl + 1);
        RenumberPlayers(tf, sl + 1);
    }
    return true;
}

void Controller::SetWinner(MatchNode *match, int choice)
{
    match->SetWinner(choice);
    Refresh();
    MeasureWinnerLabels();
    UpdateResults();
    NotifyChanged();
}

void Controller::MeasureWinnerLabels()
{
    if (!showRoundNumber)
        return;
    // A winner's name next to the match number may widen the columns.
    for (Item *item : std::as_const(items)) {
        const QRectF extent = item->ExtentRect(showRoundNumber);
        if (extent.width() != 0 || extent.height() != 0)
            UpdateExtents(extent.width(), extent.height());
    }
    Refresh();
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

    for (const Node *doomedNode : std::as_const(doomed)) {
        if (Item *item = itemOf.take(doomedNode)) {
            items.removeOne(item);
            DestroyItem(item);
        }
    }
    // Highest first: each destructor relevels its surviving entry, which must
    // still be alive.
    for (auto it = doomedMatches.crbegin(); it != doomedMatches.crend(); ++it) {
        matches.removeOne(*it);
        delete *it;
    }
    matchesInOrder = false;
    if (record) {
        playerNodes.removeOne(node);
        delete node;
        delete record;
    }
    MatchesRemoved();
}

void Controller::ArrangeBrackets(bool random)
{
    Batch batch(*this);
    RemoveAllMatches();

    // The draw first: who meets whom depends only on the round sizes and
    // the random numbers, not on the rows. Entries 0..n-1 are the players;
    // the k-th pairing makes entry n + k, its winner.
    struct Pairing
    {
        int target;
        int source;
    };
    const int n = playerNodes.size();
    QList<Pairing> draw;
    draw.reserve(qMax(0, n - 1));
    QList<int> pending(n);
    std::iota(pending.begin(), pending.end(), 0);
    QList<int> winners;
    srand(randomSeed ? *randomSeed : static_cast<unsigned>(time(nullptr)));

    while (pending.size() >= 2) {
        // One round: b matches; the first c - n positions have a bye.
        const int size = pending.size();
        int c = 1;
        while (c < size)
            c *= 2;
        const int h = c / 2;
        const int b = size - h;
        bool firstIsPartner = b == h;

        for (int j = 0; j < b; ++j) {
            const int last = pending.takeLast();
            const int g = random ? rand() % pending.size() : pending.size() - 2 * (b - j) + 1;
            const int partner = pending.takeAt(g);
            if (random && rand() % 2 == 1)
                firstIsPartner = !firstIsPartner;
            draw.append(firstIsPartner ? Pairing{last, partner} : Pairing{partner, last});
            winners.append(n + int(draw.size()) - 1);
            firstIsPartner = !firstIsPartner;
        }
        pending += winners;
        winners.clear();
    }

    // Making a match moves the source's rows to just above the target's, so
    // the rows end up in the bracket's own order: each match's source rows,
    // then its target rows. Putting them there first spares every match a
    // move across the whole list.
    players.clear();
    if (draw.isEmpty()) {
        players = entryOrder;
    } else {
        QList<int> open{n + int(draw.size()) - 1};
        while (!open.isEmpty()) {
            const int entry = open.takeLast();
            if (entry < n) {
                players.append(playerNodes.at(entry)->info);
            } else {
                open.append(draw.at(entry - n).target);
                open.append(draw.at(entry - n).source);
            }
        }
    }
    RenumberPlayers();

    // With the rows in place, the matches only add positions above them.
    const PositionMemo memo;
    QList<PlayerNode *> entries = playerNodes;
    entries.reserve(n + draw.size());
    for (const Pairing &pairing : std::as_const(draw)) {
        PlayerNode *target = entries.at(pairing.target);
        PlayerNode *source = entries.at(pairing.source);
        // All pending positions are roots of separate trees, so any two may be joined.
        Q_ASSERT(CanMakeMatch(target, source));
        entries.append(&MakeMatch(target, source)->result);
    }

    CentreView();
    Refresh();
    NotifyChanged();
}

void Controller::ClearBrackets()
{
    Batch batch(*this);
    RemoveAllMatches();
    players = entryOrder;
    UpdateResults();
    RenumberPlayers();
    CentreView();
    Refresh();
    NotifyChanged();
}

void Controller::Reset(QGraphicsScene *newScene, MyGraphicsView *newView, QGraphicsProxyWidget *newProxy)
{
    {
        Batch batch(*this);
        RemoveAllMatches();
    }
    // The remaining items belong to the old scene, which the caller destroys.
    items.clear();
    itemOf.clear();
    qDeleteAll(players);
    players.clear();
    entryOrder.clear();
    qDeleteAll(playerNodes);
    playerNodes.clear();
    // The result table must not keep rows of the records just destroyed.
    UpdateResults();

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
    if (batchDepth > 0) {
        pendingRefresh = true;
        return;
    }
    const PositionMemo memo;
    for (Item *item : std::as_const(items)) {
        item->UpdatePosition();
        item->UpdateContent();
    }
    Relayout();
    if (scene)
        scene->update();
    // Painted by the event loop, after the view has scrolled to the change:
    // a frame painted here, before the scroll, would be shifted by it while
    // the scene still counts the changed items as drawn, leaving old labels
    // and half lines on screen.
    if (mainWindow)
        mainWindow->update();
    rebuildAll = false;
}

void Controller::UpdateItemPositions()
{
    // A batch ends with a refresh, which places every item anyway.
    if (batchDepth > 0)
        return;
    const PositionMemo memo;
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
    if (batchDepth > 0) {
        pendingSort = true;
        return;
    }
    std::sort(matches.begin(), matches.end(), MatchLessThan);
    matchesInOrder = true;
    numberOf.clear();
    numberOf.reserve(matches.size());
    for (int i = 0; i < matches.size(); ++i)
        numberOf.insert(matches.at(i), i + 1);
    numbersValid = true;
    orderTable->matchList = &matches;
    orderTable->Recompute();
    orderTable->update();
}

int Controller::MatchNumber(const MatchNode *match)
{
    if (!match)
        return 0;
    if (numbersValid)
        return numberOf.value(match, 0);
    // Inside a batch the number is what sorting would give: the match's
    // place in the list, which new matches join in order and which is sorted
    // again only after a change that may have moved the matches already
    // there.
    if (!matchesInOrder) {
        std::sort(matches.begin(), matches.end(), MatchLessThan);
        matchesInOrder = true;
    }
    const auto it = std::lower_bound(matches.cbegin(), matches.cend(), match, MatchLessThan);
    return it != matches.cend() && *it == match ? int(it - matches.cbegin()) + 1 : 0;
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
        const double buttonTop = rect.height() + 5;
        const double buttonHeight = addPlayerProxy->size().height();
        addPlayerProxy->setPos(0, buttonTop);
        rect.setHeight(rect.height() + buttonHeight + 5 + 50);
        // The rectangle starts half a row above the origin, so rows taller
        // than the margin below the button would push the button out of it.
        rect.setBottom(std::max(rect.bottom(), buttonTop + buttonHeight + ButtonMargin));
    }
    if (viewport.width() > rect.width())
        rect.setWidth(viewport.width());
    if (viewport.height() > rect.height())
        rect.setHeight(viewport.height());
    scene->setSceneRect(rect);
}

void Controller::RenumberPlayers(int from, int to)
{
    if (to < 0)
        to = players.size();
    bool moved = false;
    for (int i = from; i < to; ++i) {
        if (players[i]->index != i) {
            players[i]->index = i;
            moved = true;
        }
    }
    if (moved) {
        PositionMemo::Forget();
        matchesInOrder = false;
    }
}

void Controller::UpdateResults()
{
    if (batchDepth > 0)
        pendingResults = true;
    else
        resultTable->UpdateResults(matches, players);
}

void Controller::NotifyChanged()
{
    if (batchDepth > 0)
        pendingNotify = true;
    else
        emit valueChanged(true);
}

void Controller::CentreView()
{
    if (batchDepth > 0) {
        pendingScroll = Scroll::Centre;
        scrollTarget = nullptr;
    } else if (view) {
        view->centerOn(0, 0);
    }
}

void Controller::ScrollTo(QGraphicsItem *item)
{
    if (batchDepth > 0) {
        pendingScroll = Scroll::ToItem;
        scrollTarget = item;
    } else if (view) {
        view->ensureVisible(item, 50, 50);
    }
}

void Controller::DestroyItem(Item *item)
{
    if (scrollTarget == item) {
        pendingScroll = Scroll::None;
        scrollTarget = nullptr;
    }
    // Deleting is enough for the scene: it then drops the item from its
    // index all at once later, where removeItem() would search the index
    // cell by cell now.
    if (!item->scene())
        unplacedItems.removeOne(item);
    delete item;
}

void Controller::Place(Item *item)
{
    if (batchDepth > 0)
        unplacedItems.append(item);
    else
        scene->addItem(item);
}

void Controller::RemoveAllMatches()
{
    if (batchDepth == 0) {
        while (!matches.isEmpty())
            DeleteNode(&matches.first()->result);
        return;
    }
    if (matches.isEmpty())
        return;
    QSet<Item *> doomed;
    for (MatchNode *match : std::as_const(matches)) {
        for (const Node *node : {static_cast<const Node *>(match), static_cast<const Node *>(&match->result)}) {
            if (Item *item = itemOf.take(node))
                doomed.insert(item);
        }
    }
    // Newest first: the scene then drops each from the end of its list of
    // items instead of searching the list.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (doomed.contains(*it))
            DestroyItem(*it);
    }
    items.removeIf([&doomed](Item *item) { return doomed.contains(item); });
    // Highest level first, so that every match still finds its entries alive.
    QList<MatchNode *> byLevel = matches;
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const MatchNode *a, const MatchNode *b) {
        return a->result.level > b->result.level;
    });
    matches.clear();
    matchesInOrder = true;
    qDeleteAll(byLevel);
    MatchesRemoved();
}

void Controller::MatchesRemoved()
{
    numbersValid = false;
    SortMatches();
    UpdateResults();
    if (showRoundNumber)
        rebuildAll = true;
    Refresh();
    NotifyChanged();
}

void Controller::SetBatching(bool enabled)
{
    batching = enabled;
}

void Controller::BeginBatch()
{
    if (!batching)
        return;
    if (batchDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Controller::EndBatch()
{
    if (!batching || --batchDepth > 0)
        return;
    const bool sort = std::exchange(pendingSort, false);
    const bool results = std::exchange(pendingResults, false);
    const bool refresh = std::exchange(pendingRefresh, false);
    const bool notify = std::exchange(pendingNotify, false);
    const Scroll scroll = std::exchange(pendingScroll, Scroll::None);
    QGraphicsItem *target = std::exchange(scrollTarget, nullptr);
    if (sort)
        SortMatches();
    if (results)
        UpdateResults();
    const QList<Item *> arriving = std::exchange(unplacedItems, {});
    {
        const PositionMemo memo;
        for (Item *item : arriving) {
            item->UpdatePosition();
            item->UpdateContent();
            scene->addItem(item);
        }
    }
    if (refresh)
        Refresh();
    if (scroll == Scroll::Centre)
        CentreView();
    else if (scroll == Scroll::ToItem)
        ScrollTo(target);
    QApplication::restoreOverrideCursor();
    if (notify)
        NotifyChanged();
}

BulkProgress::BulkProgress(const Controller &controller, qint64 total)
    : parent(controller.mainWindow), total(total)
{
    clock.start();
}

BulkProgress::~BulkProgress()
{
    delete dialog;
}

void BulkProgress::Step(qint64 done)
{
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 100;
    if (percent == shownPercent)
        return;
    shownPercent = percent;
    // Short operations never build the dialog at all.
    if (!dialog) {
        if (clock.elapsed() < 250 || percent >= 75)
            return;
        dialog = new QProgressDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Lumora"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setCancelButton(nullptr);
        dialog->setRange(0, 100);
        dialog->setMinimumDuration(int(qMax<qint64>(0, 1000 - clock.elapsed())));
        dialog->setValue(0);
    }
    dialog->setValue(percent);
}

bool Controller::SaveDocument(const QString &fileName)
{
    lastFileError.clear();
    return DocumentFile::Save(*this, fileName, &lastFileError);
}

bool Controller::LoadDocument(const QString &fileName)
{
    lastFileError.clear();
    return DocumentFile::Load(*this, fileName, &lastFileError);
}

bool Controller::ExportBracketsText(const QString &fileName) { return TextExport::Brackets(*this, fileName); }
bool Controller::ExportOrderText(const QString &fileName) { return TextExport::Order(*this, fileName); }
bool Controller::ExportResultText(const QString &fileName) { return TextExport::Result(*this, fileName); }
