#include "app/mainwindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "app/aboutdialog.h"
#include "app/batchaddplayerdialog.h"
#include "app/controller.h"
#include "app/editplayerdialog.h"
#include "app/fullscreen.h"
#include "app/sharing.h"
#include "app/startuplanguage.h"
#include "files/autosave.h"
#include "files/desktopopener.h"
#include "files/playerimport.h"
#include "files/prompt.h"
#include "files/recentdocuments.h"
#include "model/options.h"
#include "model/settingsstore.h"
#include "model/tournamentformat.h"
#include "output/documentoutput.h"
#include "output/exportfiledialog.h"
#include "output/printdialog.h"
#include "scene/findbar.h"
#include "scene/item.h"
#include "scene/scenebutton.h"
#include "scene/view.h"
#include "scene/zoomindicator.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "tables/tablepage.h"

namespace {

// One command of the window: the member that holds its action, its text
// (translated in the MainWindow context), its icon under :/images/, its keys
// and the slot it triggers. The keys are the platform's standard ones for
// `standardKeys`, or where the platform has none, `keys` ("; " between two).
struct ActionRow
{
    QAction *MainWindow::*member;
    // Null where the history words the action (Undo, Redo).
    const char *text;
    const char *icon;
    QKeySequence::StandardKey standardKeys;
    const char *keys;
    // Null where the action is connected by hand.
    void (MainWindow::*slot)();
    // The text that a change of language gives, where it differs from the first.
    const char *retranslatedText = nullptr;
};

// In the order the actions are made.
const ActionRow ActionRows[] = {
    // Zooming changes how the drawing is shown, not the document.
    {&MainWindow::zoomInAction, QT_TRANSLATE_NOOP("MainWindow", "Zoom &In"), nullptr, QKeySequence::UnknownKey,
     "Ctrl++; Ctrl+=", &MainWindow::DoZoomIn},
    {&MainWindow::zoomOutAction, QT_TRANSLATE_NOOP("MainWindow", "Zoom &Out"), nullptr, QKeySequence::UnknownKey,
     "Ctrl+-", &MainWindow::DoZoomOut},
    {&MainWindow::actualSizeAction, QT_TRANSLATE_NOOP("MainWindow", "Actual &Size"), nullptr,
     QKeySequence::UnknownKey, "Ctrl+0", &MainWindow::DoActualSize},
    {&MainWindow::fitToWindowAction, QT_TRANSLATE_NOOP("MainWindow", "&Fit to Window"), nullptr,
     QKeySequence::UnknownKey, nullptr, &MainWindow::DoFitToWindow},
    {&MainWindow::findPlayerAction, QT_TRANSLATE_NOOP("MainWindow", "Find &Player..."), nullptr,
     QKeySequence::UnknownKey, "Ctrl+F", &MainWindow::DoFindPlayer},
    {&MainWindow::fullScreenAction, QT_TRANSLATE_NOOP("MainWindow", "F&ull Screen"), nullptr,
     QKeySequence::UnknownKey, "F11", &MainWindow::DoFullScreen},

    {&MainWindow::newAction, QT_TRANSLATE_NOOP("MainWindow", "&New"), "filenew.png", QKeySequence::New, nullptr,
     &MainWindow::DoNewFile},
    {&MainWindow::openAction, QT_TRANSLATE_NOOP("MainWindow", "&Open..."), "fileopen.png", QKeySequence::Open,
     nullptr, &MainWindow::DoOpenFile},
    // Save reads "Save" in the window as made, and "Save..." from the first
    // change of language on: two texts, each with its translation.
    {&MainWindow::saveAction, QT_TRANSLATE_NOOP("MainWindow", "&Save"), "filesave.png", QKeySequence::Save, nullptr,
     &MainWindow::DoSaveFile, QT_TRANSLATE_NOOP("MainWindow", "&Save...")},
    // Plain X11 has no standard Save As key; every desktop that has one
    // uses Ctrl+Shift+S.
    {&MainWindow::saveAsAction, QT_TRANSLATE_NOOP("MainWindow", "Save &As..."), "filesaveas.png",
     QKeySequence::SaveAs, "Ctrl+Shift+S", &MainWindow::DoSaveFileAs},
    {&MainWindow::exportAction, QT_TRANSLATE_NOOP("MainWindow", "&Export..."), "file_export.png",
     QKeySequence::UnknownKey, "Ctrl+E", &MainWindow::DoExportFile},
    {&MainWindow::shareAction, QT_TRANSLATE_NOOP("MainWindow", "S&hare on Network..."), nullptr,
     QKeySequence::UnknownKey, nullptr, &MainWindow::DoShare},
    {&MainWindow::printAction, QT_TRANSLATE_NOOP("MainWindow", "&Print..."), "fileprint.png", QKeySequence::Print,
     nullptr, &MainWindow::DoPrint},
    {&MainWindow::exitAction, QT_TRANSLATE_NOOP("MainWindow", "E&xit"), "exit.png", QKeySequence::UnknownKey,
     "Ctrl+X", nullptr},

    {&MainWindow::undoAction, nullptr, "undo.png", QKeySequence::Undo, nullptr, nullptr},
    // Both keys are common for Redo, and not every platform's standard
    // binding has both.
    {&MainWindow::redoAction, nullptr, "redo.png", QKeySequence::UnknownKey, "Ctrl+Shift+Z; Ctrl+Y", nullptr},

    // The standard New and Print keys are Ctrl+N and Ctrl+P on most
    // platforms, so the two commands that would share them take Shift too.
    {&MainWindow::addPlayerAction, QT_TRANSLATE_NOOP("MainWindow", "Add &Player..."), "add_user.png",
     QKeySequence::UnknownKey, "Ctrl+Shift+P", &MainWindow::DoAddPlayer},
    {&MainWindow::batchAddPlayersAction, QT_TRANSLATE_NOOP("MainWindow", "&Batch Add Players..."),
     "user_group_new.png", QKeySequence::UnknownKey, "Ctrl+B", &MainWindow::DoBatchAddPlayers},
    {&MainWindow::importPlayersAction, QT_TRANSLATE_NOOP("MainWindow", "&Import Players..."),
     "preferences_contact_list.png", QKeySequence::UnknownKey, "Ctrl+I", &MainWindow::DoImportPlayers},
    {&MainWindow::autoArrangeAction, QT_TRANSLATE_NOOP("MainWindow", "&Auto Arrange"), "rebuild.png",
     QKeySequence::UnknownKey, "Ctrl+Shift+N", &MainWindow::DoAutoArrangeBrackets},
    {&MainWindow::randomArrangeAction, QT_TRANSLATE_NOOP("MainWindow", "Ran&dom Arrange"), "make_kdevelop.png",
     QKeySequence::UnknownKey, "Ctrl+R", &MainWindow::DoRandomArrangeBrackets},
    {&MainWindow::clearBracketsAction, QT_TRANSLATE_NOOP("MainWindow", "&Clear Brackets"),
     "media_playlist_clear.png", QKeySequence::UnknownKey, "Ctrl+C", &MainWindow::DoClearBrackets},
    {&MainWindow::showRoundNumberAction, QT_TRANSLATE_NOOP("MainWindow", "Show Round &Number"),
     "format_list_ordered.png", QKeySequence::UnknownKey, "Ctrl+D", &MainWindow::DoToogleShowRoundNumber},
    // The formats are one exclusive group, which triggers the choice.
    {&MainWindow::singleEliminationAction, QT_TRANSLATE_NOOP("MainWindow", "&Single Elimination"), nullptr,
     QKeySequence::UnknownKey, nullptr, nullptr},
    {&MainWindow::thirdPlaceAction, QT_TRANSLATE_NOOP("MainWindow", "&Third-Place Match"), nullptr,
     QKeySequence::UnknownKey, nullptr, nullptr},
    {&MainWindow::doubleEliminationAction, QT_TRANSLATE_NOOP("MainWindow", "&Double Elimination"), nullptr,
     QKeySequence::UnknownKey, nullptr, nullptr},
    {&MainWindow::optionsAction, QT_TRANSLATE_NOOP("MainWindow", "&Options..."), "preferences_system.png",
     QKeySequence::UnknownKey, "Ctrl+T", &MainWindow::DoOptions},

    {&MainWindow::englishAction, QT_TRANSLATE_NOOP("MainWindow", "&English"), nullptr, QKeySequence::UnknownKey,
     nullptr, nullptr},
    {&MainWindow::chineseAction, QT_TRANSLATE_NOOP("MainWindow", "&Chinese"), nullptr, QKeySequence::UnknownKey,
     nullptr, nullptr},

    {&MainWindow::helpAction, QT_TRANSLATE_NOOP("MainWindow", "&Help"), "help_contents.png",
     QKeySequence::UnknownKey, "F1", &MainWindow::DoHelp},
    {&MainWindow::aboutAction, QT_TRANSLATE_NOOP("MainWindow", "&About Lumora"), "help_about.png",
     QKeySequence::UnknownKey, "Ctrl+A", &MainWindow::DoAbout},
};

// The action that chooses each format.
struct FormatChoice
{
    QAction *MainWindow::*member;
    TournamentFormat::Format format;
};
const FormatChoice FormatChoices[] = {
    {&MainWindow::singleEliminationAction, TournamentFormat::SingleElimination},
    {&MainWindow::thirdPlaceAction, TournamentFormat::ThirdPlace},
    {&MainWindow::doubleEliminationAction, TournamentFormat::DoubleElimination},
};

QList<QKeySequence> KeysOf(const ActionRow &row)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(row.standardKeys);
    if (keys.isEmpty() && row.keys)
        keys = QKeySequence::listFromString(QString::fromLatin1(row.keys), QKeySequence::NativeText);
    return keys;
}

