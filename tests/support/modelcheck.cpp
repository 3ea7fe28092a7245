/*
 * Recomputes from scratch what a Controller's lists, bracket tree, scene items, playing order and
 * ranks should be, and reports the first disagreement as text. Violation runs the checks in a
 * fixed order, and later checks lean on earlier ones: CheckTree walks leaves whose records
 * CheckRecords has vetted, and the rank recomputation climbs parent links that CheckTree has
 * proved consistent and acyclic. ComputeSpans summarises each position's rows iteratively;
 * DecidedAbove and LostAt share a memo so each position's climb is done once. Fixture builds a
 * controller on a real scene, view and tables, and Join, FullBracket and Retrace drive it from
 * tests.
 */
#include "modelcheck.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QUndoStack>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/controller.h"
#include "bracketfixture.h"
#include "scene/item.h"
#include "scene/view.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"

namespace ModelCheck {

namespace {

// Labels a position for fault messages: a result node by its level, a leaf by its player's name.
QString Name(const PlayerNode *node)
{
    if (node->match)
        return QStringLiteral("result of match at level %1").arg(node->level);
    return QStringLiteral("leaf '%1'").arg(node->info ? node->info->name : QStringLiteral("<null>"));
}

// The rows under a position, summed up. Brackets may be as deep as they are
// wide, so these are worked out bottom-up without recursion, each position
// once.
struct Span
{
    int lo;      // lowest row
    int hi;      // highest row
    int count;   // leaves
    // 0 for a leaf, otherwise one more than the taller entry.
    int height;
    int firstHi;   // highest row under the first entry (matches only)
    int secondLo;  // lowest row under the second entry (matches only)
};

// Fills `spans` for every position under the given ones; a fault when a match
// lies below itself.
QString ComputeSpans(const QSet<const PlayerNode *> &positions, QHash<const PlayerNode *, Span> &spans)
{
    // Matches whose entries have been pushed; shared by all tops so a cycle is found wherever the
    // walk starts.
    QSet<const PlayerNode *> entered;
    for (const PlayerNode *top : positions) {
        // Each stack entry is a position and whether its entries have already been summed.
        std::vector<std::pair<const PlayerNode *, bool>> open{{top, false}};
        while (!open.empty()) {
            const auto [node, entriesDone] = open.back();
            open.pop_back();
            // Positions reached from an earlier top, or twice from this one, are summed only once.
            if (spans.contains(node))
                continue;
            if (!node->match) {
                const int row = node->info->index;
                // A leaf's run is its own row; its firstHi and secondLo are never read.
                spans.insert(node, {row, row, 1, 0, row, row});
            } else if (!entriesDone) {
                // Seen again before its span exists, the match is still on the current walk, so it
                // lies below itself.
                if (entered.contains(node))
                    return QStringLiteral("%1 lies below itself").arg(Name(node));
                entered.insert(node);
                // Pushed below its entries so it is popped only after both are summed; player1 is
                // pushed last and so walked first.
                open.push_back({node, true});
                open.push_back({node->match->player2, false});
                open.push_back({node->match->player1, false});
            } else {
                const Span a = spans.value(node->match->player1);
                const Span b = spans.value(node->match->player2);
                // Example: player1 covers rows 2 to 3, player2 rows 4 to 6, giving lo 2, hi 6,
                // count 5, firstHi 3, secondLo 4.
                spans.insert(node, {std::min(a.lo, b.lo), std::max(a.hi, b.hi), a.count + b.count,
                                    1 + std::max(a.height, b.height), a.hi, b.lo});
            }
        }
    }
    return {};
}

QString CheckRecords(const Controller &c)
{
    if (c.players.size() != c.entryOrder.size())
        return QStringLiteral("players has %1 records, entryOrder %2").arg(c.players.size()).arg(c.entryOrder.size());
    for (int i = 0; i < c.players.size(); ++i) {
        if (!c.players[i])
            return QStringLiteral("players[%1] is null").arg(i);
        if (c.players[i]->index != i)
            return QStringLiteral("players[%1] has index %2").arg(i).arg(c.players[i]->index);
    }
    // Sets drop duplicates, so comparing their sizes with the lists finds a record held twice.
    const QSet<PlayerInfo *> shown(c.players.cbegin(), c.players.cend());
    const QSet<PlayerInfo *> entered(c.entryOrder.cbegin(), c.entryOrder.cend());
    if (shown.size() != c.players.size())
        return QStringLiteral("players holds a record twice");
    // With equal list sizes and no duplicate in `players`, equal sets also mean `entryOrder` has
    // no duplicate.
    if (shown != entered)
        return QStringLiteral("players and entryOrder hold different records");
    if (c.playerNodes.size() != c.entryOrder.size())
        return QStringLiteral("%1 leaves for %2 players").arg(c.playerNodes.size()).arg(c.entryOrder.size());
    for (int i = 0; i < c.playerNodes.size(); ++i) {
        const PlayerNode *leaf = c.playerNodes[i];
        if (leaf->match)
            return QStringLiteral("playerNodes[%1] is a result node").arg(i);
        // This ties leaf i to entry i, so `playerNodes` follows entry order.
        if (leaf->info != c.entryOrder[i])
            return QStringLiteral("playerNodes[%1] is not the leaf of entryOrder[%1]").arg(i);
    }
    return {};
}

QString CheckTree(const Controller &c)
{
    // Live positions are every leaf and every listed match's result node.
    QSet<const PlayerNode *> positions(c.playerNodes.cbegin(), c.playerNodes.cend());
    const QSet<const MatchNode *> matchSet(c.matches.cbegin(), c.matches.cend());
    if (matchSet.size() != c.matches.size())
        return QStringLiteral("matches holds a match twice");
    for (const MatchNode *m : c.matches)
        positions.insert(&m->result);

    QHash<const PlayerNode *, int> entryCount;
    for (const MatchNode *m : c.matches) {
        if (m->result.match != m)
            return QStringLiteral("a result node does not point to its match");
        if (m->player1 == m->player2)
            return QStringLiteral("a match has the same position twice");
        for (const PlayerNode *entry : {m->player1, m->player2}) {
            // An entry outside the live positions is, for example, the result of a match no longer
            // listed.
            if (!positions.contains(entry))
                return QStringLiteral("a match has an entry that is no live position");
            if (entry->parent != m)
                return QStringLiteral("%1 is an entry of a match but its parent differs").arg(Name(entry));
            if (++entryCount[entry] > 1)
                return QStringLiteral("%1 plays in two matches").arg(Name(entry));
        }
        // Invariant 4: a winner is null or an entry's record.
        const PlayerInfo *winner = m->result.info;
        if (winner && winner != m->player1->info && winner != m->player2->info)
            return QStringLiteral("stale winner '%1' at level %2").arg(winner->name).arg(m->result.level);
    }
    // The other direction: a position's parent must be listed and must name the position as an
    // entry.
    for (const PlayerNode *p : std::as_const(positions)) {
        if (p->parent && !matchSet.contains(p->parent))
            return QStringLiteral("%1 has a parent that is no live match").arg(Name(p));
        if (p->parent && p->parent->player1 != p && p->parent->player2 != p)
            return QStringLiteral("%1 has a parent it does not play in").arg(Name(p));
    }

    QHash<const PlayerNode *, Span> spans;
    // Run only after the link checks, so the walk stays inside live positions and each position
    // has at most one parent.
    const QString loop = ComputeSpans(positions, spans);
    if (!loop.isEmpty())
        return loop;
    for (const PlayerNode *p : std::as_const(positions)) {
        const Span span = spans.value(p);
        // Invariant 3: levels.
        if (!p->match) {
            if (p->level != 0)
                return QStringLiteral("%1 has level %2").arg(Name(p)).arg(p->level);
        } else if (!p->parent) {
            // Example: a final over two semifinals over leaves has height 2 and must have level 2.
            if (p->level != span.height)
                return QStringLiteral("root match has level %1, height %2").arg(p->level).arg(span.height);
        } else if (p->level != p->parent->result.level - 1) {
            return QStringLiteral("match at level %1 under a match at level %2")
                .arg(p->level)
                .arg(p->parent->result.level);
        }
        // Invariant 2: one contiguous run of rows, player1's run first. The
        // rows of distinct leaves differ, so a run is as long as its count.
        if (p->match) {
            // Rows 2, 3 and 5 give count 3 but hi - lo + 1 = 4, so they are not one run.
            if (span.hi - span.lo + 1 != span.count)
                return QStringLiteral("rows under a match at level %1 are not one run").arg(p->level);
            // Player1's highest row must sit right before player2's lowest, so its run comes
            // first.
            if (span.firstHi + 1 != span.secondLo)
                return QStringLiteral("first entry's rows do not directly precede the second's (level %1)").arg(p->level);
            if (p->FirstLeaf()->info->index != span.lo || p->LastLeaf()->info->index != span.hi)
                return QStringLiteral("FirstLeaf/LastLeaf do not bound the run (level %1)").arg(p->level);
        }
    }
    return {};
}

QString CheckItems(const Controller &c)
{
    // The derived matches are drawn like the user's, their slots like leaves.
    const DerivedBracket &derived = c.Derived();
    // One item per leaf and per derived slot, two per match (match and result), user's and derived
    // alike.
    if (c.items.size() != c.playerNodes.size() + 2 * c.matches.size() + derived.Slots().size()
                              + 2 * derived.Matches().size())
        return QStringLiteral("%1 items for %2 leaves and %3 matches (%4 slots and %5 matches derived)")
            .arg(c.items.size())
            .arg(c.playerNodes.size())
            .arg(c.matches.size())
            .arg(derived.Slots().size())
            .arg(derived.Matches().size());
    QSet<const Node *> expected(c.playerNodes.cbegin(), c.playerNodes.cend());
    expected.unite(QSet<const Node *>(derived.Slots().cbegin(), derived.Slots().cend()));
    for (const QList<MatchNode *> *list : {&c.matches, &derived.Matches()}) {
        for (const MatchNode *m : *list) {
            expected.insert(m);
            expected.insert(&m->result);
        }
    }
    QSet<const Node *> seen;
    for (const Item *item : c.items) {
        const Node *node = item->GetNode();
        // Exactly one of the two casts must succeed, and it must agree with IsMatch.
        if (item->IsMatch() != bool(qgraphicsitem_cast<const Match *>(item))
            || item->IsMatch() == bool(qgraphicsitem_cast<const Player *>(item)))
            return QStringLiteral("an item's IsMatch disagrees with its class");
        // A null node casts to null here and is then caught by the test below.
        const bool nodeIsMatch = dynamic_cast<const MatchNode *>(node) != nullptr;
        if (!node || nodeIsMatch != item->IsMatch())
            return QStringLiteral("an item's node is missing or of the wrong kind");
        if (!expected.contains(node))
            return QStringLiteral("an item draws a node that is not in the model");
        // With the count matching above, distinct drawn nodes all taken from `expected` leave no
        // model node undrawn, as far as the expected nodes are distinct.
        if (seen.contains(node))
            return QStringLiteral("two items draw the same node");
        seen.insert(node);
        if (item->scene() != c.scene)
            return QStringLiteral("an item is not in the controller's scene");
    }
    return {};
}

QString CheckOrder(const Controller &c)
{
    // Each match must come strictly before the next by MatchLessThan, so two matches that compare
    // equal also fail.
    for (int i = 0; i + 1 < c.matches.size(); ++i) {
        if (!MatchLessThan(c.matches[i], c.matches[i + 1]))
            return QStringLiteral("matches %1 and %2 are out of playing order").arg(i + 1).arg(i + 2);
    }
    const QList<MatchNode *> &ordered = c.OrderedMatches();
    // Compared by address: the table must point at the very list the controller returns.
    if (c.orderTable && c.orderTable->matchList && c.orderTable->matchList != &ordered)
        return QStringLiteral("the order table shows another list than the controller's");
    // When the playing order is the user's list itself, the loop above has already checked it.
    if (&ordered == &c.matches)
        return {};
    // A playing order holds the user's matches in their order with every
    // derived match among them.
    if (ordered.size() != c.matches.size() + c.Derived().Matches().size())
        return QStringLiteral("the playing order has %1 matches").arg(ordered.size());
    QList<MatchNode *> own;
    // Dropping derived matches must leave exactly the user's list, pointer for pointer and in the
    // same order.
    for (MatchNode *match : ordered) {
        if (!match->result.derived)
            own.append(match);
    }
    if (own != c.matches)
        return QStringLiteral("the playing order does not hold the user's matches in their order");
    return {};
}

// The level of the first decided match above a position, if any, remembered
// for every position on the way up.
std::optional<int> DecidedAbove(const PlayerNode *position, QHash<const PlayerNode *, std::optional<int>> &memo)
{
    QList<const PlayerNode *> path;
    std::optional<int> found;
    // Climbs through the result node of each parent match until a memo hit, a root or a decided
    // parent.
    for (const PlayerNode *p = position;; p = &p->parent->result) {
        const auto known = memo.constFind(p);
        // A position already answered gives its answer to the whole path below it.
        if (known != memo.cend()) {
            found = *known;
            break;
        }
        path.append(p);
        // Reaching a root with nothing decided above gives no level.
        if (!p->parent)
            break;
        // Only the parent is tested, not the position's own match, which the position already
        // stands for.
        if (p->parent->result.info) {
            found = p->parent->result.level;
            break;
        }
    }
    // Every position on the path gets the same answer, since the matches passed over on the way
    // were undecided.
    for (const PlayerNode *p : std::as_const(path))
        memo.insert(p, found);
    return found;
}

// The level of the match in which the player went out, if any: the first
// decided match on the way up from its leaf that the player did not win.
// Its wins run unbroken up from its leaf; above them every winner is another
// player's, since a winner is always a record from below its match (which
// CheckTree has made sure of).
std::optional<int> LostAt(const PlayerNode *leaf, QHash<const PlayerNode *, std::optional<int>> &memo)
{
    const PlayerNode *p = leaf;
    // Climbs past the matches this player won. Example: wins at levels 1 and 2 and another winner
    // at 3 give 3; if level 3 is undecided but level 4 is decided, its winner comes from the other
    // entry, giving 4.
    while (p->parent && p->parent->result.info == leaf->info)
        p = &p->parent->result;
    return DecidedAbove(p, memo);
}

// Under a format with derived matches the places are the format's, which
// its own test checks: the table must show exactly those.
QString CheckFormatRanks(const Controller &c)
{
    // Climbs from the first leaf to the root; reached only when derived matches exist, so there is
    // at least one leaf.
    const PlayerNode *top = c.playerNodes.constFirst();
    while (top->parent)
        top = &top->parent->result;
    const TournamentFormat derivation(c.Format(), top->match);
    // Winners of the derived matches in their list order, null where undecided.
    QList<const PlayerInfo *> winners;
    for (const MatchNode *match : c.Derived().Matches())
        winners.append(match->result.info);
    const QHash<const PlayerInfo *, int> places = derivation.Resolve(winners).places;
    for (const PlayerInfo *record : c.players) {
        // A record the format gives no place must have NoRank.
        const int expected = places.value(record, NoRank);
        if (record->rank != expected)
            return QStringLiteral("'%1' has rank %2, expected %3").arg(record->name).arg(record->rank).arg(expected);
    }
    return {};
}

QString CheckRanks(const Controller &c)
{
    // Formats with derived matches are checked against the format's own places instead of the
    // recount below.
    if (c.Format() != TournamentFormat::SingleElimination && !c.Derived().Matches().isEmpty())
        return CheckFormatRanks(c);
    QHash<const PlayerNode *, std::optional<int>> memo;
    QHash<const PlayerInfo *, std::optional<int>> lost;
    std::vector<int> lostLevels;
    // Players not yet out anywhere; they are ranked only when exactly one is left.
    int unplaced = 0;
    for (const PlayerNode *leaf : c.playerNodes) {
        lost[leaf->info] = LostAt(leaf, memo);
        if (!lost[leaf->info])
            ++unplaced;
    }
    for (const PlayerInfo *record : c.players) {
        if (const std::optional<int> level = lost.value(record))
            lostLevels.push_back(*level);
    }
    std::sort(lostLevels.begin(), lostLevels.end());
    for (const PlayerInfo *record : c.players) {
        int expected = NoRank;
        if (const std::optional<int> level = lost.value(record)) {
            // One place for every player out later.
            const auto later = std::upper_bound(lostLevels.cbegin(), lostLevels.cend(), *level);
            expected = 1 + unplaced + int(lostLevels.cend() - later);
        } else if (c.players.size() > 1 && unplaced == 1) {
            expected = 1;
        }
        if (record->rank != expected)
            return QStringLiteral("'%1' has rank %2, expected %3").arg(record->name).arg(record->rank).arg(expected);
    }

    if (!c.resultTable)
        return {};
    const QVector<PlayerInfo *> &rows = c.resultTable->rows;
    // Same size and same set: every player has exactly one row.
    if (rows.size() != c.players.size()
        || QSet<PlayerInfo *>(rows.cbegin(), rows.cend()) != QSet<PlayerInfo *>(c.players.cbegin(), c.players.cend()))
        return QStringLiteral("the result table's rows are not the players");
    // Unplaced first, then ascending place; equal keys in display order.
    auto key = [&](const PlayerInfo *r) {
        const bool placed = lost.value(r).has_value() || r->rank != NoRank;
        const bool champion = placed && !lost.value(r).has_value();
        // Unplaced records key (0, 0, index), the champion (0, 1, index), others (1, rank, index);
        // the index makes every key distinct.
        return std::make_tuple(placed && !champion ? 1 : 0, placed ? r->rank : 0, r->index);
    };
    for (int i = 0; i + 1 < rows.size(); ++i) {
        // Keys must rise strictly, so equal places keep display order.
        if (!(key(rows[i]) < key(rows[i + 1])))
            return QStringLiteral("result rows %1 and %2 are out of order").arg(i + 1).arg(i + 2);
    }
    return {};
}

} // namespace

QString Violation(const Controller &controller)
{
    // The order matters: each check assumes what the ones before it have proved.
    for (auto check : {CheckRecords, CheckTree, CheckItems, CheckOrder, CheckRanks}) {
        const QString fault = check(controller);
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}

QList<PlayerNode *> Positions(const Controller &controller)
{
    QList<PlayerNode *> positions = controller.playerNodes;
    for (MatchNode *match : controller.matches)
        positions.append(&match->result);
    return positions;
}

MatchNode *Join(Controller *controller, PlayerNode *target, PlayerNode *source)
{
    // Q_ASSERT only fires in debug builds; the join is made either way.
    Q_ASSERT(controller->CanMakeMatch(target, source));
    return controller->MakeMatch(target, source);
}

QList<QList<MatchNode *>> FullBracket(Controller *controller, QList<PlayerNode *> positions)
{
    QList<QList<MatchNode *>> rounds;
    while (positions.size() > 1) {
        QList<PlayerNode *> next;
        rounds.append(QList<MatchNode *>());
        // Pairs positions 0 and 1, 2 and 3, and so on, the later one as target; only results go
        // on, so 8 positions give rounds of 4, 2 and 1 matches.
        for (int i = 0; i + 1 < positions.size(); i += 2) {
            MatchNode *m = Join(controller, positions[i + 1], positions[i]);
            rounds.last().append(m);
            next.append(&m->result);
        }
        positions = next;
    }
    return rounds;
}

Fixture::Fixture()
{
    MakeScene();
    // The controller gets the fixture's own tables by address, so the fixture must outlive it.
    controller = new Controller(scene, view, proxy, &orderTable, &resultTable, nullptr);
}

Fixture::~Fixture()
{
    // The controller goes first, while the view and scene it was given still exist.
    delete controller;
    delete view;
    delete scene;
}

void Fixture::NewDocument()
{
    // The old scene and view are kept until the controller has been moved onto the new ones.
    QGraphicsScene *oldScene = scene;
    MyGraphicsView *oldView = view;
    MakeScene();
    controller->Reset(scene, view, proxy);
    delete oldView;
    delete oldScene;
}

void Fixture::MakeScene()
{
    scene = new QGraphicsScene;
    view = new MyGraphicsView(scene, nullptr);
    view->resize(640, 480);
    button = new QPushButton(QStringLiteral("Add Player..."));
    // The scene takes ownership of the proxy and the proxy of the button, so deleting the scene
    // frees both.
    proxy = scene->addWidget(button);
}

PlayerNode *Fixture::Add(const QString &name)
{
    return BracketFixture::AddPlayer(*controller, name);
}

QList<PlayerNode *> Fixture::AddNumbered(int n)
{
    QList<PlayerNode *> leaves;
    // Names run "P1" to "Pn"; n of 0 or less adds nothing.
    for (int i = 1; i <= n; ++i)
        leaves.append(Add(QStringLiteral("P%1").arg(i)));
    return leaves;
}

QStringList Fixture::Rows() const
{
    return BracketFixture::Names(controller->players);
}

QString Retrace(const Controller &controller, QUndoStack &history, const QList<QByteArray> &documents,
                const std::function<QByteArray()> &picture)
{
    // A step must both pass every model check and reproduce its document exactly.
    const auto check = [&](int index, const char *step) {
        const QString violation = Violation(controller);
        if (!violation.isEmpty())
            return QStringLiteral("%1 to step %2: %3").arg(QLatin1String(step)).arg(index).arg(violation);
        const QByteArray now = picture();
        if (now != documents.at(index))
            return QStringLiteral("%1 to step %2 gave\n%3\ninstead of\n%4")
                .arg(QLatin1String(step))
                .arg(index)
                .arg(QString::fromUtf8(now), QString::fromUtf8(documents.at(index)));
        return QString();
    };
    // Expects the stack at its end and one document more than commands: undoing command i returns
    // to documents[i]. With 3 commands, undos give documents 2, 1, 0.
    for (int index = int(history.count()) - 1; index >= 0; --index) {
        history.undo();
        if (const QString failure = check(index, "undo"); !failure.isEmpty())
            return failure;
    }
    // Redoes from the start: the first redo must give documents[1], since documents[0] is the
    // state before any step.
    for (int index = 1; index < documents.size(); ++index) {
        history.redo();
        if (const QString failure = check(index, "redo"); !failure.isEmpty())
            return failure;
    }
    return QString();
}

} // namespace ModelCheck
