#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

#include "output/documentexport.h"
#include "output/documentview.h"

class QCommandLineParser;

// What the program is asked to do by its arguments: open its window (with
// the document of "-open PATH", if any), print its help or version, or write
// one view of a document as a file without a window.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    enum class Task { Window, Help, Version, Export };

    // `arguments` start with the program's own name, as the application's do.
    // `display` tells whether a window could be shown at all.
    CommandLine(const QStringList &arguments, bool display);

    Task task = Task::Window;
    // Why the task cannot be done, in one line: an export whose line is
    // wrong, or a window asked for with an option nobody knows or without a
    // display. Empty when it can.
    QString error;
    // Only for the window: "-open" keeps its own rule, and every other
    // argument is left alone there, as the toolkit may read its own.
    std::optional<QString> document;

    // The export asked for, when it can run.
    struct Export
    {
        DocumentExport::Format format = DocumentExport::Format::Image;
        DocumentView view = DocumentView::Brackets;
        QString output;
        QString document;
    };
    Export exportRequest;

    // Whether the task asked for needs no window: the platform then needs no
    // display.
    bool Windowless() const { return task != Task::Window; }
    // Whether the window is to open: asked for, and nothing against it.
    bool OpensWindow() const { return task == Task::Window && error.isEmpty(); }
    // The text of --help and --version, in the language of the moment.
    QString HelpText() const;
    static QString VersionText();
    // Writes `message` as one line on standard error, the way the program
    // says everything it has to say without a window.
    static void Say(const QString &message);

private:
    QString ReadExport(const QCommandLineParser &parser, bool parsed);
};

#endif // COMMANDLINE_H
