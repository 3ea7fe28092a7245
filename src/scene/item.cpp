#include "scene/item.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QMenu>

#include "app/controller.h"
#include "model/node.h"
#include "model/options.h"
#include "scene/band.h"
#include "scene/logoimage.h"
#include "scene/openentry.h"
#include "scene/richtextitem.h"
#include "scene/saferichtext.h"

bool rebuildAll = false;

void UpdateExtents(double w, double h)
{
    if (w < 0 || h < 0) {
        Layout::W = 0;
        Layout::H = 0;
        Layout::S = -1;
        PositionMemo::Forget();
        return;
    }
    if (w <= Layout::W && h <= Layout::H)
        return;
    if (h > Layout::H)
        PositionMemo::Forget();
    Layout::W = qMax(Layout::W, w);
    Layout::H = qMax(Layout::H, h);
    if (Layout::S < 0)
        Layout::S = int(qMin(w, h));
    rebuildAll = true;
}

namespace {

// Moving an item repaints it, so positions that did not really change are
// left alone. True when the item moved.
bool MoveTo(QGraphicsItem *item, const QPointF &to)
{
    const QPointF from = item->pos();
    if (qAbs(from.x() - to.x()) <= 1e-12 && qAbs(from.y() - to.y()) <= 1e-12)
        return false;
    item->setPos(to);
    return true;
}

QPixmap *placeholder = nullptr;
QSize placeholderSize;

void DropPlaceholder()
{
    delete placeholder;
    placeholder = nullptr;
}

// Every undecided match shows the same placeholder, so it is decoded and
// scaled once per size and shared by all of them. A pixmap must go before
// the application object does, so it is dropped with it.
QPixmap Placeholder(const QSize &target)
{
    if (!placeholder) {
        placeholder = new QPixmap;
        qAddPostRoutine(DropPlaceholder);
    }
    if (placeholder->isNull() || placeholderSize != target) {
        *placeholder = QPixmap::fromImage(LogoImage::Read(QStringLiteral(":/images/unknown.png"), target));
        placeholderSize = target;
    }
    return *placeholder;
}

// Taking the child out of the group first keeps the group's bounding
// rectangle in step with the children it still has.
template <typename T>
void DropChild(QGraphicsItemGroup *group, T *&child)
{
    if (!child)
        return;
    group->removeFromGroup(child);
    delete child;
    child = nullptr;
}

// A connector line that works its bounding rectangle out once for each line
// and pen. QGraphicsLineItem strokes the whole outline on every call, and the
// scene asks on every move, every index update and every paint.
class ConnectorLine : public QGraphicsLineItem
{
public:
    explicit ConnectorLine(const QLineF &line) : QGraphicsLineItem(line) {}

    QRectF boundingRect() const override
    {
        const QLineF current = line();
        const QPen currentPen = pen();
        if (!measured || current != measuredLine || currentPen != measuredPen) {
            bounds = QGraphicsLineItem::boundingRect();
            measuredLine = current;
            measuredPen = currentPen;
            measured = true;
        }
        return bounds;
    }

private:
    mutable bool measured = false;
    mutable QLineF measuredLine;
    mutable QPen measuredPen;
    mutable QRectF bounds;
};

RichTextItem *MakeText(const QString &text, bool plain, int pointSize, const QColor &color)
{
    QFont font;
    font.setPointSize(pointSize);
    return plain ? RichTextItem::Plain(text, font, color) : new RichTextItem(text, font, color);
}

// Position of the match in the controller's match order, as the 1-based
// running number the user sees; 0 when it is not listed.
int RunningNumber(MatchNode *match)
{
    return theController->MatchNumber(match);
}

// What an open entry waits for, named after the match that feeds it;
// nothing while that match has no number to show.
QString OpenText(const PlayerNode *entry)
{
    const int number = theController->MatchNumber(entry->Feeder());
    return number > 0 || entry->NotNeeded() ? OpenEntry::Text(entry, number) : QString();
}

QString EntryText(PlayerNode *entry)
{
    return entry->info ? SafeRichText::Abridged(entry->info->name) : OpenText(entry);
}

} // namespace

