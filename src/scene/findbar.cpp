#include "scene/findbar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>

#include "app/controller.h"
#include "model/node.h"
#include "scene/item.h"
#include "scene/saferichtext.h"
#include "scene/view.h"

namespace {

// What the drawing shows of a name, case-folded for comparing.
QString FoldedPlainText(const QString &name)
{
    // Most names carry no markup; they lay out as themselves, but for runs
    // of white space, without the cost of a rich-text parse.
    if (!name.contains(QLatin1Char('<')) && !name.contains(QLatin1Char('&')))
        return name.simplified().toCaseFolded();
    // Made shallow first, as for drawing: Qt's importer takes time that grows
    // faster than the depth of the markup.
    return QTextDocumentFragment::fromHtml(SafeRichText::Sanitised(name)).toPlainText().simplified().toCaseFolded();
}

// Asks for memory about to be read, so that the wait for it overlaps other work.
inline void Prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

QToolButton *Button(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(Controller *controller, QWidget *parent)
    : QWidget(parent),
      controller(controller),
      label(new QLabel(this)),
      edit(new QLineEdit(this)),
      previous(Button(this)),
      next(Button(this)),
      close(Button(this)),
      status(new QLabel(this))
{
    edit->setObjectName(QStringLiteral("findEdit"));
    edit->setClearButtonEnabled(true);
    // It lies over the drawing, which must not show through.
    setAutoFillBackground(true);
    edit->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    // The viewport narrows when the vertical scroll bar comes.
    if (auto *view = qobject_cast<QAbstractScrollArea *>(parent))
        view->viewport()->installEventFilter(this);
    status->setObjectName(QStringLiteral("findStatus"));

    label->setBuddy(edit);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    Retranslate();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(status);
    layout->addStretch();
    layout->addWidget(close);

    connect(edit, &QLineEdit::textChanged, this, &FindBar::Find);
    connect(previous, &QToolButton::clicked, this, &FindBar::FindPrevious);
    connect(next, &QToolButton::clicked, this, &FindBar::FindNext);
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    hide();
}

void FindBar::Retranslate()
{
    label->setText(tr("Find:"));
    previous->setText(tr("Previous"));
    next->setText(tr("Next"));
    close->setText(tr("Close"));
    close->setToolTip(tr("Close"));
    ShowStatus();
}

void FindBar::changeEvent(QEvent *event)
{
    // The main window's own words change with the language; the bar, made
    // with its view, may outlive several changes.
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
        // Other words, another font: the band above the drawing may need
        // another height.
        if (isVisible()) {
            Place();
            Reserve(height());
        }
    }
    QWidget::changeEvent(event);
}

void FindBar::Open()
{
    // The band first, so that a player found below lies in the room left.
    Place();
    Reserve(height());
    if (edit->text().isEmpty()) {
        // No results to lose: the candidates are worked out ahead of the
        // first keystroke.
        Search();
    } else if (Stale()) {
        // The document changed while the bar was closed, and the last
        // results may name rows that moved or are gone.
        if (!SearchAgain() && !hits.isEmpty())
            current = 0;
        ShowCurrent();
    }
    show();
    raise();
    edit->setFocus(Qt::ShortcutFocusReason);
    edit->selectAll();
}

void FindBar::FindNext()
{
    Step(1);
}

void FindBar::FindPrevious()
{
    Step(-1);
}

void FindBar::Place()
{
    // Across the top of the view, in the band it keeps free above the
    // drawing, which stays usable below it; beside the vertical scroll bar,
    // not under it, so that it is as wide as the drawing shown.
    QWidget *over = parentWidget();
    if (!over)
        return;
    const QRect room = over->contentsRect();
    QRect span = room;
    if (auto *view = qobject_cast<QAbstractScrollArea *>(over))
        span = view->viewport()->geometry();
    setGeometry(span.x(), room.y(), span.width(), sizeHint().height());
}

void FindBar::Reserve(int height)
{
    if (auto *view = qobject_cast<MyGraphicsView *>(parentWidget())) {
        reserved = height;
        view->ReserveTop(height);
    }
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edit && event->type() == QEvent::Resize)
        Place();
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool back = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            Step(back ? -1 : 1);
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::Close()
{
    hide();
    Reserve(0);
    if (controller->view)
        controller->view->setFocus(Qt::OtherFocusReason);
}

void FindBar::Find()
{
    Search();
    if (!hits.isEmpty())
        current = 0;
    ShowCurrent();
}

void FindBar::Search()
{
    UpdateCandidates();
    occupants = Occupants();
    hits.clear();
    current = -1;
    const QString folded = edit->text().simplified().toCaseFolded();
    if (folded.isEmpty())
        return;
    // The candidates are in row order, and the slots' rows follow the players'.
    QVector<bool> matching(candidates.size(), false);
    for (int i = 0; i < candidates.size(); ++i) {
        if (candidates[i].folded.contains(folded)) {
            matching[i] = true;
            hits.append({i, -1});
        }
    }
    const qsizetype ownRows = hits.size();
    for (const Occupant &occupant : std::as_const(occupants)) {
        if (matching.value(occupant.info->index))
            hits.append({occupant.info->index, occupant.row});
    }
    std::sort(hits.begin() + ownRows, hits.end(), [](const Hit &a, const Hit &b) { return a.slotRow < b.slotRow; });
}

bool FindBar::SearchAgain()
{
    // By serial number: the record shown may be gone, and its memory taken
    // by another; an undo brings a player back with the serial it had. A
    // derived slot is the same while its row is.
    const int shown = current >= 0 ? candidates[hits[current].candidate].serial : -1;
    const int shownSlot = current >= 0 ? hits[current].slotRow : -1;
    Search();
    for (int i = 0; i < hits.size(); ++i) {
        if (candidates[hits[i].candidate].serial == shown && hits[i].slotRow == shownSlot) {
            current = i;
            return true;
        }
    }
    return false;
}

bool FindBar::Stale() const
{
    return playersVersion != controller->playersVersion || rowsVersion != controller->rowsVersion
           || occupants != Occupants();
}

QVector<FindBar::Occupant> FindBar::Occupants() const
{
    QVector<Occupant> held;
    for (const PlayerNode *slot : controller->Derived().Slots()) {
        if (slot->info)
            held.append({slot->Row(), slot->info});
    }
    return held;
}

void FindBar::UpdateCandidates()
{
    if (!Stale())
        return;
    playersVersion = controller->playersVersion;
    rowsVersion = controller->rowsVersion;

    // A player keeps its serial number wherever its row goes, and in the new
    // record an undo makes for it, so the old candidates are found by it in
    // one pass whatever moved. The name decides whether one still holds.
    int serials = 0;
    for (const Candidate &candidate : std::as_const(candidates))
        serials = std::max(serials, candidate.serial + 1);
    QVector<int> oldRow(serials, -1);
    for (int row = 0; row < candidates.size(); ++row)
        oldRow[candidates[row].serial] = row;

    const auto oldRowOf = [&](const PlayerInfo *info) { return info->serial < serials ? oldRow[info->serial] : -1; };

    const QVector<PlayerInfo *> &players = controller->players;
    QVector<Candidate> updated;
    updated.reserve(players.size());
    // The records lie scattered over memory, and after the rows move so do
    // the old candidates: reading each one only when its turn comes would
    // wait for memory most of the time. Fetching the records a few rows on,
    // and the candidates of those whose records came already, overlaps that.
    constexpr qsizetype Ahead = 8;
    for (qsizetype i = 0; i < players.size(); ++i) {
        if (i + 2 * Ahead < players.size())
            Prefetch(players[i + 2 * Ahead]);
        if (i + Ahead < players.size()) {
            const int ahead = oldRowOf(players[i + Ahead]);
            if (ahead >= 0)
                Prefetch(candidates.constData() + ahead);
        }
        const PlayerInfo *info = players[i];
        const int row = oldRowOf(info);
        if (row >= 0 && (candidates[row].name.isSharedWith(info->name) || candidates[row].name == info->name)) {
            updated.append(std::move(candidates[row]));
            updated.last().info = info;
        } else {
            updated.append({info, info->serial, info->name, FoldedPlainText(info->name)});
        }
    }
    candidates = std::move(updated);
}

void FindBar::Step(int step)
{
    if (Stale() && !SearchAgain()) {
        // The player shown last is no longer a match: the first match
        // either way is the nearest thing to a next one.
        if (!hits.isEmpty())
            current = step > 0 ? 0 : hits.size() - 1;
        ShowCurrent();
        return;
    }
    if (hits.isEmpty())
        return;
    current = (current + step + hits.size()) % hits.size();
    ShowCurrent();
}

void FindBar::ShowCurrent()
{
    // The results are of the document as it is, and one of them is current.
    Q_ASSERT(!Stale());
    Q_ASSERT(current < hits.size() && (current >= 0 || hits.isEmpty()));
    ShowStatus();
    if (!controller->scene || edit->text().isEmpty())
        return;
    controller->scene->clearSelection();
    if (current < 0)
        return;
    if (Player *item = ItemOf(hits[current])) {
        item->setSelected(true);
        controller->view->ensureVisible(item, 50, 50);
    }
}

void FindBar::ShowStatus()
{
    QPalette palette;
    if (edit->text().isEmpty())
        status->clear();
    else if (hits.isEmpty())
        status->setText(tr("No match"));
    else
        status->setText(tr("%1 of %2").arg(current + 1).arg(hits.size()));
    if (!edit->text().isEmpty() && hits.isEmpty())
        palette.setColor(QPalette::Base, QColor(255, 208, 208));
    edit->setPalette(palette);
}

Player *FindBar::ItemOf(const Hit &hit) const
{
    if (hit.slotRow < 0)
        return ItemOf(candidates[hit.candidate].info);
    for (const PlayerNode *slot : controller->Derived().Slots()) {
        if (slot->Row() == hit.slotRow)
            return qgraphicsitem_cast<Player *>(controller->ItemOf(slot));
    }
    return nullptr;
}

Player *FindBar::ItemOf(const PlayerInfo *info) const
{
    const int entry = controller->entryOrder.indexOf(info);
    if (entry < 0 || entry >= controller->playerNodes.size())
        return nullptr;
    return qgraphicsitem_cast<Player *>(controller->ItemOf(controller->playerNodes[entry]));
}
