#ifndef CUPSFIXTURE_H
#define CUPSFIXTURE_H

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "childprocess.h"

// A CUPS scheduler of the test's own: configuration, socket, spool and logs
// live in a temporary folder, and the program reaches it, as it reaches any
// print server, through CUPS_SERVER. The machine's own queues are never
// touched. Its queues print through the ordinary filter chain of a PDF
// printer into one PDF file per queue.
//
// Construct it before the QApplication, so that the print support and libcups
// see the private server from their first call on.
class CupsFixture
{
public:
    CupsFixture();
    ~CupsFixture();

    CupsFixture(const CupsFixture &) = delete;
    CupsFixture &operator=(const CupsFixture &) = delete;

    // Starts the scheduler and waits until it answers. On failure the reason
    // is in Error().
    bool Start();
    void Stop();
    bool IsRunning();

    // A queue whose jobs end up in OutputFile(name).
    bool AddQueue(const QString &name, bool makeDefault);
    QString OutputFile(const QString &queue) const;

    // Waits until no job is pending or printing any more; fails at once when
    // the scheduler stops.
    bool WaitForJobs();

    // The names of the jobs that finished, oldest first.
    QStringList CompletedJobs();

    // The document of the last finished job as the program handed it over,
    // before the queue's filters turned it into the printed file.
    QString SubmittedDocument();

    QString Error() const { return error; }
    QString SchedulerLog() const;

private:
    bool Run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    QString Socket() const;

    QTemporaryDir dir;
    ChildProcess scheduler{QStringLiteral("cupsd")};
    QString error;
};

// What a printed PDF holds, read back with the poppler tools.
namespace PrintedPdf {

int PageCount(const QString &fileName);

// The page as it is seen: width and height in points after the page's own
// rotation.
QSizeF PageSize(const QString &fileName, int page);

QString PageText(const QString &fileName, int page);

// Whether the page reads landscape: a landscape sheet with upright text, or a
// portrait sheet whose text runs sideways (the filters turned a landscape page
// to fit portrait paper).
bool ReadsLandscape(const QString &fileName, int page);

// The page rendered at `dpi`, so that 96 gives one pixel per screen pixel.
QImage PageImage(const QString &fileName, int page, int dpi);

} // namespace PrintedPdf

#endif // CUPSFIXTURE_H
