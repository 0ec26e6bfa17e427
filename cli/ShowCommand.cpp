#include "cli/ShowCommand.h"

#include <cctype>
#include <iostream>
#include <limits>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/BookRows.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/OutputFormats.h"
#include "cli/ViewChoice.h"
#include "core/TextHelpers.h"
#include "shell/SettingsStore.h"
#include "views/ViewRecord.h"

namespace trawlex::cli {

namespace {

// The desktop list's "Show HTTP Codes as Text" switch, unless overridden.
bool codesShownAsText(const ShowArgs& args) {
    if (args.codesAsTextOption && args.codesAsTextOption->count() > 0) {
        return args.codesAsText != 0;
    }
    uint32_t stored = 0;
    return readNumber("ShowTextCodes", stored) && stored != 0;
}

}  // namespace

CLI::App* addShowCommand(CLI::App& app, ShowArgs& a) {
    CLI::App* show = app.add_subcommand("show", "Print the rows of a view, as the main list shows them");
    show->add_option("input", a.input, "Database (.twx) or access log to read first ('-' for standard input)")
        ->required()
        ->type_name("DB|LOG");
    a.typeOption = show->add_option("--type", a.type, "View type: record, summary, visits or total (default: total)")
                       ->check(CLI::IsMember(viewTypeWords(), CLI::ignore_case))
                       ->type_name("TYPE");
    a.viewOption =
        show->add_option("--view", a.view, "View name (default: the first view of the type)")->type_name("NAME");
    a.filterOption =
        show->add_option("--filter", a.filter, "Filter set to apply (default: the current one)")->type_name("NAME");
    show->add_option("--sort", a.sortColumns, "Sort by this column first (its heading); repeat for further keys")
        ->allow_extra_args(false)
        ->take_all()
        ->type_name("COLUMN");
    show->add_flag("--reverse", a.reverse, "Reverse the sort order");
    show->add_option("--format", a.format, "Output form: table, csv, tsv or json")
        ->check(CLI::IsMember({"table", "csv", "tsv", "json"}, CLI::ignore_case))
        ->type_name("FORM")
        ->capture_default_str();
    a.limitOption = show->add_option("--limit", a.limit, "Print only the first N rows")
                        ->check(CLI::Validator(
                            [](const std::string& text) -> std::string {
                                return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos
                                           ? ""
                                           : "expected a whole number of rows, 0 or more, not '" + text + "'";
                            },
                            ""))
                        ->type_name("N");
    show->add_flag("--totals", a.totals, "Add the totals row to csv, tsv and json output (the table always has it)");
    a.codesAsTextOption = show->add_option("--codes-as-text", a.codesAsText,
                                           "Show HTTP codes as status texts (1) or numbers (0); default: the "
                                           "\"Show HTTP Codes as Text\" setting")
                              ->check(CLI::Range(0, 1).description(""))
                              ->type_name("0|1");
    addSettingsOptions(*show, a.settings);
    show->footer(
        "Examples:\n"
        "  trawlex-cli show site.twx                         the Total Summary\n"
        "  trawlex-cli show site.twx --type summary          the first summary view\n"
        "  trawlex-cli show site.twx --view \"Entry Pages\" --format csv --totals\n"
        "  trawlex-cli show access.log --view \"File Summary\" --sort Bytes --limit 10");
    return show;
}

void runShow(const ShowArgs& a) {
    OutputFormat format = OutputFormat::Table;
    std::string formatName = a.format;
    for (char& c : formatName) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!parseOutputFormat(formatName, format)) {
        throw usageError("--format: unknown output form '" + a.format + "'");
    }
    applySettingsOverrides(a.settings);
    showTextCodes = codesShownAsText(a);

    RecordBook& book = bookForThisRun();
    fillBookFromInput(book, a.input);
    std::optional<ViewType> type;
    if (const auto word = givenValue(a.typeOption, a.type)) {
        type = viewTypeFromWord(*word);
    }
    try {
        if (const auto filter = givenValue(a.filterOption, a.filter)) {
            chooseFilter(book, *filter);
        }
        chooseView(book, type, givenValue(a.viewOption, a.view));
    } catch (const CliError& error) {
        // A name that is not there is a fault of that input: say which one.
        if (error.status != ExitBadInput) throw;
        throw inputError(a.input + ": " + error.what());
    }
    applySortKeys(book, a.sortColumns, a.reverse);

    const auto limit = a.limit < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(a.limit);
    writeRows(std::cout, BookRows(book, limit), format, a.totals);
    std::cout.flush();
    if (!std::cout) {
        throw inputError("standard output: write error");
    }
}

}  // namespace trawlex::cli
