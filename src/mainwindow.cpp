/*
 * Builds the main window around an options object and a file helper: the constructor creates and
 * loads the options, makes the FileOpenUtility with this window and starts a new file. The file
 * handlers answer fixed results, OnFileStateChanged puts the document's name and state in the
 * title, and the remaining actions and events do nothing.
 */
#include "mainwindow.h"

#include <QCloseEvent>

#include "controller.h"
#include "options.h"

MainWindow::MainWindow()
{
    new Options;
    theOptions->Load();
    fileOpenUtility = new FileOpenUtility(this);
    fileOpenUtility->NewFile();
}

MainWindow::~MainWindow()
{
    // The options are deleted last, after the objects that were made after them.
    delete controller;
    delete fileOpenUtility;
    delete theOptions;
}

bool MainWindow::OnNewFile() { return true; }
bool MainWindow::OnOpenFile(const QString &) { return false; }
bool MainWindow::OnSaveFile(const QString &) { return false; }
bool MainWindow::OnCloseFile() { return true; }
void MainWindow::OnFileStateChanged(const QString &name, bool modified)
{
    // The name is followed by " *" while the document is modified: with the name a.lum, the title
    // ends " - a.lum *".
    setWindowTitle(tr("Match Lumora - %1").arg(QStringLiteral(LUMORA_VERSION)) + QStringLiteral(" - ") + name
                   + (modified ? QStringLiteral(" *") : QString()));
}
void MainWindow::Retranslate() {}
void MainWindow::ResetDocument() {}
void MainWindow::DoNewFile() {}
void MainWindow::DoOpenFile() {}
void MainWindow::DoSaveFile() {}
void MainWindow::DoSaveFileAs() {}
void MainWindow::DoExportFile() {}
void MainWindow::DoPrint() {}
void MainWindow::DoAddPlayer() {}
void MainWindow::DoBatchAddPlayers() {}
void MainWindow::DoImportPlayers() {}
void MainWindow::DoAutoArrangeBrackets() {}
void MainWindow::DoRandomArrangeBrackets() {}
void MainWindow::DoClearBrackets() {}
void MainWindow::DoToogleShowRoundNumber() {}
void MainWindow::DoOptions() {}
void MainWindow::DoSwitchLanguage(QAction *) {}
void MainWindow::DoHelp() {}
void MainWindow::DoAbout() {}
void MainWindow::DoDocumentModified(bool) {}
void MainWindow::resizeEvent(QResizeEvent *) {}
void MainWindow::closeEvent(QCloseEvent *event) { event->accept(); }
void MainWindow::contextMenuEvent(QContextMenuEvent *) {}
void MainWindow::CreateActions() {}
void MainWindow::CreateMenus() {}
void MainWindow::CreateToolBars() {}
