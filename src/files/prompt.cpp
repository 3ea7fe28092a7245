/*
 * Routes every dialog through one switch. With the script off, each call shows the real Qt dialog.
 * With it on, nothing is shown: each call logs a line and takes the next queued answer. The script
 * state lives in one function-local static shared by all calls. SetScripted empties the queue and
 * the log, so it has to come before the answers are pushed.
 */
#include "files/prompt.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QQueue>

namespace {

const QString Title = QStringLiteral("Lumora");

struct Script
{
    bool enabled = false;
    QQueue<QVariant> answers;
    QStringList log;
};

Script &script()
{
    // Created on first use and shared by every call in the program.
    static Script s;
    return s;
}

// Logs before dequeuing. An empty queue gives an invalid QVariant, which callers read as a cancel:
// Question returns Cancel, toString gives an empty path and value<QColor> an invalid colour.
QVariant nextAnswer(const QString &logLine)
{
    Script &s = script();
    s.log << logLine;
    return s.answers.isEmpty() ? QVariant() : s.answers.dequeue();
}

// Texts name files and players from outside, so they are never read as rich
// text: a name with markup would otherwise be laid out, pictures and all.
QMessageBox::StandardButton ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, Title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // exec returns the value of the standard button that was pressed.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

namespace Prompt {

void Critical(QWidget *parent, const QString &text)
{
    if (script().enabled) {
        // The answer is unused, but one is still taken off the queue. An answer pushed for a later
        // question is therefore used up by any message shown before it.
        nextAnswer(QStringLiteral("critical: ") + text);
        return;
    }
    ShowBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void FileError(QWidget *parent, const QString &text, const QString &path, const QString &reason)
{
    // The path stands on its own line after a blank one, and the reason follows on the next line
    // only when there is one.
    QString message = text + QStringLiteral("\n\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    Critical(parent, message);
}

void FileWarning(QWidget *parent, const QString &text, const QString &path, const QString &leftOut)
{
    const QString message =
        text + QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + leftOut;
    if (script().enabled) {
        nextAnswer(QStringLiteral("warning: ") + message);
        return;
    }
    ShowBox(parent, QMessageBox::Warning, message, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton Question(QWidget *parent, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    if (script().enabled) {
        const QVariant answer = nextAnswer(QStringLiteral("question: ") + text);
        // The answer is pushed as an int and turned back into the button.
        return answer.isValid() ? QMessageBox::StandardButton(answer.toInt()) : QMessageBox::Cancel;
    }
    return ShowBox(parent, QMessageBox::Question, text, buttons, defaultButton);
}

QString OpenFileName(QWidget *parent, const QString &dir, const QString &filter)
{
    if (script().enabled)
        return nextAnswer(QStringLiteral("open: ") + dir + QLatin1Char('|') + filter).toString();
    return QFileDialog::getOpenFileName(parent, Title, dir, filter);
}

QString SaveFileName(QWidget *parent, const QString &dir, const QString &filter)
{
    if (script().enabled)
        return nextAnswer(QStringLiteral("save: ") + dir + QLatin1Char('|') + filter).toString();
    return QFileDialog::getSaveFileName(parent, Title, dir, filter);
}

QString ExistingDirectory(QWidget *parent, const QString &dir)
{
    if (script().enabled)
        return nextAnswer(QStringLiteral("directory: ") + dir).toString();
    return QFileDialog::getExistingDirectory(parent, Title, dir);
}

QColor Color(QWidget *parent, const QColor &initial)
{
    if (script().enabled)
        return nextAnswer(QStringLiteral("color: ") + initial.name()).value<QColor>();
    return QColorDialog::getColor(initial, parent);
}

void SetScripted(bool scripted)
{
    Script &s = script();
    // Both switching on and switching off drop the queued answers and the log.
    s.enabled = scripted;
    s.answers.clear();
    s.log.clear();
}

void PushAnswer(const QVariant &answer)
{
    script().answers.enqueue(answer);
}

int PendingAnswers()
{
    return script().answers.size();
}

QStringList &Log()
{
    // Returned by reference so that tests can read the log and clear it between steps.
    return script().log;
}

} // namespace Prompt