// The action of the row, a child of the window.
QAction *NewAction(MainWindow *window, const ActionRow &row)
{
    auto *action = new QAction(row.text ? MainWindow::tr(row.text) : QString(), window);
    if (row.icon)
        action->setIcon(QIcon(QStringLiteral(":/images/") + QLatin1String(row.icon)));
    action->setShortcuts(KeysOf(row));
    if (row.slot)
        QObject::connect(action, &QAction::triggered, window, row.slot);
    return action;
}

} // namespace

MainWindow::MainWindow()
{
    setUnifiedTitleAndToolBarOnMac(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/lumora.png")));

    // Registers itself as theOptions, which the drawing code reads.
    options = std::make_unique<Options>();
    options->Load();

    const QSettings settings = SettingsStore();
    const int language = InstallStartupTranslators(settings.value(StartupLanguage::Key, 0).toInt());

    fileOpenUtility = new FileOpenUtility(this);

    scene = new QGraphicsScene(this);
    view = new MyGraphicsView(scene, this);

    addPlayerButton = new SceneButton(QIcon(QStringLiteral(":/images/add_user.png")), tr("Add Player..."));
    connect(addPlayerButton, &QPushButton::clicked, this, &MainWindow::DoAddPlayer);
    addPlayerProxy = scene->addWidget(addPlayerButton);

    orderTable = new OrderTable(this);
    orderArea = new TablePage(orderTable, this);
    resultTable = new ResultTable(this);
    resultArea = new TablePage(resultTable, this);

    tabWidget = NewTabWidget();
    setCentralWidget(tabWidget);

    undoStack = new QUndoStack(this);
    connect(undoStack, &QUndoStack::cleanChanged, this, &MainWindow::DoHistoryCleanChanged);

    recentDocuments = new RecentDocuments(this);
    connect(fileOpenUtility, &FileOpenUtility::fileUsed, recentDocuments, &RecentDocuments::Add);
    connect(recentDocuments, &RecentDocuments::chosen, this, [this](const QString &path) {
        fileOpenUtility->OpenFile(path);
    });

    CreateActions();
    CreateMenus();
    CreateToolBars();
    zoomIndicator = new ZoomIndicator(this);
    statusBar()->addPermanentWidget(zoomIndicator);
    fullScreen = new FullScreen(this);
    sharing = new Sharing(this);
    sharing->Retranslate();

    (language == StartupLanguage::StoredChinese ? chineseAction : englishAction)->setChecked(true);
    showRoundNumberAction->setChecked(settings.value(ShowRoundNumberKey, false).toBool());

    controller = new Controller(scene, view, addPlayerProxy, orderTable, resultTable, this);
    controller->SetShowRoundNumber(showRoundNumberAction->isChecked());
    controller->history = undoStack;
    connect(controller, &Controller::valueChanged, this, &MainWindow::DoDocumentModified);
    connect(controller, &Controller::formatChanged, this, &MainWindow::UpdateFormatChoice);
    // An edit that takes results off derived matches says so; Undo brings
    // them back.
    connect(controller, &Controller::derivedResultsCleared, this, [this](int count) {
        statusBar()->showMessage(
            tr("%n result(s) of derived matches cleared: the players no longer meet there.", nullptr, count), 10000);
    });
    UpdateFormatChoice();

    autoSave = new AutoSave(*controller, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), this);
    autoSave->SetInterval(options->autosaveSeconds);

    fileOpenUtility->NewFile();
}

