#include "pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <iterator>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "files/prompt.h"
#include "logos.h"
#include "model/settingsstore.h"
#include "net/sharesession.h"
#include "output/documentoutput.h"
#include "output/pdfexport.h"
#include "output/printdialog.h"
#include "scene/findbar.h"
#include "scene/item.h"
#include "scene/view.h"

namespace {

struct SamplePlayer
{
    const char *name;
    const char *memo;
    QRgb color;
};

const SamplePlayer EnglishPlayers[] = {
    {"Anna Berg", "North Club", 0xc0392b},  {"Ben Carter", "River Club", 0x2471a3},
    {"Chloe Dunn", "North Club", 0xc0392b}, {"David Evans", "Lakeside", 0x1e8449},
    {"Emma Fox", "River Club", 0x2471a3},   {"Frank Green", "Hillview", 0xb9770e},
    {"Grace Hall", "Lakeside", 0x1e8449},   {"Henry Irwin", "Hillview", 0xb9770e},
};

const SamplePlayer ChinesePlayers[] = {
    {"张伟", "北京队", 0xc0392b}, {"王芳", "上海队", 0x2471a3}, {"李娜", "北京队", 0xc0392b},
    {"刘洋", "广州队", 0x1e8449}, {"陈静", "上海队", 0x2471a3}, {"杨磊", "深圳队", 0xb9770e},
    {"赵敏", "广州队", 0x1e8449}, {"黄强", "深圳队", 0xb9770e},
};

// The players who join the sample for a bracket too big for the window, each
// in the club of the sample player in the same place of eight.
const char *const MoreEnglishNames[] = {
    "Ivy Jones",   "Jack King",   "Kate Lewis",  "Liam Moore",  "Mia Nolan",   "Noah Owen",
    "Olivia Price", "Paul Quinn", "Rose Reed",   "Sam Stone",   "Tina Todd",   "Victor Vance",
    "Wendy Walsh", "Adam Young",  "Bella Ames",  "Carl Brooks", "Diana Cole",  "Eric Drake",
    "Fiona Ellis", "George Ford", "Hannah Gray", "Isaac Hart",  "Julia Hayes", "Kevin Lane",
};

const char *const MoreChineseNames[] = {
    "周杰", "吴婷", "徐明", "孙丽", "马超", "朱琳", "胡军", "郭静", "何平", "高翔", "林芳", "罗刚",
    "郑爽", "梁宇", "谢楠", "宋佳", "唐亮", "韩雪", "冯涛", "邓雨", "曹阳", "彭博", "曾敏", "肖峰",
};

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Adds the words that the window and its visible children show.
void CollectTexts(const QWidget *window, QStringList &texts)
{
    texts << window->windowTitle();
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            texts << edit->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *text = qobject_cast<const QTextEdit *>(widget))
            texts << text->toPlainText();
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            texts << plain->toPlainText();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
    }
}

// Photographs the modal window that the command opens, then closes it and
// any other that the command may open after it, so the build never waits for
// a click.
QImage GrabModal(const std::function<void()> &open, QStringList &texts)
{
    QImage picture;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&picture, &texts] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (picture.isNull()) {
            Settle();
            picture = modal->grab().toImage();
            CollectTexts(modal, texts);
        }
        modal->close();
    });
    closer.start();
    open();
    closer.stop();
    return picture;
}

void AddPlayer(Controller &controller, const SamplePlayer &sample, const QString &workFolder)
{
    PlayerInfo info;
    info.name = QString::fromUtf8(sample.name);
    info.memo = QString::fromUtf8(sample.memo);
    const QString logo =
        QDir(workFolder).filePath(QStringLiteral("logo%1.png").arg(controller.entryOrder.size() + 1));
    if (WriteLogo(logo, info.name.left(1), QColor(sample.color)))
        info.logoFile = logo;
    controller.AddPlayer(info);
}

void AddSamplePlayers(Controller &controller, bool chinese, const QString &workFolder)
{
    for (const SamplePlayer &sample : chinese ? ChinesePlayers : EnglishPlayers)
        AddPlayer(controller, sample, workFolder);
}

