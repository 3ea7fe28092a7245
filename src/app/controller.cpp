#include "app/controller.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QSet>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "app/editplayerdialog.h"
#include "app/mainwindow.h"
#include "app/scoredialog.h"
#include "files/documentfile.h"
#include "model/bracketdraw.h"
#include "model/editstep.h"
#include "model/options.h"
#include "output/textexport.h"
#include "scene/band.h"
#include "scene/item.h"
#include "scene/view.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"

Controller *theController = nullptr;

namespace {

// Room left in the scene below the "Add Player..." button.
constexpr double ButtonMargin = 5;

// Rows of a band: a repaint looks at every band and at each item of the
// bands in sight, and a shift of the rows moves an item to the next band
// once in this many rows.
constexpr int RowsPerBand = 64;

// The least room, in scene units, that the scene keeps beyond the area
// shown on either side it may grow.
constexpr double MinimumSpare = 100;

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
    const Edit edit(*this, QT_TR_NOOP("Add Player"));
    auto *record = new PlayerInfo(info);
    record->serial = nextSerial++;
    PlayerNode *leaf = InsertPlayer(record, int(entryOrder.size()));

    Refresh();
    // Keeps the button under the last player in sight while players are added.
    if (addPlayerProxy)
        ScrollTo(addPlayerProxy);
    UpdateResults();
    NotifyChanged();
    return leaf;
}

PlayerNode *Controller::InsertPlayer(PlayerInfo *record, int entryPosition)
{
    record->index = int(players.size());
    record->redraw = false;
    players.append(record);
    entryOrder.insert(entryPosition, record);

    auto *leaf = new PlayerNode;
    leaf->info = record;
    playerNodes.insert(entryPosition, leaf);
    RecordsChanged();
    RowsChanged();

    auto *item = new Player(leaf);
    const QRectF bounds = item->boundingRect();
    UpdateExtents(bounds.width(), bounds.height());
    Place(item);
    items.append(item);
    itemOf.insert(leaf, item);
    return leaf;
}

void Controller::EditPlayer(PlayerInfo *info)
{
    const Edit edit(*this, QT_TR_NOOP("Edit Player"));
    if (!info || !EditPlayerDialog::RunEditPlayer(mainWindow, *info))
        return;
    // The items still show the same record, so only the flag makes them
    // rebuild; the re-measure then lets every column follow a longer or
    // shorter name.
    RecordsChanged();
    info->redraw = true;
    for (Item *item : std::as_const(items)) {
        if (!item->IsMatch() && static_cast<const PlayerNode *>(item->GetNode())->info == info)
            item->UpdateContent();
    }
    info->redraw = false;
    RecomputeExtents();
    Refresh();
    NotifyChanged();
}

bool Controller::CanMakeMatch(PlayerNode *target, PlayerNode *source) const
{
    if (!target || !source || target == source || target->derived || source->derived)
        return false;
    const int sourceFirst = source->FirstLeaf()->info->index;
    const int sourceLast = source->LastLeaf()->info->index;
    const int targetFirst = target->FirstLeaf()->info->index;
    const int targetLast = target->LastLeaf()->info->index;
    return sourceLast < targetFirst || targetLast < sourceFirst;
}

MatchNode *Controller::MakeMatch(PlayerNode *target, PlayerNode *source)
{
    const Edit edit(*this, source->parent && source->parent == target->parent ? QT_TR_NOOP("Swap Players")
                                                                              : QT_TR_NOOP("Make Match"));
    MatchNode *match = nullptr;
    if (source->parent == target->parent) {
        if (source->parent) {
            // Dragging the second entry onto the first swaps them.
            match = source->parent;
            if (match->player1 == source)
                return nullptr;
            match->SwapEntries();
            StructureChanged();
        }
    } else {
        if (source->parent)
            RemoveNode(&source->parent->result);
        if (target->parent)
            RemoveNode(&target->parent->result);
    }
    const bool isNew = !match;

    ReorderPlayers(target, source);
    if (isNew) {
        match = JoinRoots(target, source);
    } else {
        numbersValid = false;
        SortMatches();
        UpdateResults();
    }

    // A new match moves whole trees, whose drawings stay as they were, and
    // shifts the matches' running numbers, which show only with the round.
    // A swap moves rows inside the match and its ancestors' drawings.
    if (showRoundNumber || !isNew)
        rebuildAll = true;
    Refresh();
    if (isNew)
        ScrollTo(ItemOf(match));
    NotifyChanged();
    return match;
}

MatchNode *Controller::JoinRoots(PlayerNode *target, PlayerNode *source)
{
    Q_ASSERT(!source->parent && !target->parent);
    Q_ASSERT(source->LastLeaf()->info->index + 1 == target->FirstLeaf()->info->index);
    // Joining two trees of unequal height stretches the shorter one, which
    // moves its matches to other columns.
    const int level = 1 + std::max(source->level, target->level);
    const bool stretches =
        (source->match && source->level != level - 1) || (target->match && target->level != level - 1);
    auto *match = new MatchNode(source, target);
    StructureChanged();
    if (matchesInOrder && !stretches) {
        matches.insert(std::lower_bound(matches.begin(), matches.end(), match, MatchLessThan), match);
    } else {
        // Rows or columns of listed matches moved. The list is put in order
        // at once, so that inside a batch too the new result's label finds
        // its number by a search.
        matches.append(match);
        std::sort(matches.begin(), matches.end(), MatchLessThan);
        matchesInOrder = true;
    }
    numbersValid = false;
    SortMatches();
    UpdateResults();
    AddMatchItems(match);
    return match;
}