// ------------------------------------------------------------------ Item

// A repaint and the scene's searches skip the group with all its parts when
// its extent misses the area, and its band covers it by that extent alone.
// The group must then cover its children wherever they go, so it keeps their
// extent itself, where a plain group keeps only what it had when a child
// last joined or left.
Item::Item()
{
    setFlag(ItemContainsChildrenInShape);
}

QRectF Item::boundingRect() const
{
    return extent;
}

void Item::Refit()
{
    const QRectF now = childrenBoundingRect();
    if (now == extent)
        return;
    prepareGeometryChange();
    extent = now;
    // The band must cover the new extent.
    if (auto *band = qgraphicsitem_cast<Band *>(parentItem()))
        band->Stale();
}

// ---------------------------------------------------------------- Player

Player::Player(PlayerNode *node) : node(node), shownInfo(node->info), shownNotNeeded(node->NotNeeded())
{
    BuildContent();
}

bool Player::IsMatch() const
{
    return false;
}

Node *Player::GetNode() const
{
    return node;
}

QRectF Player::ExtentRect(bool showRoundNumber) const
{
    if (showRoundNumber || shownInfo || node->source)
        return boundingRect();
    return QRectF(0, 0, 0, 0);
}

bool Player::Content::operator==(const Content &other) const
{
    return picturePath == other.picturePath && pictureSize == other.pictureSize && hasName == other.hasName
        && nameHtml == other.nameHtml && namePlain == other.namePlain && nameSize == other.nameSize && nameColor == other.nameColor
        && hasMemo == other.hasMemo && memoHtml == other.memoHtml && memoSize == other.memoSize
        && memoColor == other.memoColor;
}

void Player::UpdateContent()
{
    if (node->info == shownInfo && node->NotNeeded() == shownNotNeeded && !rebuildAll
        && (!shownInfo || !shownInfo->redraw))
        return;
    shownInfo = node->info;
    shownNotNeeded = node->NotNeeded();
    // An edited record is read again even when its texts look the same: its
    // logo file may have been replaced.
    if ((!shownInfo || !shownInfo->redraw) && Describe() == built)
        return;
    // The group stays in its scene: taking it out and back in would make the
    // scene renumber all its items. At the origin, the new children keep the
    // places ArrangeContent gives them when they join.
    setPos(0, 0);
    DropChild(this, logo);
    DropChild(this, nameText);
    DropChild(this, memoText);
    BuildContent();
}

bool Player::UpdatePosition()
{
    // Only the slot of an undecided match moves within its column, which it
    // is centred in.
    if (arrangedAsSlot != !shownInfo || (!shownInfo && arrangedWidth != Layout::W)) {
        ArrangeContent();
        Refit();
    }
    return MoveTo(this, node->Position());
}

