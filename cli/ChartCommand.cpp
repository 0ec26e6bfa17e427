/*
 * Defines the chart subcommand's options and runs it. Parsing fills a ChartArgs; runChart then
 * checks the output, loads the input into the record book, chooses filter and view, sorts, and
 * picks the rows to draw. Those rows become either one bar each or, with --daily, a series over a
 * range of days, and the resulting ChartData is handed to a BarChart that is written to the file.
 * Wrong arguments end in usage errors, while data that lacks what was asked for ends in input
 * errors. The helpers rely on the view having been chosen before they look at the book.
 */
#include "cli/ChartCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

#include "book/RecordBook.h"
#include "charts/BarChart.h"
#include "charts/ChartData.h"
#include "cli/BookInput.h"
#include "cli/ChartFile.h"
#include "cli/CliError.h"
#include "cli/CommandLine.h"
#include "cli/DateRange.h"
#include "cli/ValueLists.h"
#include "cli/ViewChoice.h"
#include "cli/WarehouseConnection.h"
#include "core/TextHelpers.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

namespace trawlex::cli {

namespace {

constexpr int MinSide = 16;
constexpr int MaxSide = 8000;
constexpr int FewestFirstRows = 2;
constexpr int MostFirstRows = 200;
constexpr int DefaultFirstRows = 20;

// Accepts a text only if the number uses up all of it: "20" gives 20, while "20px", " 20", "+20",
// an empty text and a value too large for int all give nothing.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The desktop's "BarchartRecordCount" when it holds a usable count.
int storedFirstRows() {
    // A missing setting and one outside 2 to 200 are treated alike: a stored 500 is not cut to 200
    // but replaced by 20.
    uint32_t stored = 0;
    if (readNumber("BarchartRecordCount", stored) && stored >= FewestFirstRows && stored <= MostFirstRows) {
        return static_cast<int>(stored);
    }
    return DefaultFirstRows;
}

void chooseChartedView(RecordBook& book, const ChartArgs& a) {
    // Three cases: a given --type decides the type, with or without a name; a name alone leaves
    // the type open; neither means a summary view.
    std::optional<ViewType> type = ViewType::Summary;
    const std::optional<std::string> name = givenValue(a.viewOption, a.view);
    if (const auto word = givenValue(a.typeOption, a.type)) {
        type = viewTypeFromWord(*word);
    } else if (name) {
        type = std::nullopt;  // a named view of any type
    }
    try {
        // The filter goes first because choosing the view builds its rows.
        if (const auto filter = givenValue(a.filterOption, a.filter)) chooseFilter(book, *filter);
        chooseView(book, type, name);
    } catch (const CliError& error) {
        // An unknown name is a usage error; either way the input is named.
        throw CliError(error.status, a.input + ": " + error.what());
    }
}

void checkViewCanBeCharted(const RecordBook& book, const ChartArgs& a) {
    // Needs a current view, so this runs after chooseChartedView. The first two refusals are usage
    // errors because another view or option would help; an empty view is a matter of the input.
    const std::string& name = book.currentView->name;
    if (book.currentViewType == ViewType::Record) {
        throw usageError("'" + name + "' is a record view: charts show summary, visits and total-summary views");
    }
    if (book.currentViewType == ViewType::TotalSummary && !a.daily) {
        throw usageError("'" + name + "' is a total-summary view: it is charted day by day (--daily --rows ...)");
    }
    if (book.rows.empty()) {
        throw inputError(a.input + ": view '" + name + "' has no rows to chart");
    }
}

// The rows whose first-column text is one of the texts, in list order; each
// text must name at least one row, matched exactly or else without regard to case.
std::vector<RowPtr> rowsNamed(const RecordBook& book, const ChartArgs& a) {
    const ColumnId first = book.currentView->columns.front();
    // Marking rows instead of collecting them keeps the list order and drops repeats: for rows A,
    // B, C the texts C, A, C give A, C.
    std::vector<bool> taken(book.rows.size(), false);
    for (const std::string& text : a.rows) {
        bool found = false;
        // The pass that ignores case runs only if no cell matches exactly. With rows "Index" and
        // "index", the text "index" takes just the second, while "INDEX" takes both.
        for (bool exact : {true, false}) {
            for (std::size_t i = 0; i < book.rows.size() && !found; ++i) {
                const std::string& cell = book.rows[i]->columnText(first);
                const bool same = exact ? cell == text : compareNoCase(cell, text) == 0;
                if (!same) continue;
                // One text may name several rows, so the rest of the list is marked as well. Rows
                // before i have already failed the same comparison, so starting at i misses none.
                for (std::size_t j = i; j < book.rows.size(); ++j) {
                    const std::string& other = book.rows[j]->columnText(first);
                    if (exact ? other == cell : compareNoCase(other, text) == 0) taken[j] = true;
                }
                found = true;
            }
            if (found) break;
        }
        // One unmatched text fails the whole command, even if the others were found, so a chart is
        // not drawn with a row silently left out.
        if (!found) {
            throw inputError(a.input + ": view '" + book.currentView->name + "' has no row '" + text + "' in its " +
                             columnInfo(first).heading + " column");
        }
    }
    std::vector<RowPtr> rows;
    for (std::size_t i = 0; i < book.rows.size(); ++i) {
        if (taken[i]) rows.push_back(book.rows[i]);
    }
    return rows;
}

std::vector<RowPtr> firstRows(const RecordBook& book, const ChartArgs& a) {
    // The option's count tells whether --first was typed; a.first is 0 otherwise and must not be
    // used as a number of rows.
    const int count = a.firstOption && a.firstOption->count() > 0 ? a.first : storedFirstRows();
    // Clamped to the rows there are, since an iterator past the end would be undefined: --first 20
    // on a view of 7 rows charts 7.
    const auto end = book.rows.begin() + static_cast<std::ptrdiff_t>(std::min(book.rows.size(),
                                                                             static_cast<std::size_t>(count)));
    return std::vector<RowPtr>(book.rows.begin(), end);
}

// --measure, else --bytes.
ChartMeasure chosenMeasure(const ChartArgs& a) {
    // The command line refuses --measure together with --bytes, so the two cannot contradict each
    // other here.
    if (a.measure.empty()) return a.bytes ? ChartMeasure::Bytes : ChartMeasure::Hits;
    for (ChartMeasure m : {ChartMeasure::Hits, ChartMeasure::Bytes, ChartMeasure::Visits, ChartMeasure::Visitors}) {
        // Compared without regard to case, like the option's own check, so "BYTES" passes both.
        if (compareNoCase(measureName(m), a.measure) == 0) return m;
    }
    throw usageError("--measure: '" + a.measure + "' is not hits, bytes, visits or visitors");
}

warehouse::DayMeasure dayMeasureOf(ChartMeasure measure) {
    switch (measure) {
    case ChartMeasure::Bytes: return warehouse::DayMeasure::Bytes;
    case ChartMeasure::Visits: return warehouse::DayMeasure::Visits;
    case ChartMeasure::Visitors: return warehouse::DayMeasure::Visitors;
    // Hits leaves the switch and shares the return below it, which also gives the function a
    // result for a value outside the enumeration.
    case ChartMeasure::Hits: break;
    }
    return warehouse::DayMeasure::Hits;
}

// The days of rows of a table: a summary's are counted by the server; the
// Total Summary's hits and bytes came with its rows.
ChartData tableDailyChart(const RecordBook& book, const std::vector<RowPtr>& rows, Date from, Date to,
                          ChartMeasure measure, int order) {
    if (book.currentViewType != ViewType::TotalSummary) {
        // The same list goes to the server query and to the chart, so the series counted are those
        // of the rows drawn.
        const std::vector<RowPtr> charted(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(
                                                                           std::min(rows.size(), MaxSeries)));
        return dailyChart(book, charted, from, to, measure, order,
                          warehouseDailySeries(book, charted, from, to, dayMeasureOf(measure)));
    }
    // Refused before any chart is built, because the rows of a Total Summary bring no daily visits
    // or visitors with them.
    if (measure == ChartMeasure::Visits || measure == ChartMeasure::Visitors) {
        throw inputError("--daily --measure " + std::string(measureName(measure)) +
                         " of the Total Summary's rows is not available for a ClickHouse table (hits and bytes are)");
    }
    return dailyChart(book, rows, from, to, measure, order);
}

ChartData dailyData(const RecordBook& book, const ChartArgs& a) {
    // Unlike the plain chart, a daily one has no default rows, so --first and its stored setting
    // play no part here.
    if (a.rows.empty()) throw usageError("--daily needs the rows to chart: --rows TEXT ... (at most four)");
    const std::vector<RowPtr> rows = rowsNamed(book, a);
    // Counts matched rows, not texts: a single text that matches five rows is refused, while the
    // same text given twice still counts its rows once.
    if (rows.size() > MaxSeries) {
        throw usageError("Too many records selected (max 4): --rows names " + std::to_string(rows.size()) + " rows");
    }
    // One date order serves for reading both dates, for the pattern shown in the error and for the
    // chart itself.
    const int order = options().dateFormat;
    const TypedRange range = parseTypedRange(givenValue(a.fromOption, a.from), givenValue(a.toOption, a.to), order);
    // Both ends are required; an open range is not filled in from the data.
    if (!range.from || !range.to) {
        throw usageError(std::string("--daily needs --from and --to (") + datePattern(order) + ")");
    }
    // When the rows live outside the book, the daily figures take the table route; otherwise the
    // book supplies them itself.
    if (book.rowsElsewhere) return tableDailyChart(book, rows, *range.from, *range.to, chosenMeasure(a), order);
    return dailyChart(book, rows, *range.from, *range.to, chosenMeasure(a), order);
}

ChartData chartData(const RecordBook& book, const ChartArgs& a) {
    // The daily branch must come first, since its rows and range follow rules of their own.
    if (a.daily) return dailyData(book, a);
    const std::vector<RowPtr> rows = a.rows.empty() ? firstRows(book, a) : rowsNamed(book, a);
    return rowsChart(rows, *book.currentView, chosenMeasure(a));
}

// A CLI11 validator reports success with an empty string and failure with the message to show. The
// limits are written out as text here and in the help of --first, so they have to change together
// with the constants.
std::string checkedFirst(const std::string& text) {
    const std::optional<int> n = wholeNumber(text);
    return n && *n >= FewestFirstRows && *n <= MostFirstRows
               ? ""
               : "the number of rows must lie between 2 and 200, not '" + text + "'";
}

}  // namespace

std::pair<int, int> parseChartSize(const std::string& text) {
    // Splits at the first x of either case: "1024x768" gives 1024 and 768. "800x600x2" fails
    // because "600x2" is not a whole number, and a text without an x leaves both sides empty.
    const std::size_t x = text.find_first_of("xX");
    const std::optional<int> width = x == std::string::npos ? std::nullopt : wholeNumber(text.substr(0, x));
    const std::optional<int> height = x == std::string::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
    if (!width || !height || *width < MinSide || *height < MinSide || *width > MaxSide || *height > MaxSide) {
        throw usageError("--size: expected WIDTHxHEIGHT in pixels, each from " + std::to_string(MinSide) + " to " +
                         std::to_string(MaxSide) + ", not '" + text + "'");
    }
    return {*width, *height};
}

// The options write straight into the fields of a, so the ChartArgs must stay in place until
// parsing is done and the command has run. The Option pointers kept in it let later code tell a
// typed value from a default.
CLI::App* addChartCommand(CLI::App& app, ChartArgs& a) {
    CLI::App* chart = app.add_subcommand("chart", "Write a bar chart of a view's rows to an SVG, PNG or PDF file");
    chart->add_option("input", a.input, "Database (.twx) or access log to read first ('-' for standard input)")
        ->required()
        ->type_name("DB|LOG");
    chart->add_option("-o,--output", a.output, "The chart file: .svg, .png or .pdf")->required()->type_name("FILE");
    a.typeOption = chart->add_option("--type", a.type, "View type: summary, visits or total (default: summary)")
                       ->check(CLI::IsMember(viewTypeWords(), CLI::ignore_case))
                       ->type_name("TYPE");
    a.viewOption = chart->add_option("--view", a.view, "View name (default: the first summary view)")
                       ->type_name("NAME");
    a.filterOption =
        chart->add_option("--filter", a.filter, "Filter set to apply (default: the current one)")->type_name("NAME");
    a.firstOption = chart->add_option("--first", a.first,
                                      "Chart the first N rows, 2 to 200 (the default, with N from the "
                                      "\"BarchartRecordCount\" setting or 20)")
                        ->check(CLI::Validator(checkedFirst, ""))
                        ->type_name("N");
    CLI::Option* rows = chart->add_option("--rows", a.rows,
                                          "Chart the rows whose first column reads TEXT, in list order; repeat "
                                          "or list several")
                            ->type_name("TEXT");
    CLI::Option* daily = chart->add_flag("--daily", a.daily,
                                         "One group of bars per day from --from to --to, one colour per row "
                                         "of --rows (at most four)");
    // Tied to --daily, so a date range without it is refused during parsing instead of being
    // ignored.
    a.fromOption = chart->add_option("--from", a.from, "First day of --daily, in the date order of the settings or yyyy-mm-dd")
                       ->type_name("DATE")
                       ->needs(daily);
    a.toOption =
        chart->add_option("--to", a.to, "Last day of --daily, in the date order of the settings or yyyy-mm-dd")->type_name("DATE")->needs(daily);
    // With --rows or --daily the rows are named one by one, which leaves nothing for a count to
    // select.
    a.firstOption->excludes(rows)->excludes(daily);
    CLI::Option* bytes = chart->add_flag("--bytes", a.bytes, "Bars measure bytes (default: hits)");
    chart->add_option("--measure", a.measure, "Bars measure hits, bytes, visits or visitors (default: hits)")
        ->check(CLI::IsMember({"hits", "bytes", "visits", "visitors"}, CLI::ignore_case))
        ->type_name("MEASURE")
        ->excludes(bytes);
    addListOption(*chart, "--sort", a.sortColumns,
                  "Sort the view by these columns (headings) first, e.g. Bytes for the biggest rows; a list or "
                  "repeated",
                  "COLUMNS");
    chart->add_flag("--reverse", a.reverse, "Reverse the sort order");
    CLI::Option* horizontal =
        chart->add_flag("--horizontal", a.horizontal, "Bars grow to the right (default for rows)");
    CLI::Option* vertical = chart->add_flag("--vertical", a.vertical, "Bars grow upwards (default for --daily)");
    // At most one direction can be set, which lets runChart read the choice from the vertical flag
    // alone.
    horizontal->excludes(vertical);
    chart->add_option("--size", a.size, "Picture size in pixels (points in a PDF)")
        ->type_name("WxH")
        ->capture_default_str();
    addSettingsOptions(*chart, a.settings);
    addViewsFileOption(*chart);
    chart->footer(
        "Examples:\n"
        "  trawlex-cli chart site.twx --view \"File Summary\" --first 20 -o top-files.png\n"
        "  trawlex-cli chart site.twx --view \"File Summary\" --bytes --sort Bytes -o biggest-files.svg\n"
        "  trawlex-cli chart site.twx --view \"File Summary\" --rows /index.html --daily \\\n"
        "      --from 01/03/24 --to 31/03/24 --bytes -o index-march.svg\n"
        "  trawlex-cli chart site.twx --type total --rows Hits Pages --daily --from 01/03/24 --to 31/03/24 -o site.pdf\n"
        "  trawlex-cli chart site.twx --view \"Hours of the Day\" --first 24 -o hours.svg\n"
        "  trawlex-cli chart site.twx --type total --rows Hits --daily --from 01/01/23 --to 30/04/24 \\\n"
        "      --measure visitors -o visitors.svg   # over a long range, a bar per week or month");
    return chart;
}

void runChart(const ChartArgs& a) {
    // Output type, size and writability are settled before the input is read, so a mistyped file
    // name fails before a long log has been worked through.
    const std::optional<ChartFileType> fileType = chartFileType(a.output);
    if (!fileType) throw usageError("-o: the chart file must end in .svg, .png or .pdf, not '" + a.output + "'");
    const auto [width, height] = parseChartSize(a.size);
    checkChartWritable(a.output);
    // Comes ahead of the steps that consult settings, such as reading the dates of --daily.
    applySettingsOverrides(a.settings);

    RecordBook& book = bookForThisRun();
    // Every view shown is chosen next, which builds its rows.
    fillBookFromInput(book, a.input, AfterLoad::ViewFollows);
    chooseChartedView(book, a);
    // Sorting precedes the choice of rows because firstRows takes them from the top: --sort Bytes
    // is what makes --first 20 mean the twenty at the head of that order.
    applySortKeys(book, splitTrimmedList(a.sortColumns), a.reverse);
    checkViewCanBeCharted(book, a);
    ChartData data = chartData(book, a);
    // Without either flag the direction already in the chart data stands. With --horizontal the
    // vertical flag is false, so the assignment turns the bars sideways.
    if (a.horizontal || a.vertical) data.vertical = a.vertical;
    // The data is moved into the chart, so changes to it belong above this line.
    const std::unique_ptr<BarChart> chart = makeChart(std::move(data));
    writeChartFile(*chart, a.output, *fileType, width, height);
}

}  // namespace trawlex::cli
