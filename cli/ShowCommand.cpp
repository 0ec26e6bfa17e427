/*
 * Prints the rows of one view of a database or log to standard output. Parsing fills ShowArgs,
 * whose CLI::Option pointers tell a typed value from a default. A run first checks what can be
 * refused without input and gathers it in a ShowPlan, then fills the run's book, chooses filter,
 * view and sort order on it, and writes the rows. The book is the shared state: row limit, current
 * view and temporary filter are set on it, so the order of these steps matters. chooseShownRows
 * does the planning and choosing for a book that is already filled.
 */
#include "cli/ShowCommand.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>
#include <limits>
#include <memory>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "listing/BookRows.h"
#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "listing/OutputFormats.h"
#include "cli/ValueLists.h"
#include "cli/ViewChoice.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "cli/WarehouseConnection.h"
#include "views/ViewRecord.h"
#include "views/ViewRules.h"

namespace trawlex::cli {

namespace {

// A null option, as in a ShowArgs that never went through addShowCommand, counts as not given.
bool given(const CLI::Option* option) { return option && option->count() > 0; }

// The table follows the desktop list's "Show HTTP Codes as Text" switch;
// programs get numbers unless they ask for texts.
bool codesShownAsText(const ShowArgs& args, OutputFormat format) {
    // codesAsText is 0 by default, which would pass for a typed "numbers", so its value is looked
    // at only when the option was given.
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
        // The cast to unsigned char keeps tolower defined for bytes above 127, which are negative
        // where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    OutputFormat format = OutputFormat::Table;
    if (!parseOutputFormat(lower, format)) {
        throw usageError("--format: unknown output form '" + name + "'");
    }
    return format;
}

// A view of the user's own for this command, as the Edit View dialog would
// make it new; checked before anything is read.
ViewPtr adHocView(const ShowArgs& a, std::optional<ViewType> type) {
    // Null tells chooseRows to look a view up by type and name.
    if (!given(a.columnsOption)) {
        return nullptr;
    }
    if (!type) {
        throw usageError("--columns needs --type (record, summary, visits or total)");
    }
    if (given(a.viewOption)) {
        throw usageError("--columns makes a view of its own: give --view or --columns, not both");
    }
    ViewPtr view;
    // Two refusals meet here: columnsForType throws by itself for a heading the type does not
    // offer, while makeNewView returns its reason as text, which becomes the usage error.
    if (auto refusal = makeNewView(*type, columnsForType(*type, splitTrimmedList(a.columns)), "--columns", view)) {
        throw usageError(*refusal);
    }
    return view;
}

// Names the input in a message about a name it does not hold.
template <typename Choose>
void naming(const std::string& input, Choose choose) {
    try {
        choose();
    } catch (const CliError& error) {
        // The status is passed on unchanged and only the text grows, as in "site.twx: no view
        // named 'X'; views: ...".
        throw CliError(error.status, input + ": " + error.what());
    }
}

}  // namespace

// The options are bound to the fields of a, so a must outlive the parsing of app.
CLI::App* addShowCommand(CLI::App& app, ShowArgs& a) {
    CLI::App* show = app.add_subcommand("show", "Print the rows of a view, as the main list shows them");
    show->add_option("input", a.input, "Database (.twx) or access log to read first ('-' for standard input)")
        ->required()
        ->type_name("DB|LOG");
    // Total is the default only while --view is absent too; a --view alone is searched for in
    // every type.
    a.typeOption = show->add_option("--type", a.type, "View type: record, summary, visits or total (default: total)")
                       ->check(CLI::IsMember(viewTypeWords(), CLI::ignore_case))
                       ->type_name("TYPE");
    a.viewOption =
        show->add_option("--view", a.view, "View name (default: the first view of the type)")->type_name("NAME");
    a.columnsOption = addListOption(*show, "--columns", a.columns,
                                    "A view of your own of --type with these columns (headings), e.g. "
                                    "\"Search String,Bytes\"; Hits and Order are added to summaries",
                                    "COLUMNS");
    a.filterOption =
        show->add_option("--filter", a.filter, "Filter set to apply (default: the current one)")->type_name("NAME");
    addListOption(*show, "--sort", a.sortColumns, "Sort by these columns (headings) first; a list or repeated",
                  "COLUMNS");
    show->add_flag("--reverse", a.reverse, "Reverse the sort order");
    show->add_option("--format", a.format, "Output form: table, csv, tsv, json or jsonl (one object per line)")
        ->check(CLI::IsMember({"table", "csv", "tsv", "json", "jsonl"}, CLI::ignore_case))
        ->type_name("FORM")
        ->capture_default_str();
    // An empty string from the validator means accepted. Only digits pass, so a typed "-1" is
    // refused and the negative default stays free to mean no limit.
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
    addFilterCriteriaOptions(*show, a.criteria);
    addSettingsOptions(*show, a.settings);
    addViewsFileOption(*show);
    show->footer(
        "Lists take commas (\"404,500\") or a repeated option; \"\\,\" is a comma inside a value.\n"
        "Filter criteria compare exactly (case counts). Dates are typed in the date order of\n"
        "--date-format (dd/mm/yy unless set otherwise) or as yyyy-mm-dd (2026-12-30).\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli show site.twx                         the Total Summary\n"
        "  trawlex-cli show site.twx --view \"Entry Pages\" --format csv\n"
        "  trawlex-cli show site.twx --view Days              visits and visitors per day\n"
        "  trawlex-cli show site.twx --type visits --columns \"Weekday,Hour\"\n"
        "  trawlex-cli show site.twx --type summary --columns File --include-codes 404\n"
        "  trawlex-cli show site.twx --type record --client-address 10.0.0.1\n"
        "  trawlex-cli show site.twx --type record --format jsonl > hits.jsonl");
    return show;
}

namespace {

// What a show asks that is wrong whatever the input holds, checked before
// anything is read: the view of its own, and criteria on the Total Summary.
struct ShowPlan {
    // Empty when --type was not given; chooseView then goes by the view's name alone.
    std::optional<ViewType> type;
    // Null unless --columns was given. When it is set, type is set too, because adHocView refuses
    // --columns without --type; chooseRows relies on this when it reads *plan.type.
    ViewPtr ownView;
    bool criteria = false;
};

// Works from the options alone and needs no book, so it can run before the input is read.
ShowPlan planShow(const ShowArgs& a) {
    ShowPlan plan;
    if (const auto word = givenValue(a.typeOption, a.type)) {
        plan.type = viewTypeFromWord(*word);
    }
    plan.ownView = adHocView(a, plan.type);
    plan.criteria = anyCriterionGiven(a.criteria);
    // Follows chooseView's default: with neither --type nor --view the Total Summary is shown, so
    // criteria on their own are refused as well.
    const bool totalSummary = plan.type ? *plan.type == ViewType::TotalSummary : !given(a.viewOption);
    if (plan.criteria && totalSummary) {
        throw usageError("filter criteria do not change the Total Summary, which counts every hit; name another "
                         "view with --view or --type (e.g. --view \"File Summary\")");
    }
    if (plan.criteria) {
        // This filter is only a trial and is dropped. The one that counts is made in chooseRows,
        // where the book can supply the filter set named by --filter.
        Filter check = criteriaBase(nullptr);
        applyCriteria(a.criteria, check, options().dateFormat);  // a bad date fails before the read
    }
    return plan;
}

// Expects a filled book and a plan made from the same arguments. The input's name in a is used
// only for messages here.
void chooseRows(RecordBook& book, const ShowArgs& a, const ShowPlan& plan) {
    FilterPtr temporary;
    naming(a.input, [&] {
        const auto filterName = givenValue(a.filterOption, a.filter);
        if (plan.criteria) {
            // With criteria, a set named by --filter is not selected in the book; it is only the
            // base the criteria are added to. The raw pointer stays valid through the call, as the
            // book holds the set too.
            Filter filter = criteriaBase(filterName ? findFilterSet(book, *filterName).get() : nullptr);
            applyCriteria(a.criteria, filter, options().dateFormat);
            temporary = std::make_shared<Filter>(std::move(filter));
        } else if (filterName) {
            chooseFilter(book, *filterName);
        }
        if (temporary) {
            // The criteria filter every record again below; building the
            // view's rows from the old filter's records first would be
            // thrown away, so it is given none.
            book.filteredRecords.clear();
        }
        if (plan.ownView) {
            showAdHocView(book, *plan.type, plan.ownView);
        } else {
            chooseView(book, plan.type, givenValue(a.viewOption, a.view));
        }
    });
    if (temporary) {
        // Set after the view: choosing a summary view drops a drill-down filter.
        book.temporaryFilter = temporary;
        book.applyFilter();
    }
    // Comes last because headings are looked up among the current view's columns: before the view
    // is chosen, they would be checked against the wrong one.
    applySortKeys(book, splitTrimmedList(a.sortColumns), a.reverse);
}

}  // namespace

// Zero is a real limit and gives no rows. The negative default becomes the largest size_t, so
// callers need no special case for it.
std::size_t shownRowLimit(const ShowArgs& a) {
    return a.limit < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(a.limit);
}

// Neither reads the input nor applies a.settings. Any override must be in place before the call,
// since planShow reads dates in the order options() holds at that moment.
void chooseShownRows(RecordBook& book, const ShowArgs& a) {
    const ShowPlan plan = planShow(a);
    // Set before chooseRows, because choosing the view already builds the rows this limit applies
    // to.
    book.rowsRead = shownRowLimit(a);
    chooseRows(book, a, plan);
}

void runShow(const ShowArgs& a) {
    const OutputFormat format = chosenFormat(a.format);
    // Comes before planShow, so that criteria dates are read in the date order asked for on this
    // command line.
    applySettingsOverrides(a.settings);
    showTextCodes = codesShownAsText(a, format);
    const ShowPlan plan = planShow(a);
    const std::size_t limit = shownRowLimit(a);
    RecordBook& book = bookForThisRun();
    // Every way on chooses a view, which builds the rows.
    fillBookFromInput(book, a.input, AfterLoad::ViewFollows);
    // Only the rows printed need sorting; the totals count every row.
    book.rowsRead = limit;
    chooseRows(book, a, plan);

    writeRows(std::cout, BookRows(book, limit), format, a.totals);
    std::cout.flush();
    // A full disk or a closed output may show only once buffered text is written, hence the flush
    // before the test. Without it, cut-off output could end as a success.
    if (!std::cout) {
        throw inputError("standard output: write error");
    }
}

}  // namespace trawlex::cli
