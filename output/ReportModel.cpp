/*
 * Turns a book and a list of panels and views into a ReportModel by making each view current in
 * turn and copying what it shows. buildReport drives one ModelBuilder: the overview first, then
 * panels, views and last the header, all adding to the same model. Each step selects its rows in
 * the book and then reads them, so a section has to be finished before the next selection replaces
 * them. The text budget is shared by the whole report, so earlier sections are served first.
 */
#include "output/ReportModel.h"

#include <algorithm>
#include <cstdio>

#include "book/RecordBook.h"
#include "charts/DailySeries.h"
#include "core/TextHelpers.h"
#include "listing/BookRows.h"
#include "listing/ViewExport.h"
#include "who/VisitorCache.h"

namespace trawlex {

namespace {

constexpr int ChartWidth = 860;
constexpr int MaxDailyBars = 366;
constexpr std::size_t MaxTimeBars = 400;
constexpr std::size_t MaxTimeLabels = 24;

// Months counted from January of YearBase, so that subtracting two gives a bar's position. March
// two years after the base is 2 * 12 + 2 = 26, and 26 % 12 + 1 = 3 and 26 / 12 = 2 give month and
// year back.
int monthIndex(Date day) { return (day.year() - Date::YearBase) * 12 + day.month() - 1; }

std::string count(std::size_t n) { return groupThousands(static_cast<unsigned long long>(n)); }

// Takes a fraction, not a percentage: 0.1234 becomes "12.3%".
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    return text;
}

// A cell's text, cut to ReportCellLimit bytes at a character's start.
std::string boundedText(const std::string& text) {
    if (text.size() <= ReportCellLimit) return text;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte (10xxxxxx). A
    // three-byte character at bytes 159 to 161 puts the cut at 159, so the character goes whole.
    // The ellipsis comes on top of the limit.
    std::size_t cut = ReportCellLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "\u2026";
}

// The dates of the first and last filtered hits that have a date.
bool hitDateRange(const RecordBook& book, Date& first, Date& last) {
    const auto& records = book.filteredRecords;
    auto dated = [](const RecordPtr& r) { return !r->dateTime.date.isNull(); };
    auto begin = std::find_if(records.begin(), records.end(), dated);
    auto end = std::find_if(records.rbegin(), records.rend(), dated);
    // One check serves both searches: if the forward one finds a dated hit, the backward one does
    // too.
    if (begin == records.end()) return false;
    first = (*begin)->dateTime.date;
    last = (*end)->dateTime.date;
    return true;
}

// Hits of each day of the range, or of each month when the range is longer
// than a year: a bar per day of many years would be thinner than a pixel.
ReportChart hitsOverTime(const RecordBook& book, Date first, Date last, int dateOrder) {
    ChartData data;
    data.vertical = true;
    data.seriesNames = {"Hits"};
    // Both ends count, so 365 days apart still makes 366 daily bars, and 366 days apart changes to
    // months.
    const bool byMonth = last.daysSince(first) >= MaxDailyBars;
    data.title = byMonth ? "Hits per month" : "Hits per day";
    if (!byMonth) {
        std::vector<std::string> labels = dayLabels(first, last, dateOrder);
        for (std::string& label : labels) data.groups.push_back({std::move(label), {0}});
    } else {
        for (int month = monthIndex(first); month <= monthIndex(last); ++month) {
            // Only the first bar and each January carry a label; the other months get an empty one
            // but keep their bar, even with no hits.
            const bool yearStarts = month == monthIndex(first) || month % 12 == 0;
            Date day;
            day.set(1, month % 12 + 1, month / 12 + Date::YearBase);
            data.groups.push_back({yearStarts ? day.format(MonthNumber | YearShort, dateOrder) : "", {0}});
        }
    }
    for (const RecordPtr& record : book.filteredRecords) {
        const Date day = record->dateTime.date;
        if (day.isNull()) continue;
        // The group is the distance from the first bar, which relies on every dated hit lying
        // between first and last and on the groups having no gaps.
        const int group = byMonth ? monthIndex(day) - monthIndex(first) : day.daysSince(first);
        ++data.groups[static_cast<std::size_t>(group)].values[0];
    }
    const int bars = static_cast<int>(data.groups.size());
    // Four units a bar plus 160 for the margins, within limits: up to 175 bars stay at 860, and
    // 366 bars take 1624.
    return {std::move(data), std::clamp(bars * 4 + 160, ChartWidth, 1700), 320};
}

std::optional<std::size_t> columnHeaded(const RowSource& rows, const std::string& heading) {
    for (std::size_t c = 0; c < rows.columnCount(); ++c) {
        if (rows.heading(c) == heading) return c;
    }
    return std::nullopt;
}

// The chart named as its section is ("Pages: Hits"), its labels bounded as
// the cells are, so that laying a label out costs the same whatever the log.
ChartData titled(ChartData data, const std::string& title) {
    data.title = title + (data.isBytes ? ": Bytes" : ": Hits");
    for (ChartGroup& group : data.groups) group.label = boundedText(group.label);
    return data;
}

const char* codeClassName(long long c) {
    static const char* const names[] = {"Not a status code", "1xx Informational", "2xx Success", "3xx Redirection",
                                        "4xx Client error",  "5xx Server error"};
    // Class 0 stands for codes below 100; anything outside 0 to 5 shares the last name.
    return c >= 0 && c <= 5 ? names[c] : "Other codes";
}

// Collects the model while moving the book from view to view. It keeps references to the book and
// the content, so both must outlive it.
class ModelBuilder {
public:
    ModelBuilder(RecordBook& book, const ReportContent& content) : book(book), content(content) {}

