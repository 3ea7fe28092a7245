#include "app/fullscreen.h"

#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/mainwindow.h"
#include "scene/view.h"

FullScreen::FullScreen(MainWindow *window)
    : QObject(window), window(window), escape(new QShortcut(QKeySequence(Qt::Key_Escape), window))
{
    escape->setEnabled(false);
    connect(escape, &QShortcut::activated, this, &FullScreen::Leave);
}

void FullScreen::Toggle()
{
    if (IsOn())
        Leave();
    else
        Enter();
}

void FullScreen::Enter()
{
    if (IsOn())
        return;
    MyGraphicsView *view = window->view;
    Before saved{window->geometry(),
                 window->windowState(),
                 {},
                 window->tabWidget->currentIndex(),
                 window->tabWidget->documentMode(),
                 view,
                 view->frameShape(),
                 view->Zoom(),
                 view->horizontalScrollBar()->value(),
                 view->verticalScrollBar()->value()};

    QList<QWidget *> bars{window->menuBar(), window->statusBar(),
                          window->tabWidget->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)};
    for (QToolBar *toolBar : window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bars.append(toolBar);
    for (QWidget *bar : bars) {
        if (bar->isVisible()) {
            saved.hidden.append(bar);
            bar->hide();
        }
    }
    window->tabWidget->setCurrentWidget(view);
    // No frame around the drawing: all of the screen is the drawing's.
    window->tabWidget->setDocumentMode(true);
    view->setFrameShape(QFrame::NoFrame);
    before = std::move(saved);

    escape->setEnabled(true);
    window->fullScreenAction->setChecked(true);
    // Without a window manager to honour full screen the screen is taken
    // all the same.
    window->setGeometry(window->screen()->geometry());
    window->showFullScreen();
    // The screen's size reaches the view when the platform has made the
    // window full screen, which may come later: the drawing is fitted anew
    // on each resize while this lasts.
    view->viewport()->installEventFilter(this);
    Fit();
}

void FullScreen::Leave()
{
    if (!IsOn())
        return;
    const Before saved = *std::exchange(before, std::nullopt);
    escape->setEnabled(false);
    window->fullScreenAction->setChecked(false);
    if (saved.view)
        saved.view->viewport()->removeEventFilter(this);

    // The place first: a window manager keeps it as the place of a
    // maximised window when it is restored.
    window->setGeometry(saved.geometry);
    window->setWindowState(saved.state);
    for (const QPointer<QWidget> &bar : saved.hidden) {
        if (bar)
            bar->show();
    }
    window->tabWidget->setDocumentMode(saved.documentMode);
    window->tabWidget->setCurrentIndex(saved.tab);
    // Another document's drawing keeps its own zoom.
    if (saved.view)
        saved.view->setFrameShape(QFrame::Shape(saved.frameShape));
    if (saved.view && saved.view == window->view) {
        saved.view->SetZoom(saved.zoom, saved.view->viewport()->rect().center());
        saved.view->horizontalScrollBar()->setValue(saved.horizontal);
        saved.view->verticalScrollBar()->setValue(saved.vertical);
    }
}

bool FullScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && IsOn() && before->view && watched == before->view->viewport())
        Fit();
    return QObject::eventFilter(watched, event);
}

void FullScreen::Fit()
{
    Q_ASSERT(IsOn());
    if (before->view)
        before->view->FitToWindow();
}