void AddMorePlayers(Controller &controller, bool chinese, const QString &workFolder)
{
    static_assert(std::size(EnglishPlayers) == std::size(ChinesePlayers));
    const SamplePlayer *clubs = chinese ? ChinesePlayers : EnglishPlayers;
    std::size_t number = 0;
    for (const char *name : chinese ? MoreChineseNames : MoreEnglishNames) {
        const SamplePlayer &club = clubs[number++ % std::size(EnglishPlayers)];
        AddPlayer(controller, {name, club.memo, club.color}, workFolder);
    }
}

Item *ItemOf(const Controller &controller, const PlayerNode *node)
{
    for (Item *item : controller.items) {
        if (!item->IsMatch() && item->GetNode() == node)
            return item;
    }
    return nullptr;
}

PlayerNode *LeafOfRow(const Controller &controller, int row)
{
    for (PlayerNode *leaf : controller.playerNodes) {
        if (leaf->info->index == row)
            return leaf;
    }
    return nullptr;
}

// The drawing is photographed as a reader with a mouse sees it: without the
// mark that the view draws on its focused position while it has the keyboard,
// wherever the window system put the keyboard.
void HideFocusMark(MyGraphicsView *view)
{
    view->clearFocus();
    Settle();
}

void SendMouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// Drags from one position to another (or to a point of the view when there
// is no target) with the left button, photographs the view with the
// connector showing, and drops. The picture also shows the context item.
QImage DragPicture(MyGraphicsView *view, Item *source, Item *target, const QPoint &freeEnd = QPoint(),
                   Item *context = nullptr)
{
    QWidget *viewport = view->viewport();
    const QRect sourceRect = view->mapFromScene(source->sceneBoundingRect()).boundingRect();
    const QPoint start = sourceRect.center();
    const QRect targetRect =
        target ? view->mapFromScene(target->sceneBoundingRect()).boundingRect() : QRect(freeEnd, QSize(1, 1));
    const QPoint end = target ? targetRect.center() : freeEnd;

    SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, start + QPoint(4, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    HideFocusMark(view);

    QRect area = sourceRect.united(targetRect);
    if (view->feedbackPath)
        area |= view->mapFromScene(view->feedbackPath->sceneBoundingRect()).boundingRect();
    if (context)
        area |= view->mapFromScene(context->sceneBoundingRect()).boundingRect();
    area.adjust(-12, -12, 12, 12);
    const QImage picture = viewport->grab(area.intersected(viewport->rect())).toImage();

    SendMouse(viewport, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    Settle();
    return picture;
}

// The menu of a position with its "Set Winner" submenu opened beside it.
QImage ContextMenuPicture(MyGraphicsView *view, Item *item)
{
    QImage picture;
    QTimer::singleShot(0, [&picture] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *winnerAction = menu->actions().value(0);
        QMenu *winnerMenu = winnerAction ? winnerAction->menu() : nullptr;
        if (winnerMenu) {
            const QRect row = menu->actionGeometry(winnerAction);
            winnerMenu->popup(menu->mapToGlobal(row.topRight()));
            Settle();
            const QImage main = menu->grab().toImage();
            const QImage sub = winnerMenu->grab().toImage();
            const qreal ratio = main.devicePixelRatio();
            const QPoint offset = QPoint(row.right(), row.top()) * ratio;
            picture = QImage(QSize(offset.x() + sub.width(), qMax(main.height(), offset.y() + sub.height())),
                             QImage::Format_ARGB32);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.drawImage(QPoint(0, 0), main);
            painter.drawImage(offset / ratio, sub);
            painter.end();
            winnerMenu->close();
        }
        menu->close();
    });
    const QPoint pos = view->mapFromScene(item->sceneBoundingRect().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view->viewport(), &event);
    Settle();
    return picture;
}

void SetWinners(Controller &controller, int level, const QList<int> &choices)
{
    int next = 0;
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches) {
        if (match->result.level == level && next < choices.size())
            controller.SetWinner(match, choices.at(next++));
    }
}