Player::Content Player::Describe() const
{
    const Options &options = *theOptions;
    const int S = Layout::S;
    Content content;

    content.pictureSize = options.iconSize;
    if (!shownInfo) {
        content.picturePath = QStringLiteral(":/images/unknown.png");
        if (S >= 0 && S < options.iconSize.width() && S < options.iconSize.height())
            content.pictureSize = QSize(S, S);
    } else if (!shownInfo->logoFile.isEmpty()) {
        content.picturePath = shownInfo->logoFile;
    }

    if (!shownInfo && node->source) {
        // An open slot says whom it waits for, in plain text: a bracket has
        // thousands of them, and no HTML to parse.
        content.hasName = true;
        content.nameHtml = OpenText(node);
        content.namePlain = true;
        content.nameColor = options.playerFontColor;
        content.nameSize = options.playerFontSize;
    } else if (shownInfo || theController->showRoundNumber) {
        content.hasName = true;
        const int number = theController->showRoundNumber ? RunningNumber(node->match) : 0;
        if (number > 0)
            content.nameHtml += QLatin1Char('#') + QString::number(number);
        content.nameColor = options.playerFontColor;
        if (shownInfo && shownInfo->name.trimmed().isEmpty()) {
            // A blank name would draw as a sliver that no click can hit, so
            // the drawing (and only the drawing) says that the name is missing.
            content.nameHtml += QStringLiteral(" <i>%1</i>").arg(QObject::tr("(no name)").toHtmlEscaped());
            content.nameColor.setAlphaF(content.nameColor.alphaF() * 0.5f);
        } else if (shownInfo) {
            content.nameHtml += QLatin1Char(' ') + shownInfo->name;
        }
        content.nameSize = options.playerFontSize;
    }

    if (options.memoFontSize > 0 && shownInfo && !shownInfo->memo.isEmpty()) {
        content.hasMemo = true;
        content.memoHtml = shownInfo->memo;
        content.memoSize = options.memoFontSize;
        content.memoColor = options.memoFontColor;
    }
    return content;
}

void Player::BuildContent()
{
    built = Describe();

    QPixmap picture;
    if (!shownInfo)
        picture = Placeholder(built.pictureSize);
    else if (!built.picturePath.isEmpty())
        picture = QPixmap::fromImage(LogoImage::Read(built.picturePath, built.pictureSize));
    if (!picture.isNull())
        logo = new QGraphicsPixmapItem(picture);

    if (built.hasName)
        nameText = MakeText(built.nameHtml, built.namePlain, built.nameSize, built.nameColor);
    if (built.hasMemo)
        memoText = MakeText(built.memoHtml, false, built.memoSize, built.memoColor);

    ArrangeContent();
    if (logo)
        addToGroup(logo);
    if (nameText)
        addToGroup(nameText);
    if (memoText)
        addToGroup(memoText);
    Refit();
    setPos(node->Position());
    setFlag(ItemIsSelectable);
}

void Player::ArrangeContent()
{
    arrangedAsSlot = !shownInfo;
    arrangedWidth = Layout::W;
    const double logoW = logo ? logo->boundingRect().width() : 0;
    const double logoH = logo ? logo->boundingRect().height() : 0;
    const double nameW = nameText ? nameText->boundingRect().width() : 0;
    const double nameH = nameText ? nameText->boundingRect().height() : 0;
    const double memoW = memoText ? memoText->boundingRect().width() : 0;
    const double memoH = memoText ? memoText->boundingRect().height() : 0;
    const double textW = qMax(nameW, memoW);
    const double textH = nameH + memoH;
    const double contentW = logoW + textW + (logo && nameText ? 3 : 0);

    // Only the empty slot of an undecided match is centred in its column;
    // players start at the column's left edge.
    double x0 = 0;
    if (!shownInfo && (Layout::W - contentW) / 2 >= 0)
        x0 = (Layout::W - contentW) / 2;
    const double top = -textH / 2;

    if (shownInfo) {
        if (logo)
            MoveTo(logo, QPointF(x0, -logoH / 2));
        const double x = logo ? x0 + logoW + 3 : x0;
        if (nameText)
            MoveTo(nameText, QPointF(x, top));
        if (memoText)
            MoveTo(memoText, QPointF(x, nameText ? top + nameH : top));
    } else {
        if (nameText)
            MoveTo(nameText, QPointF(x0, top));
        if (logo)
            MoveTo(logo, QPointF(nameText ? x0 + textW + 3 : x0, -logoH / 2));
    }
}

void Player::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ExecMenu(event->screenPos());
}

