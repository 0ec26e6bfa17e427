#include "cli/ReportCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/HtmlReport.h"
#include "cli/ViewChoice.h"
#include "core/Archive.h"
#include "shell/Options.h"
#include "views/VisitorViews.h"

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
        const BuiltInView* builtIn = shownBuiltInView(book);
        if (builtIn && builtIn->crawlersOnly) {
            throw usageError(a.input + ": the built-in view '" + builtIn->name +
                             "' keeps to crawlers' hits, which a report cannot; use show or chart --view " +
                             builtIn->name);
        }
        views.push_back({book.currentViewType, book.currentView->name});
    }
    return views;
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
    } catch (const std::runtime_error&) {
        throw fileError(path, "cannot write the report");
    }
}

// Who visits, after the database's own views: the built-in views it does not
// name itself. "Crawlers" keeps to crawlers' hits only through a filter of
// its own, which the report's one filter leaves no room for, so it is left
// out (and refused by name: namedViews).
void addVisitorViews(RecordBook& book, std::vector<ReportView>& views) {
    for (const BuiltInView& builtIn : visitorViews()) {
        if (builtIn.crawlersOnly) continue;
        const bool named = std::any_of(views.begin(), views.end(), [&](const ReportView& v) {
            return v.type == builtIn.type && v.name == builtIn.name;
        });
        if (named) continue;
        auto& list = book.viewsByType[static_cast<std::size_t>(builtIn.type)];
        list.push_back(makeView(builtIn));
        views.push_back({builtIn.type, builtIn.name});
    }
}

}  // namespace

CLI::App* addReportCommand(CLI::App& app, ReportArgs& a) {
    CLI::App* report = app.add_subcommand("report", "Write a self-contained HTML report of a database or a log");
    report->add_option("input", a.input, "Database (.twx) or access log to read first ('-' for standard input)")
        ->required()
        ->type_name("DB|LOG");
    report->add_option("-o,--output", a.output, "The HTML file to write ('-' for standard output)")
        ->required()
        ->type_name("FILE");
    report->add_option("--view", a.views,
                       "A view to show (repeat for more; default: every summary and visits view)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    a.filterOption =
        report->add_option("--filter", a.filter, "Filter set to apply (default: the current one)")->type_name("NAME");
    report->add_option("--rows", a.rows, "At most N rows in each table")
        ->check(CLI::Range(std::size_t{1}, std::size_t{1000000}))
        ->type_name("N")
        ->capture_default_str();
    addSettingsOptions(*report, a.settings);
    report->footer(
        "Examples:\n"
        "  trawlex-cli report site.twx -o report.html\n"
        "  trawlex-cli report access.log -o report.html --rows 20\n"
        "  trawlex-cli report site.twx -o pages.html --view \"File Summary\" --view \"Entry Pages\"");
    return report;
}

void runReport(const ReportArgs& a) {
    applySettingsOverrides(a.settings);
    RecordBook& book = bookForThisRun();
    // Every view shown is chosen next, which builds its rows.
    fillBookFromInput(book, a.input, AfterLoad::ViewFollows);
    if (const auto filter = givenValue(a.filterOption, a.filter)) {
        try {
            chooseFilter(book, *filter);
        } catch (const CliError& error) {
            // An unknown name is a usage error; either way the input is named.
            throw CliError(error.status, a.input + ": " + error.what());
        }
    }
    ReportContent content;
    content.databaseName = reportName(a.input);
    content.views = a.views.empty() ? defaultReportViews(book) : namedViews(book, a);
    if (a.views.empty()) addVisitorViews(book, content.views);
    content.rows = a.rows;
    content.dateOrder = options().dateFormat;

    std::ostringstream page;
    writeHtmlReport(page, book, content);
    writeFileWhole(a.output, page.str());
}

}  // namespace trawlex::cli
