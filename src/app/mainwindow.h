#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QTranslator>
#include <QUndoStack>

#include <memory>

#include "files/fileopenutility.h"

class AutoSave;
class Controller;
struct DocumentOutput;
class FindBar;
class FullScreen;
class MyGraphicsView;
class Options;
class OrderTable;
class ResultTable;
class QAction;
class QActionGroup;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class RecentDocuments;
class Sharing;
class ZoomIndicator;

// The program's window: builds the drawing surface, the tables, the actions,
// menus and toolbars, and forwards every command.
class MainWindow : public QMainWindow, public FileOpenHandler
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    bool OnNewFile() override;
    bool OnOpenFile(const QString &path) override;
    bool OnSaveFile(const QString &path) override;
    bool OnCloseFile() override;
    void OnFileStateChanged(const QString &name, bool modified) override;

    void Retranslate();
    void ResetDocument();
    // At start: offers the unsaved changes that a run which did not end
    // cleanly left behind.
    void OfferRecovery();

    QTranslator englishTranslator;
    QTranslator qtTranslator;
    QTranslator chineseTranslator;
    FileOpenUtility *fileOpenUtility = nullptr;
    QTabWidget *tabWidget = nullptr;
    QGraphicsScene *scene = nullptr;
    MyGraphicsView *view = nullptr;
    QPushButton *addPlayerButton = nullptr;
    QGraphicsProxyWidget *addPlayerProxy = nullptr;
    OrderTable *orderTable = nullptr;
    QScrollArea *orderArea = nullptr;
    ResultTable *resultTable = nullptr;
    // The open document as export and printing take it, over this window.
    DocumentOutput Output();
    QScrollArea *resultArea = nullptr;

    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *exportAction = nullptr;
    QAction *shareAction = nullptr;
    QAction *printAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *addPlayerAction = nullptr;
    QAction *batchAddPlayersAction = nullptr;
    QAction *importPlayersAction = nullptr;
    QAction *autoArrangeAction = nullptr;
    QAction *randomArrangeAction = nullptr;
    QAction *clearBracketsAction = nullptr;
    QAction *showRoundNumberAction = nullptr;
    QActionGroup *formatGroup = nullptr;
    QAction *singleEliminationAction = nullptr;
    QAction *thirdPlaceAction = nullptr;
    QAction *doubleEliminationAction = nullptr;
    QAction *optionsAction = nullptr;
    QActionGroup *languageGroup = nullptr;
    QAction *englishAction = nullptr;
    QAction *chineseAction = nullptr;
    QAction *helpAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *actualSizeAction = nullptr;
    QAction *fitToWindowAction = nullptr;
    QAction *findPlayerAction = nullptr;
    QAction *fullScreenAction = nullptr;

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    // In the Edit menu and the context menu alike.
    QMenu *formatMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *settingMenu = nullptr;
    QMenu *languageMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QMenu *contextMenu = nullptr;
    QToolBar *fileToolBar = nullptr;
    QToolBar *editToolBar = nullptr;

    Controller *controller = nullptr;
    // Over the drawing; made anew with each document's view.
    FindBar *findBar = nullptr;
    // The document's edits, for Undo and Redo; its clean state is the saved one.
    QUndoStack *undoStack = nullptr;
    RecentDocuments *recentDocuments = nullptr;
    // Keeps unsaved changes aside for recovery after a crash.
    AutoSave *autoSave = nullptr;
    // In the status bar.
    ZoomIndicator *zoomIndicator = nullptr;
    FullScreen *fullScreen = nullptr;
    Sharing *sharing = nullptr;

public slots:
    void DoNewFile();
    void DoOpenFile();
    void DoSaveFile();
    void DoSaveFileAs();
    void DoExportFile();
    void DoPrint();
    void DoAddPlayer();
    void DoBatchAddPlayers();
    void DoImportPlayers();
    void DoAutoArrangeBrackets();
    void DoRandomArrangeBrackets();
    void DoClearBrackets();
    void DoToogleShowRoundNumber();
    void DoOptions();
    void DoSwitchLanguage(QAction *action);
    void DoChooseFormat(QAction *action);
    void DoHelp();
    void DoAbout();
    void DoDocumentModified(bool pModified);
    void DoHistoryCleanChanged(bool clean);
    void DoZoomIn();
    void DoZoomOut();
    void DoActualSize();
    void DoFitToWindow();
    void DoFindPlayer();
    void DoFullScreen();
    void DoShare();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The window's display options, for as long as the window lives.
    std::unique_ptr<Options> options;

    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    // Words Undo and Redo in the current language, naming the step each
    // would take back or do again.
    void UpdateHistoryTexts();
    void UpdateToolBarWords();
    // The zoom shown, and Zoom In and Zoom Out only while they can zoom.
    void UpdateZoomCommands();
    // The format's entry is checked: the document's format, whatever changed it.
    void UpdateFormatChoice();
    QTabWidget *NewTabWidget();
    // Loads the three catalogues and installs those of the start-up
    // language; returns that language as its stored code.
    int InstallStartupTranslators(int storedLanguage);
    void InstallTranslators(bool chinese);
};

#endif // MAINWINDOW_H
