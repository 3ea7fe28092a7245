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
    explicit CommandLine(const QStringList &arguments);

    Task task = Task::Window;
    // Only for the window: "-open" keeps its own rule, and every other
    // argument is left alone there, as the toolkit may read its own.
    std::optional<QString> document;

    // The export asked for; `error` says in one line why it cannot run.
    struct Export
    {
        DocumentExport::Format format = DocumentExport::Format::Image;
        DocumentView view = DocumentView::Brackets;
        QString output;
        QString document;
        QString error;
    };
    Export exportRequest;

    // Whether the program does its task without a window: the platform then
    // needs no display.
    bool Windowless() const { return task != Task::Window; }
    // The text of --help and --version, in the language of the moment.
    QString HelpText() const;
    static QString VersionText();

private:
    void ReadExport(const QCommandLineParser &parser, bool parsed);
};

#endif // COMMANDLINE_H