void Controller::AddMatchItems(MatchNode *match)
{
    auto *matchItem = new Match(match);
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

bool Controller::ReorderPlayers(PlayerNode *target, PlayerNode *source)
{
    const Edit edit(*this, QT_TR_NOOP("Move Players"));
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

bool Controller::CanSetResult(const MatchNode *match) const
{
    return match && !derived.NotNeeded(match);
}

void Controller::SetWinner(MatchNode *match, int choice)
{
    if (!CanSetResult(match))
        return;
    const Edit edit(*this, QT_TR_NOOP("Set Winner"));
    const PlayerInfo *formerWinner = match->result.info;
    match->SetWinner(choice);
    if (match->DropScoresOfFormerWinner(formerWinner))
        ScoresChanged();
    Refresh();
    MeasureWinnerLabels();
    UpdateResults();
    NotifyChanged();
}

void Controller::SetScore(MatchNode *match, int first, int second)
{
    Q_ASSERT(first >= 0 && second >= 0);
    if (!CanSetResult(match))
        return;
    const Edit edit(*this, QT_TR_NOOP("Set Score"));
    const PlayerInfo *formerWinner = match->result.info;
    match->score = MatchScore{first, second};
    if (first != second && match->player1->info && match->player2->info)
        match->SetWinner(first > second ? 0 : 1);
    match->DropScoresOfFormerWinner(formerWinner);
    ScoresChanged();
    Refresh();
    MeasureWinnerLabels();
    UpdateResults();
    NotifyChanged();
}

void Controller::ClearScore(MatchNode *match)
{
    const Edit edit(*this, QT_TR_NOOP("Clear Score"));
    if (!match->score)
        return;
    match->score.reset();
    ScoresChanged();
    Refresh();
    NotifyChanged();
}

bool Controller::HasScores() const
{
    return AnyScored(matches) || AnyScored(derived.Matches());
}

void Controller::ScoresChanged()
{
    orderTable->RecomputeScores();
    orderTable->update();
}

void Controller::MeasureWinnerLabels()
{
    // The labels are measured as drawn, so inside a batch only after its
    // refresh.
    if (!showRoundNumber || Deferred(Step::MeasureLabels))
        return;
    // A winner's name next to the match number may widen the columns.
    const QSizeF extents(Layout::W, Layout::H);
    for (Item *item : std::as_const(items)) {
        const QRectF extent = item->ExtentRect(showRoundNumber);
        if (extent.width() != 0 || extent.height() != 0)
            UpdateExtents(extent.width(), extent.height());
    }
    if (QSizeF(Layout::W, Layout::H) != extents)
        Refresh();
}

void Controller::DeleteNode(PlayerNode *node)
{
    // The derived matches follow the user's bracket; they are not its parts.
    if (node->derived)
        return;
    const Edit edit(*this, QT_TR_NOOP("Delete"));
    RemoveNode(node);
}

void Controller::RemoveNode(PlayerNode *node)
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
        RecordsChanged();
        RenumberPlayers();
    }

    QSet<Item *> doomedItems;
    for (const Node *doomedNode : std::as_const(doomed)) {
        if (Item *item = itemOf.take(doomedNode))
            doomedItems.insert(item);
    }
    // One pass over the drawing's list, however many go.
    items.removeIf([&doomedItems](Item *item) { return doomedItems.contains(item); });
    for (Item *item : std::as_const(doomedItems))
        DestroyItem(item, false);
    for (MatchNode *match : std::as_const(doomedMatches))
        matches.removeOne(match);
    std::reverse(doomedMatches.begin(), doomedMatches.end());
    DestroyMatches(doomedMatches);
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
    const Edit edit(*this, random ? QT_TR_NOOP("Random Arrange") : QT_TR_NOOP("Auto Arrange"));
    Batch batch(*this);
    RemoveAllMatches();

    srand(randomSeed ? *randomSeed : static_cast<unsigned>(time(nullptr)));
    const int n = int(playerNodes.size());
    const QList<BracketDraw::Pairing> draw = BracketDraw::Make(n, random ? std::function<int()>(rand) : nullptr);

    // Making a match moves the source's rows to just above the target's, so
    // putting the rows in the bracket's own order first spares every match a
    // move across the whole list.
    players.clear();
    for (int row : BracketDraw::Rows(n, draw))
        players.append(playerNodes.at(row)->info);
    RenumberPlayers();

    // With the rows in place, the matches only add positions above them.
    const PositionMemo memo;
    QList<PlayerNode *> entries = playerNodes;
    entries.reserve(n + draw.size());
    for (const BracketDraw::Pairing &pairing : draw) {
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
    const Edit edit(*this, QT_TR_NOOP("Clear Brackets"));
    Batch batch(*this);
    RemoveAllMatches();
    players = entryOrder;
    UpdateResults();
    RenumberPlayers();
    CentreView();
    Refresh();
    NotifyChanged();
}

void Controller::SetFormat(TournamentFormat::Format newFormat)
{
    if (newFormat == format)
        return;
    const Edit edit(*this, QT_TR_NOOP("Change Format"));
    ApplyFormat(newFormat);
    NotifyChanged();
}

void Controller::ApplyFormat(TournamentFormat::Format newFormat)
{
    if (newFormat == format)
        return;
    // The results of the format left stay with the document until it comes
    // back; those of matches still waiting for a player have no pairing to
    // come back to.
    if (!derived.Matches().isEmpty()) {
        keptResults.removeIf([this](const DocumentState::Kept &kept) { return kept.format == format; });
        for (const DerivedBracket::Result &result : derived.TakeResults()) {
            if (!result.first || !result.second) {
                clearedResults += result.winner || result.score;
                continue;
            }
            const int winner = !result.winner ? -1 : result.winner == result.first ? 0 : 1;
            keptResults.append({format, result.index, result.first->serial, result.second->serial,
                                {winner, result.score}});
        }
    }
    format = newFormat;
    // The places follow the format, and the derived matches with them.
    UpdateResults();
    // The order table's bracket column comes and goes with the format.
    SortMatches();
    emit formatChanged();
}

const MatchNode *Controller::WinnersRoot() const
{
    if (players.size() < 2 || matches.size() != players.size() - 1)
        return nullptr;
    // N - 1 matches over N players make one tree exactly.
    const PlayerNode *top = playerNodes.constFirst();
    while (top->parent)
        top = &top->parent->result;
    return top->match;
}

const TournamentFormat &Controller::Derivation()
{
    const DerivationKey key{format, WinnersRoot(), structure, rowsVersion, playersVersion};
    if (!derivation || !(derivationKey == key)) {
        derivation.emplace(format, key.root);
        derivationKey = key;
    }
    return *derivation;
}

void Controller::Derive()
{
    if (!Deferred(Step::Derive))
        Rederive();
}

void Controller::Rederive()
{
    // Single elimination derives nothing and says nothing: the common case
    // costs no walk at all.
    if (format == TournamentFormat::SingleElimination && derived.Matches().isEmpty() && headingTexts.isEmpty())
        return;
    const MatchNode *root = WinnersRoot();
    const TournamentFormat &derivation = Derivation();
    const bool rebuilt = !derived.Fits(derivation);
    if (rebuilt) {
        DestroyDerivedItems();
        ForgetPlayingOrder();
        // Results kept for the format look for their pairings once it
        // derives matches again.
        derived.Rebuild(derivation, derivation.Matches().isEmpty() ? QList<DerivedBracket::Result>() : TakeKept(format));
    }
    // Winners and scores leave the rows and columns as they are.
    if (rebuilt || !(placedFor == derivationKey)) {
        derived.Place(int(players.size()), root ? root->result.level : 0, format);
        PositionMemo::Forget();
        placedFor = derivationKey;
    }
    const DerivedBracket::Resolution resolution = derived.Resolve();
    const bool changed = resolution.changed;
    clearedResults += resolution.cleared;
    if (rebuilt) {
        // Numbered first, the new slots are drawn once, with the numbers of
        // the playing order they wait for.
        if (matchesInOrder)
            NumberMatches();
        else
            SortMatches();
        AddDerivedItems();
    }
    const char *why = nullptr;
    if (!root && format != TournamentFormat::SingleElimination && !players.isEmpty())
        why = QT_TR_NOOP("Derived matches appear when the bracket is one tree.");
    else if (root && format == TournamentFormat::ThirdPlace && derived.Matches().isEmpty())
        why = QT_TR_NOOP("A third-place match needs a semifinal on each side of the final.");
    ShowHeadings(why);
    if (rebuilt && !showRoundNumber) {
        // The new derived items are built as things stand, and the user's
        // show no number that the new playing order could change: only the
        // drawing's extent moves.
        Relayout();
    } else if (rebuilt || changed) {
        rebuildAll |= showRoundNumber;
        Refresh();
    }
}

DerivedBracket &Controller::DerivedNow()
{
    Rederive();
    return derived;
}

QList<DerivedBracket::Result> Controller::TakeKept(TournamentFormat::Format of)
{
    QList<DerivedBracket::Result> results;
    if (keptResults.isEmpty())
        return results;
    QHash<int, PlayerInfo *> bySerial;
    bySerial.reserve(players.size());
    for (PlayerInfo *record : std::as_const(players))
        bySerial.insert(record->serial, record);
    keptResults.removeIf([&](const DocumentState::Kept &kept) {
        if (kept.format != of)
            return false;
        PlayerInfo *first = bySerial.value(kept.first);
        PlayerInfo *second = bySerial.value(kept.second);
        // A player deleted since has no pairing left.
        if (!first || !second) {
            ++clearedResults;
            return true;
        }
        PlayerInfo *winner = kept.outcome.winner == 0 ? first : kept.outcome.winner == 1 ? second : nullptr;
        results.append({kept.index, first, second, winner, kept.outcome.score});
        return true;
    });
    return results;
}

void Controller::DestroyDerivedItems()
{
    QSet<Item *> doomed;
    for (const MatchNode *match : derived.Matches()) {
        for (const Node *node : {static_cast<const Node *>(match), static_cast<const Node *>(&match->result)}) {
            if (Item *item = itemOf.take(node))
                doomed.insert(item);
        }
    }
    for (const PlayerNode *slot : derived.Slots()) {
        if (Item *item = itemOf.take(slot))
            doomed.insert(item);
    }
    if (doomed.isEmpty())
        return;
    items.removeIf([&doomed](Item *item) { return doomed.contains(item); });
    for (Item *item : std::as_const(doomed))
        DestroyItem(item, doomed.size() > 1);
}

void Controller::AddDerivedItems()
{
    // Nothing moves while they arrive: each position's height is worked out
    // once, not once for every match above it.
    const PositionMemo memo;
    const auto add = [this](Item *item, const Node *node) {
        items.append(item);
        itemOf.insert(node, item);
        if (!item->IsMatch()) {
            const QRectF bounds = item->boundingRect();
            UpdateExtents(bounds.width(), bounds.height());
        }
        Place(item);
    };
    for (PlayerNode *slot : derived.Slots())
        add(new Player(slot), slot);
    for (MatchNode *match : derived.Matches()) {
        add(new Match(match), match);
        add(new Player(&match->result), &match->result);
    }
}

void Controller::ShowHeadings(const char *why)
{
    QList<HeadingText> wanted;
    for (const DerivedBracket::Heading &heading : derived.Headings()) {
        switch (heading.section) {
        case DerivedBracket::Section::Winners:
            wanted.append({nullptr, tr("Winners' Bracket"), heading.row, false});
            break;
        case DerivedBracket::Section::Losers:
            wanted.append({nullptr, tr("Losers' Bracket"), heading.row, false});
            break;
        case DerivedBracket::Section::GrandFinal:
            wanted.append({nullptr, tr("Grand Final"), heading.row, false});
            break;
        case DerivedBracket::Section::ThirdPlace:
            wanted.append({nullptr, tr("Third Place"), heading.row, false});
            break;
        }
    }
    if (why)
        wanted.append({nullptr, tr(why), int(players.size()) + 1, true});

    bool same = wanted.size() == headingTexts.size();
    for (qsizetype i = 0; same && i < wanted.size(); ++i)
        same = wanted.at(i).text == headingTexts.at(i).text && wanted.at(i).row == headingTexts.at(i).row;
    if (same)
        return;
    for (const HeadingText &heading : std::as_const(headingTexts)) {
        if (heading.item->scene())
            heading.item->scene()->removeItem(heading.item);
        delete heading.item;
    }
    headingTexts.clear();
    if (!scene)
        return;
    for (HeadingText heading : std::as_const(wanted)) {
        heading.item = new QGraphicsSimpleTextItem(heading.text);
        scene->addItem(heading.item);
        headingTexts.append(heading);
    }
    PlaceHeadings();
    Refresh();
}

void Controller::PlaceHeadings()
{
    const double rowHeight = theOptions->ySpace + Layout::H;
    for (const HeadingText &heading : std::as_const(headingTexts)) {
        QFont font;
        font.setPointSize(theOptions->playerFontSize);
        // The headings stand out; the line saying why there are none does not.
        font.setBold(!heading.note);
        font.setItalic(heading.note);
        heading.item->setFont(font);
        heading.item->setBrush(theOptions->playerFontColor);
        heading.item->setPos(0, rowHeight * heading.row - heading.item->boundingRect().height() / 2);
    }
}

double Controller::HeadingRoom() const
{
    const QList<DerivedBracket::Heading> &headings = derived.Headings();
    if (headings.isEmpty() || headings.constFirst().section != DerivedBracket::Section::Winners)
        return 0;
    return theOptions->ySpace + Layout::H;
}

void Controller::Reset(QGraphicsScene *newScene, MyGraphicsView *newView, QGraphicsProxyWidget *newProxy)
{
    const ShownChange shown(*this);
    DropDrawing();
    {
        Batch batch(*this);
        RemoveAllMatches();
    }
    ApplyFormat(TournamentFormat::SingleElimination);
    keptResults.clear();
    qDeleteAll(players);
    players.clear();
    entryOrder.clear();
    qDeleteAll(playerNodes);
    playerNodes.clear();
    RecordsChanged();
    RowsChanged();
    // The result table must not keep rows of the records just destroyed.
    UpdateResults();

    scene = newScene;
    shapes.reset();
    stateCache = {};
    view = newView;
    addPlayerProxy = newProxy;
    UpdateExtents(-1, -1);
    if (view) {
        Relayout();
        emit valueChanged(false);
    }
}

// The whole drawing goes at once, with the old scene's index: taken out one
// by one, every item would leave the index on its own, and in a scene whose
// event loop has not run yet (an export from the command line, a document
// replaced at once) each would also be searched for in the scene's lists of
// the items still waiting to be polished and filed, which hold them all.
void Controller::DropDrawing()
{
    if (scene) {
        // The polish the scene queued when the items arrived, and nothing
        // else it has queued (a repaint of the drawing that goes would cost
        // as much again): the scene's own slot, by the name its addItem()
        // queues it under. The index is dropped whole by clear() before any
        // item goes.
        [[maybe_unused]] const bool polished =
            QMetaObject::invokeMethod(scene, "_q_polishItems", Qt::DirectConnection);
        Q_ASSERT(polished);
        // The caller's button goes too: the caller destroys the old scene.
        scene->clear();
        addPlayerProxy = nullptr;
    }
    qDeleteAll(std::exchange(unplacedItems, {}));
    items.clear();
    bands.clear();
    itemOf.clear();
    headingTexts.clear();
    pending.setFlag(Step::ScrollToItem, false);
    scrollTarget = nullptr;
}

void Controller::Refresh()
{
    if (Deferred(Step::Refresh))
        return;
    // The drawing's extent is known before anything moves. A new extent
    // makes the scene file its bands afresh anyway; set first, it also
    // spares each band whose extent changes being taken out of the old filing.
    Relayout();
    const PositionMemo memo;
    for (Item *item : std::as_const(items)) {
        // A rebuild leaves the item where it was put.
        const bool moved = item->UpdatePosition();
        item->UpdateContent();
        if (moved)
            File(item);
    }
    RefitBands();
    PlaceHeadings();
    if (scene)
        scene->update();
    // Painted by the event loop, after the view has scrolled to the change:
    // a frame painted here, before the scroll, would be shifted by it while
    // the scene still counts the changed items as drawn, leaving old labels
    // and half lines on screen. Only the drawing is painted again; the
    // tables ask for their own repaint, and the rest of the window shows
    // nothing of the document.
    if (view)
        view->viewport()->update();
    rebuildAll = false;
}

void Controller::UpdateItemPositions()
{
    // A refresh places every item anyway.
    if (Deferred(Step::Refresh))
        return;
    const PositionMemo memo;
    for (Item *item : std::as_const(items)) {
        if (item->UpdatePosition())
            File(item);
    }
    RefitBands();
    if (scene)
        scene->update();
}

Item *Controller::ItemAt(const QPointF &scenePos) const
{
    // Only the bands there are searched.
    for (const Band *band : bands) {
        if (!band->boundingRect().contains(scenePos))
            continue;
        // A band holds nothing but the drawing's items.
        for (QGraphicsItem *child : band->childItems()) {
            auto *item = static_cast<Item *>(child);
            // Derived positions are neither dragged nor dropped on.
            if (!item->IsMatch() && !static_cast<Player *>(item)->node->derived
                && item->boundingRect().translated(item->pos()).contains(scenePos))
                return item;
        }
    }
    return nullptr;
}

void Controller::SetShowRoundNumber(bool show)
{
    if (show == showRoundNumber)
        return;
    const ShownChange shown(*this);
    showRoundNumber = show;
    SortMatches();
    rebuildAll = true;
    Refresh();
    RecomputeExtents();
    Refresh();
}

void Controller::Retranslate()
{
    const ShownChange shown(*this);
    // The headings are made anew where their words differ.
    Rederive();
    rebuildAll = true;
    Refresh();
    // The columns are measured again for the new words, shorter or longer.
    RecomputeExtents();
    Refresh();
}

void Controller::SortMatches()
{
    if (Deferred(Step::Sort))
        return;
    // Taking matches away, or rows moving all alike, leaves the order as it was.
    if (!std::is_sorted(matches.cbegin(), matches.cend(), MatchLessThan))
        std::sort(matches.begin(), matches.end(), MatchLessThan);
    matchesInOrder = true;
    NumberMatches();
}

void Controller::NumberMatches()
{
    const bool formatted = format != TournamentFormat::SingleElimination;
    QHash<const MatchNode *, int> before;
    if (formatted)
        before.swap(numberOf);
    numberOf.clear();
    playingOrder.clear();
    if (formatted && !derived.Matches().isEmpty()) {
        const TournamentFormat &derivation = Derivation();
        // Derived matches not yet brought in line with the bracket wait for
        // the derive step, which numbers again.
        if (derived.Fits(derivation)) {
            const QList<TournamentFormat::Slot> order = derivation.PlayingOrder();
            playingOrder.reserve(order.size());
            qsizetype next = 0;
            for (const TournamentFormat::Slot &slot : order) {
                if (slot.winners) {
                    // The winners' matches come in the order they are sorted in.
                    Q_ASSERT(matches.at(next) == slot.winners);
                    playingOrder.append(matches.at(next++));
                } else {
                    playingOrder.append(derived.Matches().at(slot.derived));
                }
            }
        }
    }
    const QList<MatchNode *> &order = OrderedMatches();
    numberOf.reserve(order.size());
    for (int i = 0; i < order.size(); ++i)
        numberOf.insert(order.at(i), i + 1);
    numbersValid = true;
    // The drawing's labels name matches by number: under a format a derived
    // match can move every number after it.
    if (formatted && before != numberOf)
        rebuildAll = true;
    orderTable->matchList = &order;
    orderTable->matchNumber = [this](const MatchNode *match) { return MatchNumber(match); };
    if (formatted) {
        orderTable->sectionOf = [this](const MatchNode *match) { return derived.SectionOf(match); };
        orderTable->roundOf = [this](const MatchNode *match) { return derived.RoundOf(match); };
    } else {
        orderTable->sectionOf = nullptr;
        orderTable->roundOf = nullptr;
    }
    orderTable->Recompute();
    orderTable->update();
}

void Controller::ForgetPlayingOrder()
{
    if (playingOrder.isEmpty())
        return;
    playingOrder.clear();
    numbersValid = false;
    orderTable->matchList = &matches;
}

const QList<MatchNode *> &Controller::OrderedMatches() const
{
    return playingOrder.isEmpty() ? matches : playingOrder;
}

int Controller::MatchNumber(const MatchNode *match) const
{
    if (!match)
        return 0;
    if (numbersValid && !playingOrder.isEmpty())
        return numberOf.value(match, 0);
    // Until the matches are numbered again, derived ones count after the
    // user's, in the order derived.
    if (match->result.derived) {
        const int k = derived.IndexOf(match);
        return k < 0 ? 0 : int(matches.size()) + 1 + k;
    }
    if (numbersValid)
        return numberOf.value(match, 0);
    // Inside a batch the number is what sorting would give.
    if (matchesInOrder) {
        const auto it = std::lower_bound(matches.cbegin(), matches.cend(), match, MatchLessThan);
        return it != matches.cend() && *it == match ? int(it - matches.cbegin()) + 1 : 0;
    }
    if (!matches.contains(match))
        return 0;
    return 1 + int(std::count_if(matches.cbegin(), matches.cend(),
                                 [match](const MatchNode *other) { return MatchLessThan(other, match); }));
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
    for (const MatchNode *match : derived.Matches())
        cols = std::max(cols, match->result.level);
    // The rows below the players: the derived sections, or the line that
    // says why there are none.
    int rows = n + derived.Rows();
    for (const HeadingText &heading : headingTexts)
        rows = std::max(rows, heading.row + 1);

    const double xSpace = theOptions->xSpace;
    const double ySpace = theOptions->ySpace;
    double width = (Layout::W + xSpace) * cols + Layout::W + 30;
    for (const HeadingText &heading : headingTexts)
        width = std::max(width, heading.item->boundingRect().width() + 30);
    const double room = HeadingRoom();
    double height = Layout::H * rows + 30 + room;
    if (rows > 0)
        height += ySpace * (rows - 1);
    return {-15, -15 - Layout::H / 2 - room, width, height};
}

QRectF Controller::DrawingRect() const
{
    return DrawingRect(BracketRect());
}

QRectF Controller::DrawingRect(const QRectF &bracket) const
{
    QRectF rect = bracket;
    // The button goes by the bracket's height, not its bottom edge.
    if (addPlayerProxy) {
        const double buttonTop = rect.height() + 5 - HeadingRoom();
        const double buttonHeight = addPlayerProxy->size().height();
        rect.setHeight(rect.height() + buttonHeight + 5 + 50);
        // The rectangle starts half a row above the origin, so rows taller
        // than the margin below the button would push the button out of it.
        rect.setBottom(std::max(rect.bottom(), buttonTop + buttonHeight + ButtonMargin));
    }
    return rect;
}

void Controller::Relayout()
{
    if (!scene)
        return;
    const QRectF bracket = BracketRect();
    if (addPlayerProxy)
        addPlayerProxy->setPos(0, bracket.height() + 5 - HeadingRoom());
    QRectF rect = DrawingRect(bracket);
    // The viewport's size in scene units: zoomed out, the scene must still
    // fill it, but only up to the scroll bar that the drawing needs, or the
    // other bar would be needed too.
    const QSizeF viewport = view ? view->RoomFor(rect.size()) : QSizeF();
    if (viewport.width() > rect.width())
        rect.setWidth(viewport.width());
    if (viewport.height() > rect.height())
        rect.setHeight(viewport.height());
    if (view)
        view->ShowArea(rect);
    scene->setSceneRect(IndexArea(rect));
}

// The scene's rectangle is what its index divides into cells, and a new one
// makes the index take every item in the scene again, bands and their
// children alike. So it covers the area shown with room to spare, and is
// set again only when the area leaves it or shrinks well inside it: adding
// or deleting a row, or zooming a tall bracket, leaves it as it is.
QRectF Controller::IndexArea(const QRectF &shown) const
{
    // A band of rows down and a column across, and never nothing, since a
    // document without players has neither rows nor columns.
    const double across = std::max(theOptions->xSpace + Layout::W, MinimumSpare);
    const double down = std::max(RowsPerBand * (theOptions->ySpace + Layout::H), MinimumSpare);
    const QRectF now = scene->sceneRect();
    if (now.contains(shown) && now.width() <= shown.width() + 2 * across && now.height() <= shown.height() + 2 * down)
        return now;
    return shown.adjusted(0, 0, across, down);
}

void Controller::RenumberPlayers(int from, int to)
{
    RowsChanged();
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
    // Whatever the results follow, the derived matches follow too.
    Derive();
    if (Deferred(Step::Results))
        return;
    if (format == TournamentFormat::SingleElimination || derived.Matches().isEmpty()) {
        resultTable->UpdateResults(matches, players);
        return;
    }
    // The format's places, once its matches are derived.
    const TournamentFormat &derivation = Derivation();
    Q_ASSERT(derived.Fits(derivation));
    QList<const PlayerInfo *> derivedWinners;
    derivedWinners.reserve(derived.Matches().size());
    for (const MatchNode *match : derived.Matches())
        derivedWinners.append(match->result.info);
    const TournamentFormat::Standing standing = derivation.Resolve(derivedWinners);
    resultTable->UpdateResults(matches, players, &standing.places);
}

void Controller::NotifyChanged()
{
    if (!Deferred(Step::Notify))
        emit valueChanged(true);
}

// Of the scrolls asked for inside a batch, the last one counts.
void Controller::CentreView()
{
    editCentres = true;
    if (Deferred(Step::Centre)) {
        pending.setFlag(Step::ScrollToItem, false);
        scrollTarget = nullptr;
    } else if (view) {
        view->centerOn(0, 0);
    }
}

void Controller::ScrollTo(QGraphicsItem *item)
{
    if (Deferred(Step::ScrollToItem)) {
        pending.setFlag(Step::Centre, false);
        scrollTarget = item;
    } else if (view) {
        view->ensureVisible(item, 50, 50);
    }
}

void Controller::File(Item *item)
{
    Q_ASSERT(scene);
    // An item's position is the centre line of its row, or between its
    // entries' rows.
    const double rowHeight = theOptions->ySpace + Layout::H;
    const double row = rowHeight > 0 ? item->pos().y() / rowHeight : 0;
    const auto at = qsizetype(std::max(0.0, row / RowsPerBand));
    if (bands.size() <= at) {
        while (bands.size() <= at) {
            auto *band = new Band;
            scene->addItem(band);
            bands.append(band);
        }
        FitSceneIndex();
    }
    Band *band = bands.at(at);
    band->Stale();
    QGraphicsItem *parent = item->parentItem();
    if (parent == band)
        return;
    if (parent)
        static_cast<Band *>(parent)->Stale();
    // Joining a band in the scene puts the item into the scene too.
    item->setParentItem(band);
}

// The scene's index files only the bands: their items are inside them. A
// scene left to itself would choose the depth of its index by the number of
// all its items, and cut every band into thousands of cells.
void Controller::FitSceneIndex()
{
    const int wanted = std::max(5, int(std::ceil(std::log2(double(bands.size())))) + 2);
    if (scene->bspTreeDepth() != wanted)
        scene->setBspTreeDepth(wanted);
}

void Controller::RefitBands()
{
    for (Band *band : std::as_const(bands))
        band->Refit();
}

bool Controller::Deferred(Step step)
{
    if (batchDepth == 0)
        return false;
    pending |= step;
    return true;
}

void Controller::DestroyItem(Item *item, bool oneOfMany)
{
    if (scrollTarget == item) {
        pending.setFlag(Step::ScrollToItem, false);
        scrollTarget = nullptr;
    }
    if (QGraphicsItem *band = item->parentItem())
        static_cast<Band *>(band)->Stale();
    // An item deleted while in the scene is dropped from the index later, in
    // one sweep over every cell: right for many items at once. A few are
    // cheaper to take out now, each from the cells it covers.
    if (!item->scene())
        unplacedItems.removeOne(item);
    else if (!oneOfMany)
        scene->removeItem(item);
    delete item;
}

void Controller::Place(Item *item)
{
    if (batchDepth > 0) {
        unplacedItems.append(item);
    } else {
        File(item);
        RefitBands();
    }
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
            DestroyItem(*it, true);
    }
    items.removeIf([&doomed](Item *item) { return doomed.contains(item); });
    // Highest level first, so that every match still finds its entries alive.
    QList<MatchNode *> byLevel = matches;
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const MatchNode *a, const MatchNode *b) {
        return a->result.level > b->result.level;
    });
    matches.clear();
    matchesInOrder = true;
    DestroyMatches(byLevel);
    MatchesRemoved();
}