    ReportModel model;

    void overview() {
        const auto& totals = book.viewsByType[static_cast<std::size_t>(ViewType::TotalSummary)];
        // Without a Total Summary view the report has no overview and no figures at all, as the
        // visitors, crawlers and unread lines below are skipped too.
        if (totals.empty()) return;
        book.selectView(ViewType::TotalSummary, totals.front()->name);
        ReportSection section{"overview", "Overview", "", {}, {}, ""};
        const BookRows rows(book, content.rows);
        section.tables.push_back(table(rows, rows.rowCount()));
        figures(rows);
        Date first;
        Date last;
        // A chart of one bar says no more than the table beside it.
        if (hitDateRange(book, first, last) && last.daysSince(first) > 0) {
            section.charts.push_back(hitsOverTime(book, first, last, content.dateOrder));
        }
        model.sections.push_back(std::move(section));
        // Comes after the section is stored, because it selects another view, and after figures(),
        // because it looks for the "Visits" figure to stand behind.
        visitorsFigure();
        crawlerFigures();
        if (content.linesNotUnderstood) {
            model.figures.emplace_back("Lines not understood", count(*content.linesNotUnderstood));
        }
    }

    // The share of the hits that crawlers sent, and of those AI crawlers, by
    // the agent classes the Crawlers view counts. Each distinct agent is
    // classified once, however many hits it sent.
    void crawlerFigures() {
        const std::vector<RecordPtr>& records = book.filteredRecords;
        // The share is divided by the number of hits, so an empty list must not get further.
        if (book.rowsElsewhere || records.empty()) return;
        std::vector<std::size_t> hitsOfAgent;
        for (const RecordPtr& record : records) {
            const StringId agent = record->userAgentId;
            // NoId marks a hit without an agent and is no index into the counts. Such hits still
            // belong to the whole the shares are taken of.
            if (agent == Record::NoId) continue;
            if (agent >= hitsOfAgent.size()) hitsOfAgent.resize(static_cast<std::size_t>(agent) + 1);
            ++hitsOfAgent[agent];
        }
        VisitorCache& cache = visitorCache();
        cache.prepare(records, true, false);
        std::size_t crawlers = 0;
        std::size_t aiCrawlers = 0;
        for (std::size_t agent = 0; agent < hitsOfAgent.size(); ++agent) {
            if (hitsOfAgent[agent] == 0) continue;
            const AgentClass c = cache.agent(static_cast<StringId>(agent)).agentClass;
            // AI crawlers count in both figures: of 200 hits, 20 from crawlers and 10 from AI
            // crawlers give 15.0% and 5.0%.
            if (c == AgentClass::Crawler || c == AgentClass::AiCrawler) crawlers += hitsOfAgent[agent];
            if (c == AgentClass::AiCrawler) aiCrawlers += hitsOfAgent[agent];
        }
        const double all = static_cast<double>(records.size());
        model.figures.emplace_back("Crawler share", percent(static_cast<double>(crawlers) / all));
        model.figures.emplace_back("AI crawler share", percent(static_cast<double>(aiCrawlers) / all));
    }

    // The visitors of the Days view's totals (distinct address and agent per
    // day, summed over the days), after the visits.
    void visitorsFigure() {
        // A table on a server answers no time columns.
        if (book.rowsElsewhere) return;
        book.rowsRead = 0;
        book.selectView(ViewType::Summary, "Days");
        // Checked after selecting, so that the totals of some other view are never taken for those
        // of the days.
        if (book.currentView == nullptr || book.currentView->name != "Days") return;
        const BookRows days(book, 0);
        const std::optional<std::size_t> visitors = columnHeaded(days, "Visitors");
        if (!visitors || days.totals() == nullptr) return;
        const auto visits = std::find_if(model.figures.begin(), model.figures.end(),
                                         [](const auto& figure) { return figure.first == "Visits"; });
        // Just behind "Visits", or at the end when there is no such figure.
        const auto at = visits == model.figures.end() ? visits : visits + 1;
        model.figures.insert(at, {"Visitors", (*days.totals())[*visitors]});
    }