// Scores for the matches of a level, in the order of the matches; the
// winners they imply are those that the sample sets anyway.
void SetScores(Controller &controller, int level, const QList<MatchScore> &scores)
{
    int next = 0;
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches) {
        if (match->result.level == level && next < scores.size()) {
            const MatchScore &score = scores.at(next++);
            controller.SetScore(match, score.first, score.second);
        }
    }
}

// The first `count` derived matches that both their entries' players
// reach, in playing order, won by their upper entry.
void SetDerivedWinners(Controller &controller, int count)
{
    // By index: the list is the controller's own, read afresh after each edit.
    for (qsizetype i = 0; count > 0 && i < controller.Derived().Matches().size(); ++i) {
        MatchNode *match = controller.Derived().Matches().at(i);
        if (match->player1->info && match->player2->info) {
            controller.SetWinner(match, 0);
            --count;
        }
    }
}

// The whole drawing, every section of it, at its size on screen: the window
// grows for it as long as the picture is taken.
QImage DrawingPicture(MainWindow &window)
{
    const QSize size = window.size();
    const QRectF drawing = window.controller->BracketRect();
    QWidget *viewport = window.view->viewport();
    const QSize around = size - viewport->size() + QSize(40, 40);
    window.resize(drawing.size().toSize() + around);
    Settle();
    window.view->centerOn(drawing.center());
    HideFocusMark(window.view);
    const QRect area = window.view->mapFromScene(drawing).boundingRect().intersected(viewport->rect());
    const QImage picture = viewport->grab(area).toImage();
    window.resize(size);
    Settle();
    return picture;
}

// A menu of the menu bar opened, drawn under the part of the bar that leads
// to it.
QImage MenuBarPicture(QMenuBar *bar, QMenu *menu)
{
    bar->setActiveAction(menu->menuAction());
    Settle();
    const QImage strip = bar->grab().toImage();
    const QImage open = menu->grab().toImage();
    const qreal ratio = strip.devicePixelRatio();
    const QPoint offset = bar->mapFromGlobal(menu->pos()) * ratio;
    const QRect used(0, 0, offset.x() + open.width(), offset.y() + open.height());
    QImage picture(used.size(), QImage::Format_ARGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), strip.copy(used.intersected(strip.rect())));
    painter.drawImage(offset / ratio, open);
    painter.end();
    menu->close();
    bar->setActiveAction(nullptr);
    Settle();
    return picture;
}

// The top of the drawing with the find bar open on `text`: the bar, and the
// first player found, selected, below it.
QImage FindPicture(MainWindow &window, const QString &text, QStringList &texts)
{
    window.DoFindPlayer();
    auto *edit = window.findBar->findChild<QLineEdit *>(QStringLiteral("findEdit"));
    edit->setText(text);
    Settle();
    // The bar lies on the view, above its viewport, where the items are placed.
    const QWidget *viewport = window.view->viewport();
    QRect area = window.findBar->geometry();
    for (QGraphicsItem *item : window.scene->selectedItems())
        area |= window.view->mapFromScene(item->sceneBoundingRect()).boundingRect().translated(viewport->pos());
    area.setLeft(viewport->x());
    area.setRight(viewport->geometry().right());
    area.adjust(0, 0, 0, 24);
    const QImage picture = window.view->grab(area.intersected(window.view->contentsRect())).toImage();
    CollectTexts(window.findBar, texts);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &escape);
    Settle();
    return picture;
}

