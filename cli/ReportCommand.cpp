#include "cli/ReportCommand.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/PdfReport.h"
#include "cli/ReportPanels.h"
#include "cli/ValueLists.h"
#include "output/HtmlReport.h"
#include "output/ReportExport.h"
#include "cli/ViewChoice.h"
#include "cli/WarehouseConnection.h"
#include "core/Archive.h"
#include "settings/Options.h"

namespace trawlex::cli {

namespace {

// The views named on the command line, each looked for in every type.
std::vector<ReportView> namedViews(RecordBook& book, const ReportArgs& a) {
    std::vector<ReportView> views;
    for (const std::string& name : a.views) {
        try {
            chooseView(book, std::nullopt, name);
        } catch (const CliError& error) {
            // An unknown name is a usage error; either way the input is named.
            throw CliError(error.status, a.input + ": " + error.what());
        }
        // Its rows come from the report's one filter, which a view keeping
        // to crawlers' hits would need narrowed: the crawlers panel shows it.
        if (book.narrowsToCrawlers()) {
            throw usageError(a.input + ": the built-in view '" + book.currentView->name +
                             "' keeps to crawlers' hits, which --view cannot; use --panels crawlers");
        }
        views.push_back({book.currentViewType, book.currentView->name});
    }
    return views;
}

// "-o report.pdf" asks for the PDF, in any case of the extension.
bool isPdfName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pdf";
}

std::string reportName(const std::string& input) {
    if (input == "-") return "standard input";
    return std::filesystem::path(input).filename().string();
}

// The page goes through the engine's atomic write, so a failed or stopped
// write never leaves half a report where a whole one was.
void writeFileWhole(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        if (!std::cout) throw inputError("standard output: write error");
        return;
    }
    try {
        writeFileAtomically(path, text);
    } catch (const std::runtime_error& error) {
        std::string reason = error.what();
        const std::string prefix = "Could not save " + path + ": ";
        if (reason.rfind(prefix, 0) == 0) reason = reason.substr(prefix.size());
        throw fileError(path, "cannot write the report (" + reason + ")");
    }
}

}  // namespace

CLI::App* addReportCommand(CLI::App& app, ReportArgs& a) {
    CLI::App* report =
        app.add_subcommand("report", "Write a self-contained HTML report (or a PDF) of a database or a log");
    report->add_option("input", a.input, "Database (.twx) or access log to read first ('-' for standard input)")
        ->required()
        ->type_name("DB|LOG");
    report->add_option("-o,--output", a.output, "The HTML file to write, or a .pdf file for the PDF ('-' for standard output)")
        ->required()
        ->type_name("FILE");
    addListOption(*report, "--panels", a.panels,
                  "The panels to show, in this order (default: all; none: only the views named): " + panelIdList(), "IDS");
    report->add_option("--view", a.views, "A view of the database to add after the panels (repeat for more)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    a.filterOption =
        report->add_option("--filter", a.filter, "Filter set to apply (default: the current one)")->type_name("NAME");
    report->add_option("--rows", a.rows, "At most N rows in each table")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1000000}))
        ->type_name("N")
        ->capture_default_str();
    addSettingsOptions(*report, a.settings);
    addViewsFileOption(*report);
    report->footer(
        "Examples:\n"
        "  trawlex-cli report site.twx -o report.html\n"
        "  trawlex-cli report access.log -o report.html --rows 20\n"
        "  trawlex-cli report site.twx -o pages.html --panels pages,entry,exit --view \"Entry Pages\"");
    return report;
}

void runReport(const ReportArgs& a) {
    applySettingsOverrides(a.settings);
    RecordBook& book = bookForThisRun();
    // Every view shown is chosen next, which builds its rows.
    const std::optional<uint64_t> notUnderstood = fillBookFromInput(book, a.input, AfterLoad::ViewFollows);
    if (const auto filter = givenValue(a.filterOption, a.filter)) {
        try {
            chooseFilter(book, *filter);
        } catch (const CliError& error) {
            // An unknown name is a usage error; either way the input is named.
            throw CliError(error.status, a.input + ": " + error.what());
        }
    }
    ReportContent content = panelReportContent(reportName(a.input), a.input == "-" ? "site.twx" : reportName(a.input),
                                               choosePanels(splitTrimmedList(a.panels)));
    content.views = namedViews(book, a);
    content.rows = a.rows;
    content.linesNotUnderstood = notUnderstood;

    // From a ClickHouse table, the panels' queries go to the server side by
    // side, listed by a pass through the report with empty answers.
    const std::shared_ptr<void> prefetched = prefetchQueries(book, [&book, &content] {
        ReportContent dry = content;
        dry.onSection = nullptr;
        buildReport(book, dry);
    });
    const ReportModel report = buildReport(book, content);
    if (isPdfName(a.output)) {
        const std::string pdf = pdfReport(report);
        if (pdf.empty()) throw fileError(a.output, "cannot write the report (the PDF could not be made)");
        writeFileWhole(a.output, pdf);
        return;
    }
    std::ostringstream page;
    writeHtmlReport(page, report);
    writeFileWhole(a.output, page.str());
}

}  // namespace trawlex::cli