    void panel(const PanelSource& panel, std::size_t index) {
        // The tables and charts read no further than the first content.rows rows.
        book.rowsRead = content.rows;
        // Choosing makes the panel's rows current in the book, and everything below reads them. A
        // reason returned instead means no section, only an entry in leftOut.
        if (const std::optional<std::string> reason = panel.choose(book)) {
            model.leftOut.push_back(*reason);
            return;
        }
        ReportSection section{"panel-" + std::to_string(index), panel.title, "", {}, {}, ""};
        const BookRows rows(book, content.rows);
        switch (panel.form) {
            case PanelForm::OverTime:
                if (book.rows.size() > 1) section.charts.push_back(timeChart(panel.title));
                break;
            // Added ahead of the full table, so the classes stand above the single codes.
            case PanelForm::CodeClass: section.tables.push_back(codeClasses(rows)); break;
            case PanelForm::Table: addBarChart(section, panel.title, panel.chartsBytes); break;
        }
        // The second argument is the view's full row count, which can exceed the rows the table
        // takes.
        section.tables.push_back(table(rows, book.rows.size()));
        if (panel.command) section.command = panel.command(book);
        model.sections.push_back(std::move(section));
    }

    void view(const ReportView& view, std::size_t index) {
        book.rowsRead = content.rows;
        book.selectView(view.type, view.name);
        ReportSection section{"view-" + std::to_string(index), view.name,
                              std::string(viewTypeName(view.type)) + " view", {}, {}, ""};
        // Record and Total Summary views get a table only.
        if (view.type == ViewType::Summary || view.type == ViewType::Visits) addBarChart(section, view.name);
        section.tables.push_back(table(BookRows(book, content.rows), book.rows.size()));
        model.sections.push_back(std::move(section));
    }

    void header() {
        model.title = content.databaseName;
        Date first;
        Date last;
        std::string line;
        if (hitDateRange(book, first, last)) {
            line = "Hits from " + first.format(DayNumber | MonthNumber | YearLong, content.dateOrder) + " to " +
                   last.format(DayNumber | MonthNumber | YearLong, content.dateOrder) + " \u00b7 ";
        }
        if (book.rowsElsewhere) {
            // The hits are in a table on a server: the book holds none to count.
            model.meta.push_back(line + "Hits held in a ClickHouse table");
        } else {
            model.meta.push_back(line + count(book.records.size()) + " hits in the database \u00b7 " +
                                 count(book.filteredRecords.size()) + " pass the filter set \u00b7 " +
                                 count(book.fileIds.size()) + " files");
        }
        model.meta.push_back("Filter set: " + book.filterSets[static_cast<std::size_t>(book.currentFilter)]->name);
    }

private:
    RecordBook& book;
    const ReportContent& content;
    // Bytes of cell text taken so far by all tables together, compared with ReportTextBudget.
    std::size_t textUsed = 0;

    // The rows as shown, each cell bounded, with every row's share of the
    // hits when the table counts hits and has no "% Hits" of its own.
    ReportTable table(const RowSource& rows, std::size_t allRows) {
        ReportTable t;
        t.allRows = allRows;
        for (std::size_t c = 0; c < rows.columnCount(); ++c) {
            t.headings.push_back(rows.heading(c));
            t.rightAligned.push_back(rows.rightAligned(c));
        }
        const std::optional<std::size_t> hits = columnHeaded(rows, "Hits");
        double whole = 0;
        if (hits && rows.totalValues()) whole = static_cast<double>((*rows.totalValues())[*hits].integer);
        // Shares are made only against a positive total, which also keeps the division below from
        // being by zero. At most one of percentColumn and percentAfter is set: the table's own
        // column is used if it has one, else one is added after "Hits".
        if (hits && whole > 0) {
            t.percentColumn = columnHeaded(rows, "% Hits");
            if (!t.percentColumn) t.percentAfter = *hits;
        }
        // The budget is checked before a row, never inside it, so rows are always whole and the
        // last one may run a little past the limit.
        for (std::size_t r = 0; r < rows.rowCount() && textUsed < ReportTextBudget; ++r) {
            std::vector<std::string> cells;
            for (std::size_t c = 0; c < rows.columnCount(); ++c) {
                cells.push_back(boundedText(rows.cell(r, c)));
                textUsed += cells.back().size();
            }
            if (t.percentAfter || t.percentColumn) {
                // One share per row, in step with t.rows: 25 hits of 200 give 0.125.
                t.shares.push_back(static_cast<double>(rows.value(r, *hits).integer) / whole);
            }
            t.rows.push_back(std::move(cells));
        }
        // Counts just the rows the budget kept out: if 30 of 50 fit, 20 are added.
        model.cutRows += rows.rowCount() - t.rows.size();
        if (const std::vector<std::string>* totals = rows.totals()) t.totals = *totals;
        return t;
    }

