// The views of when people visit on an opened million-hit database: the
// built-in "Days" and "Hours of the Day" (Visitors included), and a summary
// with and without the Visits and Visitors measures, whose ratio is the cost
// of those two. The log is generated once (or taken from TRAWLEX_BENCH_LOG),
// read, saved and loaded again, so the views run on a database as the
// programs open it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/LogGenerator.h"
#include "bench/ScratchFolder.h"
#include "book/BookFile.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"

namespace {

using namespace trawlex;
namespace fs = std::filesystem;

constexpr uint64_t LogLines = 1'000'000;
constexpr uint64_t LogSeed = 1;

bench::ScratchFolder folder("trawlex-when-bench");

// The opened database, made on first use; null when the log could not be made.
RecordBook* openedBook() {
    static const std::unique_ptr<RecordBook> book = []() -> std::unique_ptr<RecordBook> {
        if (folder.path.empty()) return nullptr;
        std::string log;
        if (const char* given = std::getenv("TRAWLEX_BENCH_LOG"); given && *given) {
            log = given;
        } else {
            log = (folder.path / "when.log").string();
            if (!bench::writeLogFile(log, LogLines, LogSeed)) return nullptr;
        }
        const std::string db = (folder.path / "when.twx").string();
        try {
            resetStringTables();
            {
                RecordBook read;
                const ReadLogResult result = readLog(read, log, DateTime{}, DateTime{});
                if (!result.opened || read.records.empty()) return nullptr;
                finishRead(read);
                saveBook(read, db);
            }
            resetStringTables();
            auto opened = std::make_unique<RecordBook>();
            loadBook(*opened, db);
            return opened;
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    if (book) currentBook = book.get();
    return book.get();
}

void buildView(benchmark::State& state, ViewType type, const std::string& name, double targetMs) {
    RecordBook* book = openedBook();
    if (!book) {
        state.SkipWithError("no database: the log could not be made, read or saved");
        return;
    }
    for (auto _ : state) {
        book->selectView(type, name);
        benchmark::DoNotOptimize(book->rows.data());
    }
    if (!book->currentView || book->currentView->name != name || book->rows.empty()) {
        state.SkipWithError(("no \"" + name + "\" rows were built").c_str());
        return;
    }
    state.counters["records"] = static_cast<double>(book->records.size());
    state.counters["rows"] = static_cast<double>(book->rows.size());
    state.counters["target_ms"] = targetMs;
}

void BM_DaysView(benchmark::State& state) { buildView(state, ViewType::Summary, "Days", 300); }
BENCHMARK(BM_DaysView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HoursOfTheDayView(benchmark::State& state) { buildView(state, ViewType::Summary, "Hours of the Day", 300); }
BENCHMARK(BM_HoursOfTheDayView)->Unit(benchmark::kMillisecond)->Iterations(5);

// "File Summary" as every database has it, and a copy with Visits and
// Visitors added: the second may take at most 1.5 times the first.
void addFileSummaryWithVisitors(RecordBook& book) {
    const std::string name = "File Summary with visitors";
    auto& summaries = book.viewsByType[static_cast<std::size_t>(ViewType::Summary)];
    if (RecordBook::findView(summaries, name)) return;
    const ViewPtr plain = RecordBook::findView(summaries, "File Summary");
    if (!plain) return;
    ViewPtr copy = book.keepAsOwnView(ViewType::Summary, *plain, name);
    for (ColumnId c : {ColumnId::Visits, ColumnId::Visitors}) {
        copy->columns.push_back(c);
        copy->sortOrder.push_back(c);
    }
}

// "Days" with Hits, Visits and KBytes only: what Visitors costs "Days".
void addDaysWithoutVisitors(RecordBook& book) {
    const std::string name = "Days without visitors";
    auto& summaries = book.viewsByType[static_cast<std::size_t>(ViewType::Summary)];
    if (RecordBook::findView(summaries, name)) return;
    const ViewPtr days = RecordBook::findView(book.builtInViews[static_cast<std::size_t>(ViewType::Summary)], "Days");
    if (!days) return;
    ViewPtr copy = book.keepAsOwnView(ViewType::Summary, *days, name);
    std::erase(copy->columns, ColumnId::Visitors);
    std::erase(copy->sortOrder, ColumnId::Visitors);
}

void BM_DaysWithoutVisitors(benchmark::State& state) {
    if (RecordBook* book = openedBook()) addDaysWithoutVisitors(*book);
    buildView(state, ViewType::Summary, "Days without visitors", 300);
}
BENCHMARK(BM_DaysWithoutVisitors)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileSummaryWithoutVisitors(benchmark::State& state) {
    buildView(state, ViewType::Summary, "File Summary", 200);
}
BENCHMARK(BM_FileSummaryWithoutVisitors)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileSummaryWithVisitsAndVisitors(benchmark::State& state) {
    if (RecordBook* book = openedBook()) addFileSummaryWithVisitors(*book);
    buildView(state, ViewType::Summary, "File Summary with visitors", 300);
}
BENCHMARK(BM_FileSummaryWithVisitsAndVisitors)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
