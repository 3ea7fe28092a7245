#ifndef CONTROLLER_H
#define CONTROLLER_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>

#include "model/derivedbracket.h"
#include "model/documentstate.h"
#include "model/node.h"

class QGraphicsScene;
class QGraphicsProxyWidget;
class MyGraphicsView;
class OrderTable;
class ResultTable;
class MainWindow;
class Band;
class Item;
class QGraphicsItem;
class QGraphicsSimpleTextItem;
class QUndoStack;
class QWidget;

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
    // Whether a match takes a winner or a score now: not one that is not
    // needed (a second grand final the winners' champion made needless).
    // SetWinner, SetScore and EditScore leave such a match as it is.
    bool CanSetResult(const MatchNode *match) const;
    void SetWinner(MatchNode *match, int choice);
    // Points are never negative. When one side made more and both entries
    // are players, that side wins; equal points leave the winner as it is.
    void SetScore(MatchNode *match, int first, int second);
    void ClearScore(MatchNode *match);
    // The Set Score flow: on OK in the Score dialog the match gets the
    // entered points, or loses its score when both boxes were left empty.
    void EditScore(MatchNode *match);
    // Whether any match has a score: the tables show scores only then.
    bool HasScores() const;
    // With round numbers shown, a winner's name beside the number may make
    // result items wider than anything measured when they were made; this
    // grows the columns to them, as setting a winner by hand does.
    void MeasureWinnerLabels();
    void DeleteNode(PlayerNode *node);
    void ArrangeBrackets(bool random);
    void ClearBrackets();
    // Starts an empty document on the new scene, view and button (none when
    // the controller goes). The old scene is emptied here, the caller's
    // button in it too; the caller destroys it.
    void Reset(QGraphicsScene *newScene, MyGraphicsView *newView, QGraphicsProxyWidget *newProxy);
    void Refresh();
    void UpdateItemPositions();
    Item *ItemAt(const QPointF &scenePos) const;
    // The item that draws the node; null when it has none.
    Item *ItemOf(const Node *node) const { return itemOf.value(node); }
    void SetShowRoundNumber(bool show);
    // Words the drawing anew in the language of the moment: the sections'
    // headings, the open entries and the players without a name, with the
    // columns measured for the new words.
    void Retranslate();
    void CentreView();

    // The document's tournament format: what the bracket the user builds
    // is the winners' bracket of. It changes only through SetFormat (and
    // with undo, redo, a new document and one read), and formatChanged
    // reports each change.
    TournamentFormat::Format Format() const { return format; }
    // One edit step; the format the document has already records nothing.
    void SetFormat(TournamentFormat::Format newFormat);
    // The matches the format derives from the bracket, drawn below it; none
    // while the bracket is not one tree. They are not in `matches`: the
    // user's structure, which the tables, the exports and the document hold.
    const DerivedBracket &Derived() const { return derived; }
    // The same brought in line with the bracket at once, inside a batch
    // too: reading a document gives them the results it stored.
    DerivedBracket &DerivedNow();
    // The derived results kept while their format is away: leaving a format
    // keeps its results, and coming back (once the bracket is one tree)
    // gives each to the match where its two players meet, if any. A
    // document keeps them too; reading one sets them before its own
    // derived results.
    const QList<DocumentState::Kept> &Kept() const { return keptResults; }
    void SetKept(const QList<DocumentState::Kept> &kept) { keptResults = kept; }

    // Bulk changes. Inside the outermost scope AddPlayer, MakeMatch and
    // DeleteNode only change the model and create or destroy their items;
    // the ordering, the results, the refresh, the view's scrolling and the
    // change report that the operations asked for run once when the scope
    // ends, with the same outcome as running them after every operation.
    // Scopes nest; the outermost one shows the wait cursor.
    void BeginBatch();
    void EndBatch();
    // Inside a scope the model waits for its ordering: it is whole again
    // only when the outermost scope ends.
    bool InBatch() const { return batchDepth > 0; }

    // A change of what a viewer of the document sees. Every batch is one
    // (and every edit, undo and redo, and the reading of a document runs in
    // batches); a change outside the controller's own operations, such as a
    // new language of the texts, opens one of its own. When the outermost
    // scope closes, shownChanged is emitted once, whether or not batching
    // is on.
    class ShownChange
    {
    public:
        explicit ShownChange(Controller &controller) : controller(controller) { controller.BeginShown(); }
        ~ShownChange() { controller.EndShown(); }
        ShownChange(const ShownChange &) = delete;
        ShownChange &operator=(const ShownChange &) = delete;

    private:
        Controller &controller;
    };
    class Batch
    {
    public:
        explicit Batch(Controller &controller) : controller(controller) { controller.BeginBatch(); }
        ~Batch() { controller.EndBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Controller &controller;
    };
    // Off, every bulk operation runs its steps one at a time, as a sequence
    // of single edits does (the reference the batched form must agree with).
    static void SetBatching(bool enabled);

    // One step of the edit history: the editing operations open one each,
    // and a user action that runs several (a batch add, a drag that first
    // takes matches apart) opens its own around them. When the outermost
    // one ends, what it changed goes to `history` as one undoable step
    // named `text` (a source text of this class's translation context),
    // unless nothing changed.
    //
    // An edit is also a batch: the sorting, ranking and refreshing that its
    // parts ask for run once, at its end, before the step is recorded.
    class Edit
    {
    public:
        Edit(Controller &controller, const char *text) : controller(controller), text(text)
        {
            controller.BeginEdit();
            controller.BeginBatch();
        }
        ~Edit()
        {
            controller.EndBatch();
            controller.EndEdit(text);
        }
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;

    private:
        Controller &controller;
        const char *text;
    };
    // Brings the document along a recorded change, as undo and redo do.
    // Only the model changes and the drawing follows: no edit is opened and
    // no user operation runs again.
    void Restore(const DocumentDelta &delta);
    // Where the edits are recorded; none: they are not. The main window
    // sets its own once; elsewhere a Recording lends one for a while.
    QUndoStack *history = nullptr;
    class Recording
    {
    public:
        Recording(Controller &controller, QUndoStack &stack)
            : controller(controller), previous(std::exchange(controller.history, &stack))
        {
        }
        ~Recording() { controller.history = previous; }
        Recording(const Recording &) = delete;
        Recording &operator=(const Recording &) = delete;

    private:
        Controller &controller;
        QUndoStack *previous;
    };
    // While one lives, edits change the document without becoming steps of
    // its history: reading a document is no edit of the user's. Pauses nest.
    class HistoryPause
    {
    public:
        explicit HistoryPause(Controller &controller) : controller(controller) { ++controller.historyPaused; }
        ~HistoryPause() { --controller.historyPaused; }
        HistoryPause(const HistoryPause &) = delete;
        HistoryPause &operator=(const HistoryPause &) = delete;

    private:
        Controller &controller;
    };

    // The 1-based running number of a match in the match order; 0 when it is
    // not listed. The drawing, the order table and the order export all show
    // this number.
    int MatchNumber(const MatchNode *match) const;
    // Every match in the order of its number: `matches` alone, or with a
    // format's derived matches among them in playing order.
    const QList<MatchNode *> &OrderedMatches() const;

    // Match ordering (order table), ranking (result table) and layout
    // (bracket grid).
    void SortMatches();
    void UpdateResults();
    void RecomputeExtents();
    QRectF BracketRect() const;
    // The bracket with the "Add Player..." button below it: what the scene
    // shows, before it is widened to fill the view.
    QRectF DrawingRect() const;
    void Relayout();

    bool SaveDocument(const QString &fileName);
    bool LoadDocument(const QString &fileName);
    // The reason the last SaveDocument or LoadDocument failed, worded for the user.
    QString lastFileError;
    // What the last LoadDocument left out of the document, worded for the
    // user; empty when it used all of it.
    QString lastFileWarning;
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
    // The window as the parent of the document's own dialogs (progress,
    // questions); none without a window.
    QWidget *DialogParent() const;
    QVector<PlayerInfo *> players;
    QVector<PlayerInfo *> entryOrder;
    QList<PlayerNode *> playerNodes;
    QList<MatchNode *> matches;
    QList<Item *> items;
    // The drawing's bands from the top, each the parent of its rows' items.
    QList<Band *> bands;
    bool showRoundNumber;
    // A count of changes that anyone may read and only the controller
    // raises, each in the one function that reports what it counts: a
    // reader keeps what it read off the document while the count stands.
    class Version
    {
    public:
        operator quint64() const { return value; }

    private:
        friend class Controller;
        quint64 value = 0;
    };
    // Raised by RecordsChanged(): a record added, removed or edited.
    Version playersVersion;
    // Raised by RowsChanged(): a row added, removed or moved.
    Version rowsVersion;
    // Raised by StructureChanged(): a match made, taken apart or its
    // entries swapped.
    Version structure;

signals:
    void valueChanged(bool nstatus);
    void formatChanged();
    // An edit just took this many results off derived matches: the two
    // players who played each no longer meet anywhere (or the match is no
    // longer needed). One report per edit, after it; undo brings them back.
    void derivedResultsCleared(int count);
    // Once after each change of what the document shows: its drawing, its
    // tables or their language (see ShownChange).
    void shownChanged();

private:
    // Steps of the change cycle that every editing operation ends with, in
    // the order a batch's end runs them.
    enum class Step {
        Notify = 0x1,
        Sort = 0x2,
        Results = 0x4,
        Refresh = 0x8,
        MeasureLabels = 0x10,
        Centre = 0x20,
        ScrollToItem = 0x40,
        Derive = 0x80,
    };
    Q_DECLARE_FLAGS(Steps, Step)
    // Inside a batch notes the step for the batch's end and returns true;
    // outside one returns false, and the caller runs the step now.
    bool Deferred(Step step);
    // The one place shownChanged is emitted: when the outermost change ends.
    void BeginShown();
    void EndShown();

    // The one place each version is raised.
    void RecordsChanged() { ++playersVersion.value; }
    void RowsChanged() { ++rowsVersion.value; }
    void StructureChanged() { ++structure.value; }

    void RenumberPlayers(int from = 0, int to = -1);
    // The running numbers of the sorted matches, the derived ones among them
    // in playing order while the derivation stands for the bracket.
    void NumberMatches();
    // Before matches of the playing order go: numbers wait for the next
    // sorting, and the order table shows the user's matches until then.
    void ForgetPlayingOrder();
    // The order table's score column comes and goes with the scores.
    void ScoresChanged();
    void NotifyChanged();
    // The one place the format changes.
    void ApplyFormat(TournamentFormat::Format newFormat);
    // The step of the change cycle that brings the derived matches in line
    // with the bracket and the format.
    void Derive();
    // The same at once, inside a batch too.
    void Rederive();
    // The final of the user's bracket when it is one tree; else null.
    const MatchNode *WinnersRoot() const;
    // What the format derives from the bracket as it stands. Winners and
    // scores do not change it, so it is worked out again only when the
    // format, the matches, the rows or the records changed.
    const TournamentFormat &Derivation();
    void DestroyDerivedItems();
    void AddDerivedItems();
    // The sections' headings, or the line saying why nothing is derived
    // (`why`, a source text of this class, or none).
    void ShowHeadings(const char *why);
    // Takes the results kept for the format, with the players they name.
    QList<DerivedBracket::Result> TakeKept(TournamentFormat::Format of);
    void PlaceHeadings();
    // The room above the players' rows that the winners' heading takes.
    double HeadingRoom() const;
    void ScrollTo(QGraphicsItem *item);
    // Removes every match with its items: the first match deleted until none
    // is left, or all at once inside a batch.
    void RemoveAllMatches();
    // Empties the scene, which the document is about to leave, and forgets
    // every item it held.
    void DropDrawing();
    // The change cycle after matches were taken away: new numbers and
    // places, and the drawing follows.
    void MatchesRemoved();
    void DestroyItem(Item *item, bool oneOfMany);
    // Puts a placed or moved item into the band of its row, and into the
    // scene with it.
    void File(Item *item);
    void FitSceneIndex();
    // The scene's own rectangle for a view that shows `shown`.
    QRectF IndexArea(const QRectF &shown) const;
    // The bands take the extent of their items again where one changed.
    void RefitBands();
    // A new player at the place in entry order, on the last row.
    PlayerNode *InsertPlayer(PlayerInfo *record, int entryPosition);
    // DeleteNode without an edit of its own.
    void RemoveNode(PlayerNode *node);
    // Deletes matches already out of `matches`, highest first: each
    // destructor relevels its surviving entry, which must still be alive.
    void DestroyMatches(const QList<MatchNode *> &highestFirst);
    // The model's part of making a match: two roots whose runs of rows lie
    // side by side, the source's above, become a new match with its items.
    // No edit, no scroll, no report: MakeMatch adds those, Restore its own.
    MatchNode *JoinRoots(PlayerNode *target, PlayerNode *source);
    void AddMatchItems(MatchNode *match);

    // The parts of Restore, in the order it runs them: the matches taken
    // away go before the players in them, and the rows are in their final
    // order before any match is made, so that making one moves none.
    struct Restored
    {
        // What the view goes to, and the players whose texts changed.
        QGraphicsItem *shown = nullptr;
        QList<PlayerInfo *> edited;
    };
    void RestoreRemovedMatches(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at);
    void RestorePlayers(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at, Restored &restored);
    void RestoreRows(const QList<int> &top, const QList<int> &middle, const QList<int> &bottom);
    void RestoreAddedMatches(const DocumentDelta &delta, QHash<PositionKey, PlayerNode *> &at, Restored &restored);
    void RestoreOutcomes(const DocumentDelta &delta, const QHash<PositionKey, PlayerNode *> &at, Restored &restored);
    QList<int> SerialsOfRows(qsizetype from, qsizetype count) const;
    DocumentState::Source StateSource() const;
    void BeginEdit();
    void EndEdit(const char *text);
    QHash<PositionKey, PlayerNode *> PositionsByKey() const;
    QRectF DrawingRect(const QRectF &bracket) const;
    // Puts a new item into the scene; inside a batch only at its end, once
    // the item has its final place (the scene re-indexes every item moved
    // after it arrived, at a cost that grows with the items not yet indexed).
    void Place(Item *item);

    static std::optional<unsigned> randomSeed;
    static bool batching;

    // The item that draws each node, and each match's running number as of
    // the last ordering (valid while numbersValid).
    QHash<const Node *, Item *> itemOf;
    QHash<const MatchNode *, int> numberOf;
    bool numbersValid = false;
    // All matches in playing order while any are derived; else empty, and
    // `matches` is the order.
    QList<MatchNode *> playingOrder;
    // `matches` is in playing order: new matches go straight to their place
    // until a change moves rows or columns of the matches already there.
    bool matchesInOrder = true;
    TournamentFormat::Format format = TournamentFormat::SingleElimination;
    DerivedBracket derived;
    QList<DocumentState::Kept> keptResults;
    // Derived results the open edit took off their matches.
    int clearedResults = 0;
    struct DerivationKey
    {
        TournamentFormat::Format format;
        const MatchNode *root;
        quint64 structure;
        quint64 rows;
        quint64 records;

        bool operator==(const DerivationKey &other) const
        {
            return format == other.format && root == other.root && structure == other.structure
                && rows == other.rows && records == other.records;
        }
    };
    std::optional<TournamentFormat> derivation;
    DerivationKey derivationKey{};
    // What the derived rows and columns were last placed for.
    DerivationKey placedFor{};
    // The headings drawn, each with its text and row.
    struct HeadingText
    {
        QGraphicsSimpleTextItem *item;
        QString text;
        int row;
        bool note;  // the line saying why nothing is derived yet
    };
    QList<HeadingText> headingTexts;

    int batchDepth = 0;
    // The changes shown that are open now, batches among them.
    int shownDepth = 0;
    Steps pending;
    // What ScrollToItem scrolls to.
    QGraphicsItem *scrollTarget = nullptr;
    QList<Item *> unplacedItems;

    // Serial numbers name players in the history: a player taken away and
    // brought back by undo is the same player to the steps after it.
    int nextSerial = 0;
    int editDepth = 0;
    int historyPaused = 0;
    std::unique_ptr<ShapeCatalogue> shapes;
    std::optional<DocumentState> editStart;
    DocumentState::Cache stateCache;
    bool editCentres = false;
};

extern Controller *theController;

#endif // CONTROLLER_H
