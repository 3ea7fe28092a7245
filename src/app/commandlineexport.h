#ifndef COMMANDLINEEXPORT_H
#define COMMANDLINEEXPORT_H

#include <QString>

#include "app/commandline.h"

// Writes the file that an export from the command line asks for, without a
// window: the document is read onto a drawing and tables of its own, with the
// display options and the language the window would start with, and the
// view written as the Export dialog writes it. Nothing is shown: what goes
// wrong is one line on standard error.
class CommandLineExport
{
public:
    // The program's exit code: 0 when the file was written, else 1.
    static int Run(const CommandLine::Export &request);

private:
    // Says why in one line and returns the exit code of a failure.
    static int Fail(const QString &message);
};

#endif // COMMANDLINEEXPORT_H
