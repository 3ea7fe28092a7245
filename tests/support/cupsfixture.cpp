/*
 * Runs a private CUPS scheduler out of a temporary folder and drives it with the command-line
 * tools through RunTool(). The constructor points CUPS_SERVER at the socket. Start() checks the
 * tools and the PDF printer description, writes both configuration files, launches cupsd and waits
 * until lpstat answers. AddQueue() adds queues that print into files, WaitForJobs() polls the job
 * list until it is empty, and the completed-job listing together with the kept spool files leads
 * to the submitted document. Failures from Run() and from the waits are kept in error, and the
 * PrintedPdf functions parse what the poppler tools print.
 */
#include "cupsfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A PDF printer of the cups-filters package: jobs pass the usual pdftopdf
// stage and come out as PDF, which a file: device writes to disk.
const char PdfPrinterPpd[] = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

bool WriteFile(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    // Truncates an existing file; false when it cannot be opened or the write fails.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString ToolOutput(const QString &program, const QStringList &arguments)
{
    // The failure is dropped: a tool that fails gives empty output, which the parsers below turn
    // into 0, a zero size or empty text.
    return RunTool(program, arguments).output;
}

} // namespace

CupsFixture::CupsFixture()
{
    // Filters run as the scheduler's unprivileged user and must reach the
    // spool below this folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Set in the constructor, so every later user of libcups in this process finds the private
    // socket.
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
}

CupsFixture::~CupsFixture()
{
    Stop();
}

QString CupsFixture::Socket() const
{
    return dir.filePath("cups.sock");
}

QString CupsFixture::OutputFile(const QString &queue) const
{
    return dir.filePath("out/" + queue + ".pdf");
}