// Pages `first` to `last` of a PDF file side by side, each with the edge of
// its sheet, as poppler's pdftoppm renders them at `dpi`; shown at half
// their size on paper. A null picture when the pages cannot be rendered.
QImage SheetsPicture(const QString &pdf, int first, int last, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess renderer;
    renderer.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"), QString::number(last),
                    QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!renderer.waitForFinished(60000) || renderer.exitStatus() != QProcess::NormalExit
        || renderer.exitCode() != 0) {
        std::fprintf(stderr, "lumora_manualgen: pdftoppm (poppler-utils) could not render %s\n", qPrintable(pdf));
        return QImage();
    }
    const QFileInfo prefixInfo(prefix);
    QList<QImage> sheets;
    for (const QFileInfo &file : QDir(prefixInfo.path())
                                     .entryInfoList({prefixInfo.fileName() + QStringLiteral("-*.png")},
                                                    QDir::Files, QDir::Name))
        sheets << QImage(file.filePath());
    if (sheets.isEmpty() || sheets.first().isNull())
        return QImage();

    const int gap = dpi / 6;
    const QSize sheet = sheets.first().size();
    QImage picture(QSize(sheets.size() * (sheet.width() + gap) - gap + 2, sheet.height() + 2),
                   QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::gray, 1));
    for (int i = 0; i < sheets.size(); ++i) {
        const QPoint corner(1 + i * (sheet.width() + gap), 1);
        painter.drawImage(corner, sheets.at(i));
        painter.drawRect(QRect(corner - QPoint(1, 1), sheet + QSize(1, 1)));
    }
    painter.end();
    picture.setDevicePixelRatio(2.0 * dpi / 96);
    return picture;
}

QImage PrintDialogPicture(QWidget *parent, QStringList &texts)
{
    PrintDialog dialog(parent);
    dialog.FillPrinters();
    // A build machine may have no printer; the dialog is shown with a
    // typical one.
    if (dialog.comboBoxPrinter->count() == 0)
        dialog.comboBoxPrinter->addItem(QStringLiteral("PDF"));
    dialog.show();
    Settle();
    const QImage picture = dialog.grab().toImage();
    CollectTexts(&dialog, texts);
    dialog.close();
    return picture;
}

// The page that sharing serves, as a phone shows it: the window shares its
// document on this computer only for as long as headless Chromium (Debian's
// package) takes to load the page at a phone's size and photograph it, and
// the photograph is framed as the phone around it. The page is served rather
// than read from a file so that it is live, as a reader sees it. A null
// picture, with a message, when the browser is missing or fails.
QImage PhonePicture(MainWindow &window, const QString &workFolder)
{
    ShareSession session([&window] { return window.Output(); });
    QString error;
    if (!session.Start(ShareSettings::Loopback(), &error)) {
        std::fprintf(stderr, "lumora_manualgen: cannot share the sample: %s\n", qPrintable(error));
        return QImage();
    }
    const QDir folder(workFolder);
    const QString shot = folder.filePath(QStringLiteral("share_phone_screen.png"));
    QProcess browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("chromium")));
    browser.setProcessEnvironment(environment);
    // Headless Chromium reports every missing desktop service; its words
    // matter only when it fails.
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.start(QStringLiteral("chromium"),
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                   QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"), QStringLiteral("--hide-scrollbars"),
                   QStringLiteral("--user-data-dir=") + folder.filePath(QStringLiteral("chromium/profile")),
                   QStringLiteral("--window-size=390,844"), QStringLiteral("--force-device-scale-factor=2"),
                   QStringLiteral("--screenshot=") + shot,
                   QStringLiteral("http://127.0.0.1:%1/").arg(session.Port())});
    // The window's loop turns meanwhile, as it does while sharing.
    QEventLoop loop;
    QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (browser.state() != QProcess::NotRunning)
        loop.exec();
    session.Stop();
    if (browser.state() != QProcess::NotRunning) {
        browser.kill();
        browser.waitForFinished();
    }
    const QImage screen(shot);
    if (browser.exitStatus() != QProcess::NormalExit || browser.exitCode() != 0 || screen.isNull()) {
        std::fprintf(stderr, "%s\nlumora_manualgen: chromium could not photograph the shared page\n",
                     browser.readAllStandardError().constData());
        return QImage();
    }

    // A dark body with rounded corners around the screen, its camera at the top.
    const int bezel = 28;
    const int top = 72;
    const QRectF body(1, 1, screen.width() + 2 * bezel, screen.height() + top + bezel);
    QImage picture((body.size() + QSizeF(2, 2)).toSize(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
    painter.setBrush(QColor(0x1c, 0x1c, 0x1e));
    painter.drawRoundedRect(body, 88, 88);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3a, 0x3a, 0x3c));
    painter.drawRoundedRect(QRectF(body.center().x() - 60, 30, 120, 14), 7, 7);
    const QRect screenArea(QPoint(int(body.left()) + bezel, int(body.top()) + top), screen.size());
    QPainterPath rounded;
    rounded.addRoundedRect(screenArea, 24, 24);
    painter.setClipPath(rounded);
    painter.drawImage(screenArea.topLeft(), screen);
    painter.end();
    // The screen's own pixels are twice its points; on paper a phone is
    // smaller than a window.
    picture.setDevicePixelRatio(3.0);
    return picture;
}