void Controller::DestroyMatches(const QList<MatchNode *> &highestFirst)
{
    ForgetPlayingOrder();
    qDeleteAll(highestFirst);
    StructureChanged();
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

void Controller::BeginShown()
{
    ++shownDepth;
}

void Controller::EndShown()
{
    Q_ASSERT(shownDepth > 0);
    if (--shownDepth == 0)
        emit shownChanged();
}

void Controller::BeginBatch()
{
    BeginShown();
    if (!batching)
        return;
    if (batchDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Controller::EndBatch()
{
    // Reported once the batch's steps have run: what it shows is complete.
    const ShownChange shown(*this);
    EndShown();
    if (!batching)
        return;
    if (batchDepth > 1) {
        --batchDepth;
        return;
    }
    // Listeners hear of the change while the batch is still open, so that
    // what they ask for (the window refreshes on every change) joins the
    // steps below instead of running a second time.
    if (pending.testFlag(Step::Notify)) {
        pending.setFlag(Step::Notify, false);
        emit valueChanged(true);
    }
    batchDepth = 0;
    Steps steps = std::exchange(pending, {});
    if (steps.testAnyFlags(Steps(Step::Results) | Step::Derive)) {
        // Still inside the batch, derived items arrive with the user's and
        // the refreshes and the sorting the derivation asks for join the
        // steps below: filed and refreshed one by one, the new items would
        // each be taken into the scene's index and out of it again. The
        // user's matches are in order before the derivation numbers its own
        // among them.
        if (steps & Step::Sort) {
            SortMatches();
            steps.setFlag(Step::Sort, false);
        }
        batchDepth = 1;
        Rederive();
        batchDepth = 0;
        steps |= std::exchange(pending, {});
        steps.setFlag(Step::Derive, false);
    }
    // An item the derivation destroyed is no target any more.
    QGraphicsItem *target = std::exchange(scrollTarget, nullptr);
    if (steps & Step::Sort)
        SortMatches();
    if (steps & Step::Results)
        UpdateResults();
    if (steps & Step::Derive)
        Derive();
    const QList<Item *> arriving = std::exchange(unplacedItems, {});
    {
        const PositionMemo memo;
        for (Item *item : arriving) {
            item->UpdatePosition();
            item->UpdateContent();
            File(item);
        }
    }
    RefitBands();
    if (steps & Step::Refresh)
        Refresh();
    if (steps & Step::MeasureLabels)
        MeasureWinnerLabels();
    if (steps & Step::Centre)
        CentreView();
    if ((steps & Step::ScrollToItem) && target)
        ScrollTo(target);
    QApplication::restoreOverrideCursor();
}

bool Controller::SaveDocument(const QString &fileName)
{
    lastFileError.clear();
    return DocumentFile::Save(*this, fileName, &lastFileError);
}

bool Controller::LoadDocument(const QString &fileName)
{
    lastFileError.clear();
    lastFileWarning.clear();
    // The history starts after the document is read.
    const HistoryPause pause(*this);
    // Reading a document is one change, however many batches it takes.
    const ShownChange shown(*this);
    return DocumentFile::Load(*this, fileName, &lastFileError, &lastFileWarning);
}

void Controller::BeginEdit()
{
    if (editDepth == 0)
        clearedResults = 0;
    if (editDepth++ > 0 || !history || historyPaused > 0)
        return;
    // The pictures share one catalogue, so that the last one's matches can
    // stand for the next; it starts again once it mostly holds shapes long
    // gone.
    if (!shapes || shapes->Size() > 4 * (matches.size() + 1024)) {
        shapes = std::make_unique<ShapeCatalogue>();
        stateCache = {};
    }
    editStart = DocumentState::Of(StateSource(), *shapes, &stateCache);
    // Every version the cache trusts was raised by each change it counts.
    Q_ASSERT(*editStart == DocumentState::Of(StateSource(), *shapes));
    editCentres = false;
}

void Controller::EndEdit(const char *text)
{
    if (--editDepth > 0)
        return;
    const int cleared = std::exchange(clearedResults, 0);
    if (editStart) {
        const DocumentState start = *std::exchange(editStart, std::nullopt);
        const DocumentState end = DocumentState::Of(StateSource(), *shapes, &stateCache);
        Q_ASSERT(end == DocumentState::Of(StateSource(), *shapes));
        DocumentDelta redo = DocumentDelta::Between(start, end);
        if (!redo.IsEmpty()) {
            DocumentDelta undo = DocumentDelta::Between(end, start);
            redo.centres = undo.centres = editCentres;
            // The step keeps the name untranslated: the menu words it in the
            // language of the moment.
            history->push(new EditStep([this](const DocumentDelta &delta) { Restore(delta); },
                                      QString::fromUtf8(text), std::move(undo), std::move(redo)));
        }
    }
    // Reading a document is no edit of the user's, and tells nothing.
    if (cleared > 0 && historyPaused == 0)
        emit derivedResultsCleared(cleared);
}

QHash<PositionKey, PlayerNode *> Controller::PositionsByKey() const
{
    QHash<PositionKey, PlayerNode *> positions;
    positions.reserve(playerNodes.size() + matches.size());
    for (PlayerNode *leaf : playerNodes)
        positions.insert(KeyOf(leaf), leaf);
    for (MatchNode *match : matches)
        positions.insert(KeyOf(&match->result), &match->result);
    return positions;
}

void Controller::Restore(const DocumentDelta &delta)
{
    Restored restored;
    {
        Batch batch(*this);
        QHash<PositionKey, PlayerNode *> at = PositionsByKey();
        const QList<int> top = SerialsOfRows(0, delta.keptTop);
        const QList<int> bottom = SerialsOfRows(players.size() - delta.keptBottom, delta.keptBottom);
        RestoreRemovedMatches(delta, at);
        RestorePlayers(delta, at, restored);
        if (delta.rowsChanged)
            RestoreRows(top, delta.middleRows, bottom);
        RestoreAddedMatches(delta, at, restored);
        RestoreOutcomes(delta, at, restored);
        if (delta.format)
            ApplyFormat(*delta.format);
        if (delta.derived) {
            // Derived from the bracket just restored, with the results the
            // picture holds, however stale a derivation on the way finds them.
            Rederive();
            const QList<MatchNode *> &derivedMatches = derived.Matches();
            if (delta.derived->size() == derivedMatches.size()) {
                for (qsizetype k = 0; k < derivedMatches.size() && !restored.shown; ++k) {
                    const MatchNode *match = derivedMatches.at(k);
                    const DocumentState::Outcome &outcome = delta.derived->at(k);
                    if (outcome.score != match->score || (outcome.winner < 0) != !match->result.info)
                        restored.shown = itemOf.value(match);
                }
                derived.SetOutcomes(*delta.derived);
            }
        }
        if (delta.kept)
            keptResults = *delta.kept;
        UpdateResults();
        Refresh();
        if (delta.centres)
            CentreView();
        else if (restored.shown)
            ScrollTo(restored.shown);
        else if (!restored.edited.isEmpty())
            ScrollTo(ItemOf(playerNodes.at(entryOrder.indexOf(restored.edited.last()))));
        NotifyChanged();
    }
    MeasureWinnerLabels();
    if (!restored.edited.isEmpty()) {
        // As after the Edit Player dialog: the columns follow the new names.
        RecomputeExtents();
        Refresh();
        for (PlayerInfo *record : std::as_const(restored.edited))
            record->redraw = false;
    }
}

QList<int> Controller::SerialsOfRows(qsizetype from, qsizetype count) const
{
    QList<int> serials;
    serials.reserve(count);
    for (qsizetype i = from; i < from + count; ++i)
        serials.append(players.at(i)->serial);
    return serials;
}

void Controller::RestoreRemovedMatches(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at)
{
    // Highest first: each match taken away is the top of what is left of its tree.
    if (delta.removesAllMatches) {
        RemoveAllMatches();
    } else {
        for (PositionKey key : delta.removedMatches)
            RemoveNode(at.value(key));
    }
}

void Controller::RestorePlayers(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at,
                                Restored &restored)
{
    for (int serial : delta.removedPlayers)
        RemoveNode(at.value(KeyOf(serial, serial)));
    for (const DocumentDelta::Entry &entry : delta.addedPlayers) {
        auto *record = new PlayerInfo;
        record->serial = entry.player.serial;
        record->name = entry.player.name;
        record->memo = entry.player.memo;
        record->logoFile = entry.player.logoFile;
        restored.shown = itemOf.value(InsertPlayer(record, entry.position));
    }
    if (delta.editedPlayers.isEmpty())
        return;
    QHash<int, PlayerInfo *> records;
    records.reserve(players.size());
    for (PlayerInfo *record : std::as_const(players))
        records.insert(record->serial, record);
    for (const DocumentState::Player &player : delta.editedPlayers) {
        PlayerInfo *record = records.value(player.serial);
        record->name = player.name;
        record->memo = player.memo;
        record->logoFile = player.logoFile;
        record->redraw = true;
        restored.edited.append(record);
    }
    RecordsChanged();
}

void Controller::RestoreRows(const QList<int> &top, const QList<int> &middle, const QList<int> &bottom)
{
    QHash<int, PlayerInfo *> records;
    records.reserve(players.size());
    for (PlayerInfo *record : std::as_const(players))
        records.insert(record->serial, record);
    QList<PlayerInfo *> rows;
    rows.reserve(top.size() + middle.size() + bottom.size());
    for (const QList<int> *part : {&top, &middle, &bottom}) {
        for (int serial : *part)
            rows.append(records.value(serial));
    }
    players = rows;
    RenumberPlayers();
}

void Controller::RestoreAddedMatches(const DocumentDelta &delta, QHash<PositionKey, PlayerNode *> &at,
                                     Restored &restored)
{
    if (delta.addedMatches.isEmpty())
        return;
    at = PositionsByKey();
    // Each new match finds its entries' rows side by side (JoinRoots
    // asserts it): the rows are already in their final order.
    for (const auto &[first, second] : delta.addedMatches) {
        MatchNode *match = JoinRoots(at.value(second), at.value(first));
        at.insert(KeyOf(&match->result), &match->result);
        restored.shown = itemOf.value(match);
    }
}

void Controller::RestoreOutcomes(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at,
                                 Restored &restored)
{
    for (const DocumentDelta::Winner &winner : delta.winners) {
        MatchNode *match = at.value(winner.match)->match;
        match->SetWinner(winner.winner);
        if (!restored.shown)
            restored.shown = itemOf.value(match);
    }
    for (const DocumentDelta::Score &score : delta.scores) {
        MatchNode *match = at.value(score.match)->match;
        match->score = score.score;
        if (!restored.shown)
            restored.shown = itemOf.value(match);
    }
    if (!delta.scores.isEmpty())
        ScoresChanged();
}

bool Controller::ExportBracketsText(const QString &fileName) { return TextExport::Brackets(*this, fileName); }
bool Controller::ExportOrderText(const QString &fileName) { return TextExport::Order(*this, fileName); }
bool Controller::ExportResultText(const QString &fileName) { return TextExport::Result(*this, fileName); }

DocumentState::Source Controller::StateSource() const
{
    return {players,       playerNodes, matches,   derived.Matches(), keptResults,
            playersVersion, rowsVersion, structure, format};
}

QWidget *Controller::DialogParent() const
{
    return mainWindow;
}

void Controller::EditScore(MatchNode *match)
{
    if (!CanSetResult(match))
        return;
    const auto name = [this](const PlayerNode *entry) {
        return ScoreDialog::EntryName(entry, entry->info ? 0 : MatchNumber(entry->Feeder()));
    };
    std::optional<MatchScore> score = match->score;
    if (!ScoreDialog::Ask(mainWindow, name(match->player1), name(match->player2), score))
        return;
    if (score)
        SetScore(match, score->first, score->second);
    else
        ClearScore(match);
}
