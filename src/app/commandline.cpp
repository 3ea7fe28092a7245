#include "app/commandline.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "files/fileopenutility.h"

namespace {

const QString ExportOption = QStringLiteral("export");
const QString ViewOption = QStringLiteral("view");
const QString OutputOption = QStringLiteral("output");
const QString OpenOption = QStringLiteral("open");
const QString HelpOption = QStringLiteral("help");
const QString HelpAllOption = QStringLiteral("help-all");

struct FormatName
{
    const char *name;
    DocumentExport::Format format;
};
const FormatName FormatNames[] = {
    {"png", DocumentExport::Format::Image},
    {"pdf", DocumentExport::Format::Pdf},
    {"svg", DocumentExport::Format::Svg},
    {"txt", DocumentExport::Format::Text},
};

struct ViewName
{
    const char *name;
    DocumentView view;
};
const ViewName ViewNames[] = {
    {"bracket", DocumentView::Brackets},
    {"orders", DocumentView::Order},
    {"results", DocumentView::Result},
};

// The parser with the program's options, worded in the language of the moment.
void Describe(QCommandLineParser &parser)
{
    // "-open" has always been a word of one dash; the others read alike
    // with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        CommandLine::tr("Lumora edits tournament brackets. With --export it writes one view of a document "
                        "as a file and ends, without a window."));
    // Not the parser's own help option: it brings --help-all, whose text
    // (the toolkit's options too) the parser gives out only by ending the
    // program itself. The word is still understood, as the same help.
    parser.addOption({{QStringLiteral("h"), HelpOption}, CommandLine::tr("Displays this help.")});
    QCommandLineOption helpAll(HelpAllOption);
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(helpAll);
    parser.addVersionOption();
    parser.addOption({ExportOption, CommandLine::tr("Write the document as a file in FORMAT: png, pdf, svg or txt."),
                      QStringLiteral("FORMAT")});
    parser.addOption(
        {ViewOption, CommandLine::tr("The view to write: bracket, orders or results."), QStringLiteral("VIEW")});
    parser.addOption({OutputOption, CommandLine::tr("The file to write."), QStringLiteral("FILE")});
    // Known, so that an export beside it is refused rather than taken for a
    // stray option; its help is worded below, as "-open" keeps its one dash.
    QCommandLineOption open(OpenOption, QString(), QStringLiteral("FILE"));
    open.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(open);
    parser.addPositionalArgument(QStringLiteral("DOCUMENT"), CommandLine::tr("The document (.lmr) to export."));
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments, bool display)
{
    QCommandLineParser parser;
    Describe(parser);
    const bool parsed = parser.parse(arguments);
    // Any of the export's options asks for the export, whatever else is
    // wrong with the line: a script that asked for a file hears why it got
    // none. Only a request for help or the version comes first.
    if (parsed && (parser.isSet(HelpOption) || parser.isSet(HelpAllOption))) {
        task = Task::Help;
    } else if (parsed && parser.isSet(QStringLiteral("version"))) {
        task = Task::Version;
    } else if (parser.isSet(ExportOption) || parser.isSet(ViewOption) || parser.isSet(OutputOption)) {
        task = Task::Export;
        error = ReadExport(parser, parsed);
    } else if (!parser.unknownOptionNames().isEmpty()) {
        // A mistyped option would otherwise open the window as if nothing
        // had been asked. "-open" without its path keeps its old rule.
        error = parser.errorText();
    } else if (!display) {
        error = tr("The window cannot open: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set). "
                   "--export writes a file without a window; --help tells more.");
    } else {
        document = DocumentArgument(arguments);
    }
}

QString CommandLine::ReadExport(const QCommandLineParser &parser, bool parsed)
{
    if (!parsed)
        return parser.errorText();
    const QStringList documents = parser.positionalArguments();
    if (!parser.isSet(ExportOption) || !parser.isSet(ViewOption) || !parser.isSet(OutputOption)
        || documents.size() != 1 || parser.isSet(OpenOption))
        return tr("An export needs --export FORMAT, --view VIEW, --output FILE and one document.");
    const QString format = parser.value(ExportOption);
    const auto formatName =
        std::find_if(std::begin(FormatNames), std::end(FormatNames),
                     [&format](const FormatName &name) { return format == QLatin1String(name.name); });
    if (formatName == std::end(FormatNames))
        return tr("Unknown format \"%1\": use png, pdf, svg or txt.").arg(format);
    const QString view = parser.value(ViewOption);
    const auto viewName = std::find_if(std::begin(ViewNames), std::end(ViewNames),
                                       [&view](const ViewName &name) { return view == QLatin1String(name.name); });
    if (viewName == std::end(ViewNames))
        return tr("Unknown view \"%1\": use bracket, orders or results.").arg(view);
    Export &request = exportRequest;
    request.format = formatName->format;
    request.view = viewName->view;
    request.output = parser.value(OutputOption);
    request.document = documents.constFirst();
    Q_ASSERT(!request.output.isNull() && !request.document.isNull());
    return QString();
}

QString CommandLine::HelpText() const
{
    QCommandLineParser parser;
    Describe(parser);
    return parser.helpText() + tr("\nWith the window: lumora -open FILE opens the document.\n")
           + tr("\nExit status: 0 when the file was written, 1 when it was not; the reason is one line on "
                "standard error.\n");
}

QString CommandLine::VersionText()
{
    return QStringLiteral("Lumora %1\n").arg(QStringLiteral(LUMORA_VERSION));
}

void CommandLine::Say(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("lumora: ") + message.simplified() + QLatin1Char('\n')), stderr);
}
