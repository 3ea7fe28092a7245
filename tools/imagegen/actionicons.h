/*
 * Declares one painting function per toolbar and menu action. Each draws a single icon with a
 * painter the caller has already set up, and the catalogue pairs each one with its file name,
 * canvas size and drop shadow.
 */
#ifndef ACTIONICONS_H
#define ACTIONICONS_H

class QPainter;

// The toolbar and menu icons, each painted on a 48 x 48 canvas.
namespace ActionIcons {
void NewFile(QPainter &p);
void OpenFile(QPainter &p);
void SaveFile(QPainter &p);
void SaveFileAs(QPainter &p);
void ExportFile(QPainter &p);
void Print(QPainter &p);
void Exit(QPainter &p);
void Undo(QPainter &p);
void Redo(QPainter &p);
void AddPlayer(QPainter &p);
void BatchAddPlayers(QPainter &p);
void ImportPlayers(QPainter &p);
void AutoArrange(QPainter &p);
void RandomArrange(QPainter &p);
void ClearBrackets(QPainter &p);
void ShowRoundNumber(QPainter &p);
void Options(QPainter &p);
void Help(QPainter &p);
void About(QPainter &p);
}

#endif
