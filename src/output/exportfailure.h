#ifndef EXPORTFAILURE_H
#define EXPORTFAILURE_H

#include <QString>

// Why an export wrote no file: the reason to show, or that the user
// cancelled it, which is no failure to report.
struct ExportFailure
{
    QString reason;
    bool cancelled = false;
};

#endif // EXPORTFAILURE_H
