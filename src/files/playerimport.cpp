#include "files/playerimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include "app/controller.h"
#include "files/bulkprogress.h"
#include "files/localencoding.h"
#include "files/prompt.h"
#include "files/regularfile.h"
#include "model/node.h"

namespace {

// A list's text: in the Unicode form its byte-order mark names, else in the
// locale's code set.
QString Decode(const QByteArray &bytes)
{
    if (const std::optional<QStringConverter::Encoding> unicode = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*unicode)(bytes);
    QStringDecoder decoder = LocalEncoding::Decoder();
    QString text = decoder(bytes);
    if (decoder.hasError() && qstrcmp(decoder.name(), "UTF-8") == 0) {
        // Spreadsheets in China save their lists as GBK whatever the locale
        // is; GB18030 reads GBK.
        QStringDecoder chinese("GB18030");
        if (chinese.isValid()) {
            text.clear();
            text = chinese(bytes);
        }
    }
    return text;
}

} // namespace

namespace PlayerImport {

void Run(QWidget *parent, Controller &controller)
{
    const QString fileName =
        Prompt::OpenFileName(parent, QString(), QCoreApplication::translate("MainWindow", "Players List (*.txt)"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!ReadFile(controller, fileName, &error))
        Prompt::FileError(parent, QCoreApplication::translate("MainWindow", "Error when open file."), fileName, error);
}

bool ReadFile(Controller &controller, const QString &fileName, QString *error)
{
    // Binary mode: line ends are found in the decoded text, so that those of
    // a UTF-16 list are seen as well.
    QFile file(fileName);
    if (!RegularFile::OpenForReading(file, error))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    QString text = Decode(bytes);
    bytes = QByteArray();

    const Controller::Edit edit(controller, QT_TRANSLATE_NOOP("Controller", "Import Players"));
    // One batch: the drawing, the tables and the title follow once at the end.
    Controller::Batch batch(controller);
    BulkProgress progress(controller, text.size());
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        PlayerInfo info;
        info.name = line.toString();
        controller.AddPlayer(info);
        progress.Step(std::min(start, all.size()));
    }
    controller.CentreView();
    controller.Refresh();
    return true;
}

} // namespace PlayerImport