void Player::ExecMenu(const QPoint &screenPos)
{
    MatchNode *match = node->match;
    PlayerNode *position = node;
    const int current = match ? match->CheckedWinner() : -1;

    QString first;
    QString second;
    if (match) {
        // A menu takes '&' for the mark of an access key: names show theirs.
        first = EntryText(match->player1).replace(QLatin1Char('&'), QLatin1String("&&"));
        second = EntryText(match->player2).replace(QLatin1Char('&'), QLatin1String("&&"));
    }

    QMenu menu;
    QMenu *winnerMenu = menu.addMenu(QObject::tr("Set &Winner"));
    auto *choices = new QActionGroup(&menu);
    QAction *firstAction = winnerMenu->addAction(QObject::tr("Player&1: %1").arg(first));
    QAction *secondAction = winnerMenu->addAction(QObject::tr("Player&2: %1").arg(second));
    QAction *noneAction = winnerMenu->addAction(QObject::tr("&N/A"));
    for (QAction *action : {firstAction, secondAction, noneAction}) {
        action->setCheckable(true);
        choices->addAction(action);
    }
    (current == 0 ? firstAction : current == 1 ? secondAction : noneAction)->setChecked(true);
    // A match that is not needed takes no result.
    const bool settable = theController->CanSetResult(match);
    winnerMenu->setEnabled(settable);
    QAction *scoreAction = menu.addAction(QObject::tr("Set &Score..."));
    scoreAction->setEnabled(settable);
    QAction *clearScoreAction = menu.addAction(QObject::tr("&Clear Score"));
    clearScoreAction->setEnabled(match && match->score);
    menu.addSeparator();
    QAction *deleteAction = menu.addAction(QObject::tr("&Delete"));
    // Derived matches follow the user's bracket and are not its parts.
    deleteAction->setEnabled(!node->derived);

    // The chosen command may rebuild or destroy this very item, so nothing
    // of it is touched once the menu has returned.
    QAction *chosen = menu.exec(screenPos);
    if (!chosen)
        return;
    if (chosen == firstAction)
        theController->SetWinner(match, 0);
    else if (chosen == secondAction)
        theController->SetWinner(match, 1);
    else if (chosen == noneAction)
        theController->SetWinner(match, -1);
    else if (chosen == scoreAction)
        theController->EditScore(match);
    else if (chosen == clearScoreAction)
        theController->ClearScore(match);
    else if (chosen == deleteAction)
        theController->DeleteNode(position);
}

void Player::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!node->info) {
        Item::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    theController->EditPlayer(node->info);
}

// ----------------------------------------------------------------- Match

Match::Match(MatchNode *node) : node(node), shownWinner(-1), shownLevel(node->result.level)
{
    BuildLines();
    Refit();
}

bool Match::IsMatch() const
{
    return true;
}

Node *Match::GetNode() const
{
    return node;
}

QRectF Match::ExtentRect(bool) const
{
    return QRectF(0, 0, 0, 0);
}

bool Match::Geometry::operator==(const Geometry &other) const
{
    return lines == other.lines && normalPen == other.normalPen && winnerPen == other.winnerPen;
}

void Match::UpdateContent()
{
    const int state = node->CheckedWinner();
    // Lines that would come out the same are kept, pens and all.
    if ((node->result.level != shownLevel || rebuildAll) && !(Measure() == built)) {
        shownLevel = node->result.level;
        setPos(0, 0);
        for (QList<QGraphicsLineItem *> *lines : {&player1Lines, &player2Lines, &resultLines}) {
            for (QGraphicsLineItem *&line : *lines)
                DropChild(this, line);
            lines->clear();
        }
        BuildLines();
        ApplyPens(state);
        ShowScore(true);
        Refit();
        return;
    }
    shownLevel = node->result.level;
    // Most matches are left as they are, and keep their extent.
    const bool penChange = state != shownWinner;
    if (penChange)
        ApplyPens(state);
    if (ShowScore(false) || penChange)
        Refit();
}

bool Match::UpdatePosition()
{
    const QPointF r = node->result.Position();
    return MoveTo(this, QPointF(r.x() - theOptions->xSpace / 2.0, r.y()));
}

