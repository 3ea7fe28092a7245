#include "controller.h"

#include "documentfile.h"
#include "textexport.h"

Controller *theController = nullptr;

Controller::Controller(QGraphicsScene *scene, MyGraphicsView *view, QGraphicsProxyWidget *addPlayerProxy,
                       OrderTable *orderTable, ResultTable *resultTable, MainWindow *mainWindow)
    : scene(scene), view(view), addPlayerProxy(addPlayerProxy), orderTable(orderTable),
      resultTable(resultTable), mainWindow(mainWindow), showRoundNumber(false)
{
    theController = this;
}

Controller::~Controller()
{
    if (theController == this)
        theController = nullptr;
}

PlayerNode *Controller::AddPlayer(const PlayerInfo &) { return nullptr; }
void Controller::EditPlayer(PlayerInfo *) {}
bool Controller::CanMakeMatch(PlayerNode *, PlayerNode *) const { return false; }
MatchNode *Controller::MakeMatch(PlayerNode *, PlayerNode *) { return nullptr; }
bool Controller::ReorderPlayers(PlayerNode *, PlayerNode *) { return true; }
void Controller::SetWinner(MatchNode *, int) {}
void Controller::DeleteNode(PlayerNode *) {}
void Controller::ArrangeBrackets(bool) {}
void Controller::ClearBrackets() {}
void Controller::Reset(QGraphicsScene *, MyGraphicsView *, QGraphicsProxyWidget *) {}
void Controller::Refresh() {}
void Controller::UpdateItemPositions() {}
Item *Controller::ItemAt(const QPointF &) const { return nullptr; }
void Controller::SetShowRoundNumber(bool show) { showRoundNumber = show; }
void Controller::SortMatches() {}
void Controller::RecomputeExtents() {}
QRectF Controller::BracketRect() const { return {}; }
void Controller::Relayout() {}

bool Controller::SaveDocument(const QString &fileName) { return DocumentFile::Save(*this, fileName); }
bool Controller::LoadDocument(const QString &fileName) { return DocumentFile::Load(*this, fileName); }
bool Controller::ExportBracketsText(const QString &fileName) { return TextExport::Brackets(*this, fileName); }
bool Controller::ExportOrderText(const QString &fileName) { return TextExport::Order(*this, fileName); }
bool Controller::ExportResultText(const QString &fileName) { return TextExport::Result(*this, fileName); }
