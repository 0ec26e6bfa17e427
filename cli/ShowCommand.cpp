#include "cli/ShowCommand.h"

#include <CLI/CLI.hpp>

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
#include "cli/ValueLists.h"
#include "cli/ViewChoice.h"
#include "core/TextHelpers.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "views/ViewRecord.h"

namespace trawlex::cli {

namespace {

bool given(const CLI::Option* option) { return option && option->count() > 0; }

// The table follows the desktop list's "Show HTTP Codes as Text" switch;
// programs get numbers unless they ask for texts.
bool codesShownAsText(const ShowArgs& args, OutputFormat format) {
    if (given(args.codesAsTextOption)) {
        return args.codesAsText != 0;
    }
    if (format != OutputFormat::Table) {
        return false;
    }
    uint32_t stored = 0;
    return readNumber("ShowTextCodes", stored) && stored != 0;
}

OutputFormat chosenFormat(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    OutputFormat format = OutputFormat::Table;
    if (!parseOutputFormat(lower, format)) {
        throw usageError("--format: unknown output form '" + name + "'");
    }
    return format;
}

// Names the input in a message about a name it does not hold.
template <typename Choose>
void naming(const std::string& input, Choose choose) {
    try {
        choose();
    } catch (const CliError& error) {
        throw CliError(error.status, input + ": " + error.what());
    }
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
    show->add_option("--sort", a.sortColumns, "Sort by these columns (headings) first; a list or repeated")
        ->allow_extra_args(false)
        ->take_all()
        ->type_name("COLUMNS");
    show->add_flag("--reverse", a.reverse, "Reverse the sort order");
    show->add_option("--format", a.format, "Output form: table, csv, tsv, json or jsonl (one object per line)")
        ->check(CLI::IsMember({"table", "csv", "tsv", "json", "jsonl"}, CLI::ignore_case))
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
    show->add_flag("--totals", a.totals, "Add the totals row to csv and tsv output (the table always has it, "
                                         "json names it \"totals\")");
    a.codesAsTextOption = show->add_option("--codes-as-text", a.codesAsText,
                                           "Show HTTP codes as status texts (1) or numbers (0); default: numbers "
                                           "in csv, tsv and json, the \"Show HTTP Codes as Text\" setting in tables")
                              ->check(CLI::Range(0, 1).description(""))
                              ->type_name("0|1");
    addSettingsOptions(*show, a.settings);
    show->footer(
        "Examples:\n"
        "  trawlex-cli show site.twx                         the Total Summary\n"
        "  trawlex-cli show site.twx --type summary          the first summary view\n"
        "  trawlex-cli show site.twx --view \"Entry Pages\" --format csv --totals\n"
        "  trawlex-cli show access.log --view \"File Summary\" --sort Bytes --limit 10\n"
        "  trawlex-cli show site.twx --type record --format jsonl > hits.jsonl");
    return show;
}

void runShow(const ShowArgs& a) {
    const OutputFormat format = chosenFormat(a.format);
    applySettingsOverrides(a.settings);
    showTextCodes = codesShownAsText(a, format);
    std::optional<ViewType> type;
    if (const auto word = givenValue(a.typeOption, a.type)) {
        type = viewTypeFromWord(*word);
    }
    const std::vector<std::string> sortKeys = splitTrimmedList(a.sortColumns);

    RecordBook& book = bookForThisRun();
    fillBookFromInput(book, a.input);
    naming(a.input, [&] {
        if (const auto filter = givenValue(a.filterOption, a.filter)) {
            chooseFilter(book, *filter);
        }
        chooseView(book, type, givenValue(a.viewOption, a.view));
    });
    applySortKeys(book, sortKeys, a.reverse);

    const auto limit = a.limit < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(a.limit);
    writeRows(std::cout, BookRows(book, limit), format, a.totals);
    std::cout.flush();
    if (!std::cout) {
        throw inputError("standard output: write error");
    }
}

}  // namespace trawlex::cli