MainWindow::~MainWindow()
{
    // The history empties itself when it goes, which is no change of the document.
    undoStack->disconnect(this);
    // Nor is what the view does as it goes a change of its zoom.
    view->disconnect(this);
    delete controller;
    delete fileOpenUtility;
}

int MainWindow::InstallStartupTranslators(int storedLanguage)
{
    // A catalogue that does not load leaves its translator empty, and the
    // texts simply stay in English.
    (void)englishTranslator.load(QStringLiteral("lumora_en"), QStringLiteral(":/i18n"));
    (void)qtTranslator.load(QStringLiteral("qt_zh_CN"), QStringLiteral(":/i18n/qt"));
    (void)chineseTranslator.load(QStringLiteral("lumora_zh_CN"), QStringLiteral(":/i18n"));

    const int language = StartupLanguage::Stored(storedLanguage);
    InstallTranslators(language == StartupLanguage::StoredChinese);
    return language;
}

void MainWindow::InstallTranslators(bool chinese)
{
    if (chinese) {
        QCoreApplication::installTranslator(&qtTranslator);
        QCoreApplication::installTranslator(&chineseTranslator);
    } else {
        QCoreApplication::installTranslator(&englishTranslator);
    }
}

QTabWidget *MainWindow::NewTabWidget()
{
    auto *tabs = new QTabWidget(this);
    tabs->setTabPosition(QTabWidget::South);
    tabs->addTab(view, tr("Brackets"));
    tabs->addTab(orderArea, tr("Orders"));
    tabs->addTab(resultArea, tr("Results"));
    return tabs;
}