// Each command in the words the toolbars show, without the menus' access keys.
void CollectShortcuts(const QMenu *menu, QList<QPair<QString, QString>> &shortcuts)
{
    for (const QAction *action : menu->actions()) {
        if (action->menu())
            CollectShortcuts(action->menu(), shortcuts);
        else if (!action->shortcut().isEmpty())
            shortcuts.append(
                {action->iconText(), QKeySequence::listToString(action->shortcuts(), QKeySequence::NativeText)});
    }
}

QList<QPair<QString, QString>> MenuShortcuts(const MainWindow &window)
{
    QList<QPair<QString, QString>> shortcuts;
    for (const QAction *action : window.menuBar()->actions()) {
        if (action->menu())
            CollectShortcuts(action->menu(), shortcuts);
    }
    return shortcuts;
}

} // namespace

Illustrations Illustrate(bool chinese, const QString &workFolder)
{
    {
        QSettings settings = SettingsStore();
        settings.clear();
        settings.setValue(QStringLiteral("language"), chinese ? 25 : 31);
        // Smaller logos and rows let the whole sample bracket fit the window.
        settings.setValue(QStringLiteral("iconsize"), QSize(40, 40));
        settings.setValue(QStringLiteral("yspace"), 20);
    }
    Prompt::SetScripted(true);

    Illustrations result;
    QHash<QString, QImage> &pictures = result.pictures;
    MainWindow window;
    window.resize(1180, 820);
    window.show();
    Settle();
    Controller &controller = *window.controller;
    // Taken before any edit, while Undo and Redo carry their plain names.
    result.shortcuts = MenuShortcuts(window);

    AddSamplePlayers(controller, chinese, workFolder);
    window.view->centerOn(0, 0);
    Settle();

    Item *first = ItemOf(controller, LeafOfRow(controller, 0));
    Item *second = ItemOf(controller, LeafOfRow(controller, 1));
    const QPoint freeEnd = window.view->mapFromScene(second->sceneBoundingRect().center()) + QPoint(260, 30);
    pictures.insert(QStringLiteral("drag_free.png"), DragPicture(window.view, second, nullptr, freeEnd));
    pictures.insert(QStringLiteral("drag_valid.png"), DragPicture(window.view, second, first));
    // The two are now one match; a player cannot meet the match it plays in.
    MatchNode *joined = controller.matches.value(0);
    if (joined) {
        pictures.insert(QStringLiteral("drag_invalid.png"),
                        DragPicture(window.view, ItemOf(controller, joined->player2),
                                    ItemOf(controller, &joined->result), QPoint(),
                                    ItemOf(controller, joined->player1)));
    }

    window.DoAutoArrangeBrackets();
    // Most decided matches carry a score, one does not: a winner needs none.
    SetScores(controller, 1, {{3, 1}, {1, 3}, {3, 0}});
    SetScores(controller, 2, {{3, 2}});
    SetWinners(controller, 1, {0, 1, 0, 0});
    SetWinners(controller, 2, {0});
    window.showRoundNumberAction->trigger();
    window.view->centerOn(0, 0);
    HideFocusMark(window.view);
    pictures.insert(QStringLiteral("window.png"), window.grab().toImage());
    CollectTexts(&window, result.texts);

    // The last edit was a winner, so Undo names it.
    pictures.insert(QStringLiteral("edit_menu.png"), MenuBarPicture(window.menuBar(), window.editMenu));

    for (MatchNode *match : controller.matches) {
        if (match->result.level == 2 && match->result.info) {
            pictures.insert(QStringLiteral("menu.png"),
                            ContextMenuPicture(window.view, ItemOf(controller, &match->result)));
            break;
        }
    }

    // The tables are small; a smaller window spares the manual a white page.
    window.resize(760, 520);
    window.tabWidget->setCurrentIndex(1);
    Settle();
    pictures.insert(QStringLiteral("orders.png"), window.tabWidget->grab().toImage());
    window.tabWidget->setCurrentIndex(2);
    Settle();
    pictures.insert(QStringLiteral("results.png"), window.tabWidget->grab().toImage());
    window.tabWidget->setCurrentIndex(0);
    window.resize(1180, 820);
    Settle();

    // The sample bracket as the winners' bracket of double elimination, the
    // first losers' round decided as well; then back to single elimination
    // for the pictures that follow.
    window.doubleEliminationAction->trigger();
    SetDerivedWinners(controller, 2);
    pictures.insert(QStringLiteral("double.png"), DrawingPicture(window));
    window.singleEliminationAction->trigger();
    pictures.insert(QStringLiteral("share_phone.png"), PhonePicture(window, workFolder));

    PlayerInfo *player = controller.entryOrder.value(0);
    QStringList &texts = result.texts;
    pictures.insert(QStringLiteral("player.png"), GrabModal([&] { controller.EditPlayer(player); }, texts));
    MatchNode *scored = nullptr;
    for (MatchNode *match : controller.matches) {
        if (match->result.level == 2 && match->score)
            scored = match;
    }
    if (scored) {
        pictures.insert(QStringLiteral("score.png"),
                        GrabModal([&] { controller.EditScore(scored); }, texts));
    }
    pictures.insert(QStringLiteral("batch.png"), GrabModal([&] { window.DoBatchAddPlayers(); }, texts));
    pictures.insert(QStringLiteral("export.png"), GrabModal([&] { window.DoExportFile(); }, texts));
    pictures.insert(QStringLiteral("print.png"), PrintDialogPicture(&window, texts));
    pictures.insert(QStringLiteral("options.png"), GrabModal([&] { window.DoOptions(); }, texts));
    pictures.insert(QStringLiteral("about.png"), GrabModal([&] { window.DoAbout(); }, texts));

    pictures.insert(QStringLiteral("view_menu.png"), MenuBarPicture(window.menuBar(), window.viewMenu));
    pictures.insert(QStringLiteral("find.png"),
                    FindPicture(window, chinese ? QString::fromUtf8("李") : QStringLiteral("gr"), texts));
    // What the find bar selected is no part of the pictures below.
    window.scene->clearSelection();

    // A bracket of 32 players, too tall for the window, shown whole and
    // tiled at full size over the pages of a PDF file. The window is as
    // narrow as the whole bracket needs.
    AddMorePlayers(controller, chinese, workFolder);
    window.DoAutoArrangeBrackets();
    SetWinners(controller, 1, {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0});
    SetWinners(controller, 2, {0, 0, 1, 0, 0, 1, 0, 0});
    window.resize(760, 760);
    Settle();
    window.DoFitToWindow();
    HideFocusMark(window.view);
    pictures.insert(QStringLiteral("zoom.png"), window.grab().toImage());
    const QString pdf = QDir(workFolder).filePath(QStringLiteral("cup_b.pdf"));
    ExportFailure failure;
    if (PdfExport::Save(window.Output(), DocumentView::Brackets, pdf, &failure))
        pictures.insert(QStringLiteral("sheets.png"), SheetsPicture(pdf, 1, 2, 144));

    // Leave without the question about unsaved changes.
    window.fileOpenUtility->modified = false;
    return result;
}