Match::Geometry Match::Measure() const
{
    const double xs = theOptions->xSpace;
    const QPointF r = node->result.Position();
    const QPointF a = node->player1->Position();
    const QPointF b = node->player2->Position();
    const QPointF o(r.x() - xs / 2, r.y());
    const double a0 = a.x() - o.x() + Layout::W + 0.05 * xs;
    const double b0 = b.x() - o.x() + Layout::W + 0.05 * xs;
    Geometry geometry;
    geometry.lines = {QLineF(QPointF(a0, a.y() - r.y()), QPointF(0, a.y() - r.y())),
                      QLineF(QPointF(0, a.y() - r.y()), QPointF(0, 0)),
                      QLineF(QPointF(b0, b.y() - r.y()), QPointF(0, b.y() - r.y())),
                      QLineF(QPointF(0, b.y() - r.y()), QPointF(0, 0)),
                      QLineF(QPointF(0, 0), QPointF(0.45 * xs, 0))};
    geometry.normalPen = QPen(QBrush(theOptions->lineColor), theOptions->lineThickness);
    geometry.winnerPen = QPen(QBrush(theOptions->winnerLineColor), theOptions->winnerLineThickness);
    return geometry;
}

void Match::BuildLines()
{
    built = Measure();
    const double xs = theOptions->xSpace;
    const QPointF r = node->result.Position();
    const QPointF o(r.x() - xs / 2, r.y());

    auto add = [this](QList<QGraphicsLineItem *> &lines, const QLineF &segment) {
        auto *line = new ConnectorLine(segment);
        line->setPen(built.normalPen);
        addToGroup(line);
        lines.append(line);
    };
    add(player1Lines, built.lines[0]);
    add(player1Lines, built.lines[1]);
    add(player2Lines, built.lines[2]);
    add(player2Lines, built.lines[3]);
    add(resultLines, built.lines[4]);
    setPos(o);
}

bool Match::ScoreLook::operator==(const ScoreLook &other) const
{
    return score == other.score && font == other.font && color == other.color;
}

bool Match::ShowScore(bool relaid)
{
    // Most matches have no score, and nothing to take away either.
    if (!node->score && !score1Text)
        return false;
    ScoreLook look;
    look.score = node->score;
    if (theOptions->memoFontSize > 0)
        look.font.setPointSize(theOptions->memoFontSize);
    look.color = theOptions->memoFontColor;
    if (!relaid && look == shownScore)
        return false;
    shownScore = look;
    DropChild(this, score1Text);
    DropChild(this, score2Text);
    if (!look.score)
        return true;

    // Just above the line and short of the joint, clear of the wider pen.
    const double clearance = qMax(built.normalPen.widthF(), built.winnerPen.widthF()) / 2;
    auto add = [this, &look, clearance](int points, const QLineF &line) {
        auto *label = new QGraphicsSimpleTextItem(QString::number(points));
        label->setFont(look.font);
        label->setBrush(look.color);
        const QRectF bounds = label->boundingRect();
        // The group keeps a child's place in the scene when it takes it in.
        label->setPos(mapToScene(line.p2() - QPointF(clearance + 1 + bounds.width(), clearance + bounds.height())));
        addToGroup(label);
        return label;
    };
    score1Text = add(look.score->first, built.lines[0]);
    score2Text = add(look.score->second, built.lines[2]);
    return true;
}

void Match::ApplyPens(int state)
{
    shownWinner = state;
    const QPen &winnerPen = built.winnerPen;
    const QPen &normalPen = built.normalPen;
    auto apply = [](const QList<QGraphicsLineItem *> &lines, const QPen &pen) {
        for (QGraphicsLineItem *line : lines)
            line->setPen(pen);
    };
    apply(player1Lines, state == 0 ? winnerPen : normalPen);
    apply(player2Lines, state == 1 ? winnerPen : normalPen);
    apply(resultLines, state != -1 ? winnerPen : normalPen);
}