bool MainWindow::OnNewFile()
{
    ResetDocument();
    return true;
}

bool MainWindow::OnOpenFile(const QString &path)
{
    if (controller->LoadDocument(path)) {
        if (!controller->lastFileWarning.isEmpty())
            Prompt::FileWarning(this, tr("The file was opened with parts left out."), path,
                                controller->lastFileWarning);
        return true;
    }
    Prompt::FileError(this, tr("Error when open file."), path, controller->lastFileError);
    return false;
}

bool MainWindow::OnSaveFile(const QString &path)
{
    if (controller->SaveDocument(path)) {
        undoStack->setClean();
        return true;
    }
    Prompt::FileError(this, tr("Error when save file."), path, controller->lastFileError);
    return false;
}

bool MainWindow::OnCloseFile()
{
    ResetDocument();
    return true;
}

void MainWindow::OnFileStateChanged(const QString &name, bool modified)
{
    setWindowTitle(tr("Match Lumora - %1").arg(QStringLiteral(LUMORA_VERSION)) + QStringLiteral(" - ") + name
                   + (modified ? QStringLiteral(" *") : QString()));
    autoSave->SetDocument(fileOpenUtility->fileName, modified);
}

void MainWindow::ResetDocument()
{
    // Dropping the old document and starting the new one is one change.
    const Controller::ShownChange shown(*controller);
    const QSize viewSize = view->size();

    // The pages outlive the tab widget; only the view is replaced below.
    while (tabWidget->count() > 0)
        tabWidget->removeTab(0);
    takeCentralWidget()->deleteLater();

    // The controller is about to drop the records these rows point to.
    resultTable->rows.clear();

    MyGraphicsView *oldView = view;
    QGraphicsScene *oldScene = scene;
    addPlayerProxy->setWidget(nullptr);

    scene = new QGraphicsScene(this);
    view = new MyGraphicsView(scene, nullptr);
    view->resize(viewSize);
    // A new document starts without a search; the old bar goes with its view.
    findBar = new FindBar(controller, view);
    connect(view, &MyGraphicsView::zoomChanged, this, &MainWindow::UpdateZoomCommands);
    addPlayerProxy = scene->addWidget(addPlayerButton);

    tabWidget = NewTabWidget();
    setCentralWidget(tabWidget);
    tabWidget->setCurrentIndex(0);
    // A scene hears that its window is active only when the window becomes
    // so; without it no item of the new scene (the Add Player button) could
    // take the keyboard focus.
    if (isActiveWindow()) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(scene, &activate);
    }

    controller->Reset(scene, view, addPlayerProxy);
    // A new document starts clean. clear() leaves an empty history as it
    // was, and one that a recovery marked as never clean would otherwise stay
    // so: no edit would ever mark the document modified again.
    undoStack->clear();
    undoStack->setClean();
    UpdateZoomCommands();

    delete oldView;
    delete oldScene;
}