QString CupsFixture::SchedulerLog() const
{
    QFile log(dir.filePath("log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool CupsFixture::Run(const QString &program, const QStringList &arguments, QString *output)
{
    const ToolRun run = RunTool(program, arguments);
    if (!run.succeeded) {
        error = run.failure;
        return false;
    }
    // output is written only on success; on failure error holds the tool's report instead.
    if (output)
        *output = run.output;
    return true;
}

bool CupsFixture::Start()
{
    if (!dir.isValid()) {
        error = "no temporary folder";
        return false;
    }
    // Every tool that the fixture and PrintedPdf run must be found before anything is created.
    for (const char *tool : {"cupsd", "lpadmin", "lpstat", "pdfinfo", "pdftotext", "pdftoppm"}) {
        if (FindTool(tool).isEmpty()) {
            error = QString("%1 is not installed").arg(tool);
            return false;
        }
    }
    if (!QFileInfo::exists(PdfPrinterPpd)) {
        error = QString("the PDF printer description %1 is not installed").arg(PdfPrinterPpd);
        return false;
    }
    const QDir root(dir.path());
    for (const char *folder : {"conf", "spool", "tmp", "cache", "state", "log", "out"})
        root.mkpath(folder);
    // tmp is writable by everyone, since filters running as the scheduler's user write their files
    // there.
    QFile::setPermissions(dir.filePath("tmp"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                   | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                   | QFileDevice::ExeOther);

    const QString cupsdConf = dir.filePath("conf/cupsd.conf");
    const QString filesConf = dir.filePath("conf/cups-files.conf");
    // The scheduler listens on the socket alone; PreserveJobFiles keeps the spool files that
    // SubmittedDocument() points to, FileDevice allows the file: devices that AddQueue() sets up,
    // and the logs go to log/, where SchedulerLog() reads error_log.
    const bool written =
        WriteFile(cupsdConf, QString("LogLevel info\n"
                                     "Listen %1\n"
                                     "Browsing No\n"
                                     "WebInterface No\n"
                                     "DefaultAuthType None\n"
                                     "Printcap %2\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "PreserveJobFiles Yes\n"
                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                 .arg(Socket(), dir.filePath("state/printcap")))
        && WriteFile(filesConf, QString("ServerRoot %1\n"
                                        "RequestRoot %2\n"
                                        "TempDir %3\n"
                                        "CacheDir %4\n"
                                        "StateDir %5\n"
                                        "AccessLog %6/access_log\n"
                                        "ErrorLog %6/error_log\n"
                                        "PageLog %6/page_log\n"
                                        "FileDevice Yes\n"
                                        "SystemGroup root\n")
                                    .arg(dir.filePath("conf"), dir.filePath("spool"), dir.filePath("tmp"),
                                         dir.filePath("cache"), dir.filePath("state"), dir.filePath("log")));
    if (!written) {
        error = "cannot write the scheduler's configuration";
        return false;
    }

    // -f keeps cupsd in the foreground so that ChildProcess can watch and stop it; -c and -s name
    // the two files written above.
    if (!scheduler.Start("cupsd", {"-f", "-c", cupsdConf, "-s", filesConf})) {
        error = scheduler.Report();
        return false;
    }
    if (!WaitUntil({&scheduler}, "cupsd to answer on " + Socket(),
                   [this] { return QFileInfo::exists(Socket()) && Run("lpstat", {"-h", Socket(), "-r"}); },
                   SystemWaitMilliseconds, &error)) {
        // WaitUntil() has already filled error; the scheduler's own log is appended to it.
        error += "\n" + SchedulerLog();
        return false;
    }
    return true;
}

void CupsFixture::Stop()
{
    scheduler.Stop();
}

bool CupsFixture::IsRunning()
{
    return scheduler.IsRunning();
}

bool CupsFixture::AddQueue(const QString &name, bool makeDefault)
{
    // -E enables the queue so it accepts jobs, and the file: device writes each job to this
    // queue's OutputFile().
    if (!Run("lpadmin", {"-h", Socket(), "-p", name, "-E", "-v", "file://" + OutputFile(name), "-P",
                         QString::fromLatin1(PdfPrinterPpd)}))
        return false;
    return !makeDefault || Run("lpadmin", {"-h", Socket(), "-d", name});
}

bool CupsFixture::WaitForJobs()
{
    QString pending;
    bool listed = true;
    const bool settled = WaitUntil(
        {&scheduler}, "the jobs to finish",
        [&] {
            // lpstat -o lists the jobs not yet done, so empty output means all of them finished.
            listed = Run("lpstat", {"-h", Socket(), "-o"}, &pending);
            // A failing lpstat ends the wait as well, but listed then keeps the result false.
            return !listed || pending.trimmed().isEmpty();
        },
        SystemWaitMilliseconds, &error);
    if (!settled)
        error += "\npending: " + pending + "\n" + SchedulerLog();
    return settled && listed;
}

QStringList CupsFixture::CompletedJobs()
{
    QString listing;
    if (!Run("lpstat", {"-h", Socket(), "-W", "completed", "-o"}, &listing))
        return {};
    QStringList jobs;
    for (const QString &line : listing.split('\n', Qt::SkipEmptyParts))
        jobs.append(line.section(' ', 0, 0));
    return jobs;
}

QString CupsFixture::SubmittedDocument()
{
    int last = 0;
    for (const QString &job : CompletedJobs())
        last = std::max(last, job.section('-', -1).toInt());
    // Job 12 maps to spool/d00012-001, its id padded with zeros to five digits.
    return dir.filePath(QString("spool/d%1-001").arg(last, 5, 10, QLatin1Char('0')));
}

namespace PrintedPdf {

int PageCount(const QString &fileName)
{
    const QRegularExpression pages("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption);
    // pdfinfo prints a line such as "Pages: 3"; a missing line or a failed run gives 0.
    return pages.match(ToolOutput("pdfinfo", {fileName})).captured(1).toInt();
}

QSizeF PageSize(const QString &fileName, int page)
{
    const QString info = ToolOutput("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), fileName});
    const QRegularExpression size("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)", QRegularExpression::MultilineOption);
    const QRegularExpression rotation("^Page\\s+\\d+ rot:\\s+(\\d+)", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch sizeMatch = size.match(info);
    QSizeF result(sizeMatch.captured(1).toDouble(), sizeMatch.captured(2).toDouble());
    // A rotation of 90 or 270 swaps the sides: 595 x 842 with rot 90 becomes 842 x 595.
    if (rotation.match(info).captured(1).toInt() % 180 == 90)
        result.transpose();
    return result;
}

QString PageText(const QString &fileName, int page)
{
    return ToolOutput("pdftotext",
                      {"-layout", "-f", QString::number(page), "-l", QString::number(page), fileName, "-"});
}

bool ReadsLandscape(const QString &fileName, int page)
{
    const QString boxes = ToolOutput("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                   QString::number(page), fileName, "-"});
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]{3,})</word>");
    int upright = 0;
    int sideways = 0;
    for (const QRegularExpressionMatch &match : word.globalMatch(boxes)) {
        const double width = match.captured(3).toDouble() - match.captured(1).toDouble();
        const double height = match.captured(4).toDouble() - match.captured(2).toDouble();
        // A box wider than it is tall counts as upright text.
        ++(width > height ? upright : sideways);
    }
    const QSizeF sheet = PageSize(fileName, page);
    // Landscape when the sheet and the text agree: a portrait sheet with mostly sideways words
    // gives false == false, so true; a tie counts as upright.
    return (sheet.width() > sheet.height()) == (upright >= sideways);
}

QImage PageImage(const QString &fileName, int page, int dpi)
{
    QTemporaryDir out;
    const QString prefix = out.filePath("page");
    ToolOutput("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                            QString::number(page), "-singlefile", fileName, prefix});
    // Loaded before out is removed on return; a null image when pdftoppm failed.
    return QImage(prefix + ".png");
}

} // namespace PrintedPdf