    // Each class of status codes with its hits, over every row.
    ReportTable codeClasses(const RowSource& rows) {
        ReportTable t;
        t.headings = {"Class", "Hits"};
        t.rightAligned = {false, true};
        t.percentAfter = 1;
        long long classHits[7] = {};
        long long whole = 0;
        for (const RowPtr& row : book.rows) {
            const long long hits = row->columnInteger(ColumnId::Hits);
            // Division by 100 gives the class and the clamp keeps it inside the array: 404 goes to
            // 4, 42 to 0 and 700 to 6.
            classHits[std::clamp<long long>(row->columnInteger(ColumnId::Code) / 100, 0, 6)] += hits;
            whole += hits;
        }
        for (int c = 0; c < 7; ++c) {
            // Classes without hits are dropped, so the table holds as many rows as there are
            // classes seen.
            if (classHits[c] == 0) continue;
            t.rows.push_back({codeClassName(c), count(static_cast<std::size_t>(classHits[c]))});
            t.shares.push_back(whole > 0 ? static_cast<double>(classHits[c]) / static_cast<double>(whole) : 0);
        }
        (void)rows;
        t.allRows = t.rows.size();
        return t;
    }

    void addBarChart(ReportSection& section, const std::string& title, bool bytes = false) {
        const std::size_t bars = std::min({book.rows.size(), content.chartRows, content.rows});
        // A single bar compares nothing, and an empty view has nothing to draw.
        if (bars < 2) return;
        const std::vector<RowPtr> first(book.rows.begin(), book.rows.begin() + static_cast<std::ptrdiff_t>(bars));
        // The height grows with the bars, 24 for each and 70 besides: 20 bars make 550.
        section.charts.push_back(
            {titled(rowsChart(first, *book.currentView, bytes), title), ChartWidth, 70 + 24 * static_cast<int>(bars)});
    }

    // Every row of the current view in its order, as upright bars.
    ReportChart timeChart(const std::string& title) {
        const std::size_t bars = std::min(book.rows.size(), MaxTimeBars);
        const std::vector<RowPtr> all(book.rows.begin(), book.rows.begin() + static_cast<std::ptrdiff_t>(bars));
        ChartData data = titled(rowsChart(all, *book.currentView, false), title);
        data.vertical = true;
        // Upright bars side by side leave room for a label every so often.
        const std::size_t every = (bars + MaxTimeLabels - 1) / MaxTimeLabels;
        for (std::size_t i = 0; every > 1 && i < data.groups.size(); ++i) {
            // Only the text goes; the group stays, so the bar is still drawn in its place.
            if (i % every != 0) data.groups[i].label.clear();
        }
        return {std::move(data), std::clamp(static_cast<int>(bars) * 6 + 160, ChartWidth, 1700), 300};
    }

    // The Total Summary's rows as the header card's figures: each row's
    // description with its hits, and the kilobytes of all hits.
    void figures(const RowSource& rows) {
        const std::optional<std::size_t> hits = columnHeaded(rows, "Hits");
        const std::optional<std::size_t> kbytes = columnHeaded(rows, "Total KBytes");
        if (!hits || rows.columnCount() == 0) return;
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            model.figures.emplace_back(rows.cell(r, 0), rows.cell(r, *hits));
            // Only the first row adds its kilobytes, directly behind its hits; the later rows
            // would repeat the name "KBytes" for a part of them.
            if (r == 0 && kbytes) model.figures.emplace_back("KBytes", rows.cell(r, *kbytes));
        }
    }
};

}  // namespace

ReportModel buildReport(RecordBook& book, const ReportContent& content) {
    ModelBuilder builder(book, content);
    builder.overview();
    const std::size_t sections = content.panels.size() + content.views.size();
    // Called before each section with the number finished, the overview not counted: two panels
    // and a view give 0, 1 and 2 of 3. Stopping throws, so no half-made model is returned.
    const auto going = [&](std::size_t done) {
        if (content.onSection && !content.onSection(done, sections)) throw ExportStopped();
    };
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        going(i);
        builder.panel(content.panels[i], i + 1);
    }
    for (std::size_t i = 0; i < content.views.size(); ++i) {
        going(content.panels.size() + i);
        builder.view(content.views[i], i + 1);
    }
    builder.header();
    // A member is not moved by a plain return, so std::move saves copying every table and chart.
    return std::move(builder.model);
}

}  // namespace trawlex