void MainWindow::OfferRecovery()
{
    // Each run that did not end cleanly left its own copy. They are offered
    // in turn; one recovered after another replaces it as an opened
    // document does, after the question whether to save it.
    for (const AutoSave::Copy &copy : autoSave->LeftBehind()) {
        switch (fileOpenUtility->Recover(copy.file, copy.documentPath)) {
        case FileOpenUtility::Recovery::Recovered:
            // The changes are not in the document's file: no undo makes it clean.
            undoStack->resetClean();
            autoSave->Adopt(copy);
            break;
        case FileOpenUtility::Recovery::Declined:
            autoSave->Discard(copy);
            break;
        case FileOpenUtility::Recovery::Kept:
            autoSave->Leave(copy);
            break;
        }
    }
}

void MainWindow::Retranslate()
{
    addPlayerButton->setText(tr("Add Player..."));
    // In the scene the button is a window of its own, whose new size hint no
    // layout hears of: its proxy is told, or it keeps the old one as its
    // least size.
    QEvent sizeHintChanged(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(addPlayerButton, &sizeHintChanged);
    addPlayerButton->adjustSize();

    tabWidget->setTabText(0, tr("Brackets"));
    tabWidget->setTabText(1, tr("Orders"));
    tabWidget->setTabText(2, tr("Results"));

    for (const ActionRow &row : ActionRows) {
        if (row.text)
            (this->*row.member)->setText(tr(row.retranslatedText ? row.retranslatedText : row.text));
    }
    UpdateHistoryTexts();
    sharing->Retranslate();

    fileMenu->setTitle(tr("&File"));
    editMenu->setTitle(tr("&Edit"));
    viewMenu->setTitle(tr("&View"));
    settingMenu->setTitle(tr("&Setting"));
    languageMenu->setTitle(tr("&Language"));
    formatMenu->setTitle(tr("&Format"));
    helpMenu->setTitle(tr("&Help"));

    fileToolBar->setToolTip(tr("File"));
    editToolBar->setToolTip(tr("Edit"));
    UpdateToolBarWords();
    recentDocuments->Retranslate();

    OnFileStateChanged(fileOpenUtility->FileName(), fileOpenUtility->modified);

    orderTable->update();
    resultTable->update();
}

void MainWindow::DoNewFile()
{
    fileOpenUtility->NewFile();
}

void MainWindow::DoOpenFile()
{
    fileOpenUtility->OpenFile();
}

void MainWindow::DoSaveFile()
{
    fileOpenUtility->SaveFile();
}

void MainWindow::DoSaveFileAs()
{
    fileOpenUtility->SaveFileAs();
}

void MainWindow::DoExportFile()
{
    ExportFileDialog::RunExport(Output());
}

void MainWindow::DoPrint()
{
    PrintDialog::RunPrint(Output());
}

void MainWindow::DoAddPlayer()
{
    EditPlayerDialog::RunAddPlayer(this, *controller);
}

void MainWindow::DoBatchAddPlayers()
{
    BatchAddPlayerDialog::RunBatchAdd(this, *controller);
}

void MainWindow::DoImportPlayers()
{
    PlayerImport::Run(this, *controller);
}

void MainWindow::DoAutoArrangeBrackets()
{
    controller->ArrangeBrackets(false);
}

void MainWindow::DoRandomArrangeBrackets()
{
    controller->ArrangeBrackets(true);
}

void MainWindow::DoClearBrackets()
{
    controller->ClearBrackets();
}

void MainWindow::DoToogleShowRoundNumber()
{
    const bool show = showRoundNumberAction->isChecked();
    SettingsStore().setValue(ShowRoundNumberKey, show);
    controller->SetShowRoundNumber(show);
}

void MainWindow::DoOptions()
{
    if (!options->ExecDialog(this))
        return;
    const Controller::ShownChange shown(*controller);
    rebuildAll = true;
    controller->Refresh();
    controller->RecomputeExtents();
    controller->Refresh();
}

void MainWindow::DoSwitchLanguage(QAction *action)
{
    QCoreApplication::removeTranslator(&englishTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);
    QCoreApplication::removeTranslator(&chineseTranslator);

    // The tables' and the drawing's texts are worded anew.
    const Controller::ShownChange shown(*controller);
    const bool chinese = action == chineseAction;
    SettingsStore().setValue(StartupLanguage::Key,
                             chinese ? StartupLanguage::StoredChinese : StartupLanguage::StoredEnglish);
    InstallTranslators(chinese);

    Retranslate();
    controller->Retranslate();
}

void MainWindow::DoChooseFormat(QAction *action)
{
    for (const FormatChoice &choice : FormatChoices) {
        if (this->*choice.member == action)
            controller->SetFormat(choice.format);
    }
}

void MainWindow::UpdateFormatChoice()
{
    for (const FormatChoice &choice : FormatChoices) {
        if (choice.format == controller->Format())
            (this->*choice.member)->setChecked(true);
    }
}

void MainWindow::DoHelp()
{
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(tr("HelpFile"));
    const QString shown = QDir::toNativeSeparators(manual);
    if (!QFileInfo::exists(manual)) {
        Prompt::Critical(this, tr("The manual %1 cannot be found.").arg(shown));
        return;
    }
    auto *opening = new DesktopOpener(manual, this);
    connect(opening, &DesktopOpener::failed, this, [this, shown] {
        Prompt::Critical(this, tr("No program to show PDF documents is installed. The manual is %1.").arg(shown));
    });
    opening->Start();
}

void MainWindow::DoAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}

