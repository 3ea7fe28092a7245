#ifndef PROMPT_H
#define PROMPT_H

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// Every message box, file and folder chooser and colour picker of the program
// goes through here. In scripted mode (tests) nothing is shown: each call
// takes the next scripted answer instead and is recorded in the log.
namespace Prompt {

void Critical(QWidget *parent, const QString &text);
// The error box about a file: the text, the file's name and why it failed.
void FileError(QWidget *parent, const QString &text, const QString &path, const QString &reason);
// The warning box about a file that was used with parts left out: the text,
// the file's name and what was left out.
void FileWarning(QWidget *parent, const QString &text, const QString &path, const QString &leftOut);
QMessageBox::StandardButton Question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton);
QString OpenFileName(QWidget *parent, const QString &dir, const QString &filter);
QString SaveFileName(QWidget *parent, const QString &dir, const QString &filter);
QString ExistingDirectory(QWidget *parent, const QString &dir);
QColor Color(QWidget *parent, const QColor &initial);

// Scripted mode. An answer is a QMessageBox::StandardButton (as int) for
// Question, a QString for the choosers (empty = cancelled) and a QColor for
// Color (invalid = cancelled). Without a scripted answer, a question is
// answered with Cancel and every chooser is cancelled.
void SetScripted(bool scripted);
void PushAnswer(const QVariant &answer);
int PendingAnswers();

// One line per call made in scripted mode: "critical: <text>", "warning: <text>",
// "question: <text>", "open: <dir>|<filter>", "save: <dir>|<filter>",
// "directory: <dir>", "color: <name>".
QStringList &Log();

} // namespace Prompt

#endif // PROMPT_H