DocumentOutput MainWindow::Output()
{
    return {*scene, *controller, *orderTable, *resultTable, fileOpenUtility->FileName(), this};
}

void MainWindow::DoDocumentModified(bool)
{
    controller->Refresh();
}

void MainWindow::DoZoomIn()
{
    view->ZoomIn();
}

void MainWindow::DoZoomOut()
{
    view->ZoomOut();
}

void MainWindow::DoActualSize()
{
    view->ActualSize();
}

void MainWindow::DoFitToWindow()
{
    view->FitToWindow();
}

void MainWindow::DoFindPlayer()
{
    tabWidget->setCurrentWidget(view);
    findBar->Open();
}

void MainWindow::DoHistoryCleanChanged(bool clean)
{
    // The document differs from the saved one exactly when the history has
    // left the step it was saved at.
    fileOpenUtility->modified = !clean;
    OnFileStateChanged(fileOpenUtility->FileName(), !clean);
}

void MainWindow::DoFullScreen()
{
    fullScreen->Toggle();
}

void MainWindow::DoShare()
{
    sharing->Open();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    if (controller)
        controller->Relayout();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (fileOpenUtility->CloseFile()) {
        sharing->Stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenu->exec(event->globalPos());
}

void MainWindow::CreateActions()
{
    for (const ActionRow &row : ActionRows) {
        // One row for each action.
        Q_ASSERT(!(this->*row.member));
        this->*row.member = NewAction(this, row);
    }
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    // QUndoStack's own actions fix their wording when made, so these follow
    // the history by hand and are re-worded on a change of language.
    undoAction->setEnabled(undoStack->canUndo());
    connect(undoAction, &QAction::triggered, undoStack, &QUndoStack::undo);
    connect(undoStack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    redoAction->setEnabled(undoStack->canRedo());
    connect(redoAction, &QAction::triggered, undoStack, &QUndoStack::redo);
    connect(undoStack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(undoStack, &QUndoStack::undoTextChanged, this, &MainWindow::UpdateHistoryTexts);
    connect(undoStack, &QUndoStack::redoTextChanged, this, &MainWindow::UpdateHistoryTexts);
    // The toolbar's short words from the start, not the menu's with the
    // brackets of their access keys.
    UpdateHistoryTexts();

    fullScreenAction->setCheckable(true);
    // Full screen hides the menus: the window itself keeps the key.
    addAction(fullScreenAction);

    showRoundNumberAction->setCheckable(true);
    // Beside an icon, Fusion marks a checked entry with a faint frame only;
    // without it the menu draws a plain check box. The toolbar keeps the icon.
    showRoundNumberAction->setIconVisibleInMenu(false);

    languageGroup = new QActionGroup(this);
    languageGroup->setExclusive(true);
    connect(languageGroup, &QActionGroup::triggered, this, &MainWindow::DoSwitchLanguage);
    englishAction->setCheckable(true);
    languageGroup->addAction(englishAction);
    chineseAction->setCheckable(true);
    languageGroup->addAction(chineseAction);

    formatGroup = new QActionGroup(this);
    formatGroup->setExclusive(true);
    connect(formatGroup, &QActionGroup::triggered, this, &MainWindow::DoChooseFormat);
    for (const FormatChoice &choice : FormatChoices) {
        (this->*choice.member)->setCheckable(true);
        formatGroup->addAction(this->*choice.member);
    }
}

void MainWindow::CreateMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(newAction);
    fileMenu->addAction(openAction);
    fileMenu->addAction(saveAction);
    fileMenu->addAction(saveAsAction);
    fileMenu->addMenu(recentDocuments->Menu());
    fileMenu->addSeparator();
    fileMenu->addAction(exportAction);
    fileMenu->addAction(shareAction);
    fileMenu->addSeparator();
    fileMenu->addAction(printAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addActions({undoAction, redoAction});
    editMenu->addSeparator();
    editMenu->addActions({addPlayerAction, batchAddPlayersAction, importPlayersAction, autoArrangeAction,
                          randomArrangeAction, clearBracketsAction, showRoundNumberAction});
    editMenu->addSeparator();
    formatMenu = editMenu->addMenu(tr("&Format"));
    formatMenu->addActions(formatGroup->actions());

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addActions({zoomInAction, zoomOutAction, actualSizeAction, fitToWindowAction});
    viewMenu->addSeparator();
    viewMenu->addAction(findPlayerAction);
    viewMenu->addSeparator();
    viewMenu->addAction(fullScreenAction);

    settingMenu = menuBar()->addMenu(tr("&Setting"));
    settingMenu->addAction(optionsAction);
    languageMenu = settingMenu->addMenu(tr("&Language"));
    languageMenu->addAction(englishAction);
    languageMenu->addAction(chineseAction);

    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(helpAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);

    // F10 opens the first menu, as on the common Linux desktops; Qt only
    // binds Alt with the mnemonics.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(fileMenu->menuAction()); });

    contextMenu = new QMenu(this);
    contextMenu->addActions({addPlayerAction, batchAddPlayersAction, importPlayersAction});
    contextMenu->addSeparator();
    contextMenu->addActions({autoArrangeAction, randomArrangeAction, clearBracketsAction, showRoundNumberAction});
    contextMenu->addSeparator();
    contextMenu->addMenu(formatMenu);
    contextMenu->addSeparator();
    contextMenu->addAction(optionsAction);
}

void MainWindow::CreateToolBars()
{
    fileToolBar = addToolBar(tr("File"));
    fileToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    fileToolBar->addActions({newAction, openAction, saveAction, exportAction});

    editToolBar = addToolBar(tr("Edit"));
    editToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    editToolBar->addActions({undoAction, redoAction});
    editToolBar->addSeparator();
    editToolBar->addActions({addPlayerAction, batchAddPlayersAction, importPlayersAction, autoArrangeAction,
                             randomArrangeAction, clearBracketsAction, showRoundNumberAction});
    UpdateToolBarWords();
}

void MainWindow::UpdateToolBarWords()
{
    // Tool buttons and tooltips show these words. Qt drops the '&' of an
    // access key from them, but not the brackets around it that Chinese puts
    // after the words ("新建(&N)").
    static const QRegularExpression accessKey(QStringLiteral("\\(&[^&]\\)|\\.\\.\\.|&(?=[^&])"));
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Undo and Redo keep short words of their own whatever the step.
        if (action->isSeparator() || action->menu() || action == undoAction || action == redoAction)
            continue;
        action->setIconText(action->text().remove(accessKey).trimmed());
    }
}

void MainWindow::UpdateZoomCommands()
{
    zoomIndicator->SetZoom(view->Zoom());
    zoomInAction->setEnabled(view->CanZoomIn());
    zoomOutAction->setEnabled(view->CanZoomOut());
}

void MainWindow::UpdateHistoryTexts()
{
    // The steps keep their names untranslated, in the controller's words:
    // they are worded here in the language of the moment.
    const auto stepText = [](const QString &plain, const QString &withStep, const QString &step) {
        if (step.isEmpty())
            return plain;
        return withStep.arg(QCoreApplication::translate("Controller", step.toUtf8().constData()));
    };
    undoAction->setText(stepText(tr("&Undo"), tr("&Undo %1"), undoStack->undoText()));
    redoAction->setText(stepText(tr("&Redo"), tr("&Redo %1"), undoStack->redoText()));
    // The toolbar keeps its short words, so its buttons stay where they are
    // while the step names change; the tooltips name the step.
    undoAction->setIconText(tr("Undo"));
    redoAction->setIconText(tr("Redo"));
}
