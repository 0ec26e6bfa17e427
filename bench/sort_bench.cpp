// A click on a heading of a six-million-row record view: the rows, in the
// order the view's own sort keys put them (Date first), sorted by the clicked
// column. The log (6,000,000 generated lines, or TRAWLEX_SORT_BENCH_LOG) is
// read once; every iteration starts from the same Date order, restored
// untimed, then sorted by another column (untimed), and the benchmark times
// RecordBook::columnClicked, the call the desktop list makes. Target: 2 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/LogGenerator.h"
#include "bench/ScratchFolder.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"

namespace {

using namespace trawlex;
namespace fs = std::filesystem;

constexpr uint64_t LogLines = 6'000'000;
constexpr uint64_t LogSeed = 1;

bench::ScratchFolder folder("trawlex-sort-bench");

struct SortedBook {
    std::unique_ptr<RecordBook> book;
    std::vector<RowPtr> dateOrder;  // the rows as "Default Records" first shows them
    std::vector<ColumnId> keys;     // its sort keys
};

// The book read from the log with "Default Records" shown; null when the log
// could not be made or read.
SortedBook* sortedBook() {
    static const std::unique_ptr<SortedBook> made = []() -> std::unique_ptr<SortedBook> {
        if (folder.path.empty()) return nullptr;
        std::string log;
        bool generated = false;
        if (const char* given = std::getenv("TRAWLEX_SORT_BENCH_LOG"); given && *given) {
            log = given;
        } else {
            log = (folder.path / "sort.log").string();
            if (!bench::writeLogFile(log, LogLines, LogSeed)) return nullptr;
            generated = true;
        }
        try {
            resetStringTables();
            auto sorted = std::make_unique<SortedBook>();
            sorted->book = std::make_unique<RecordBook>();
            RecordBook& book = *sorted->book;
            const ReadLogResult result = readLog(book, log, DateTime{}, DateTime{});
            if (!result.opened || book.records.empty()) return nullptr;
            finishRead(book);
            std::error_code ignored;
            if (generated) fs::remove(log, ignored);  // 1.4 GB the sorts do not need
            book.selectView(ViewType::Record, "Default Records");
            if (!book.currentView) return nullptr;
            sorted->dateOrder = book.rows;
            sorted->keys = book.currentView->sortOrder;
            return sorted;
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    if (made) currentBook = made->book.get();
    return made.get();
}

// The click on `column` after one on `before`, as a user clicks one heading
// after another: the rows then come in the order of the other key, which is
// no longer the order of the records in memory.
void clickHeading(benchmark::State& state, ColumnId column, ColumnId before) {
    SortedBook* sorted = sortedBook();
    if (!sorted) {
        state.SkipWithError("no book: the log could not be made or read");
        return;
    }
    RecordBook& book = *sorted->book;
    for (auto _ : state) {
        state.PauseTiming();
        book.rows = sorted->dateOrder;
        book.currentView->sortOrder = sorted->keys;
        book.currentView->reverse = false;
        book.columnClicked(before);
        state.ResumeTiming();
        book.columnClicked(column);
        benchmark::DoNotOptimize(book.rows.data());
    }
    state.counters["rows"] = static_cast<double>(book.rows.size());
    state.counters["target_ms"] = 2000;
}

void BM_SortByFile(benchmark::State& state) { clickHeading(state, ColumnId::File, ColumnId::Bytes); }
void BM_SortByReferrer(benchmark::State& state) { clickHeading(state, ColumnId::Referrer, ColumnId::File); }
void BM_SortByCode(benchmark::State& state) { clickHeading(state, ColumnId::Code, ColumnId::Referrer); }
void BM_SortByBytes(benchmark::State& state) { clickHeading(state, ColumnId::Bytes, ColumnId::Code); }
// Back to Date after Bytes: the view's first order again, from rows in the
// order of the bytes.
void BM_SortByDate(benchmark::State& state) { clickHeading(state, ColumnId::Date, ColumnId::Bytes); }

// Showing the view anew: its rows come in the records' order (date, time,
// file name), which its own keys leave nearly as it is.
void BM_ShowDefaultRecords(benchmark::State& state) {
    SortedBook* sorted = sortedBook();
    if (!sorted) {
        state.SkipWithError("no book: the log could not be made or read");
        return;
    }
    RecordBook& book = *sorted->book;
    for (auto _ : state) {
        state.PauseTiming();
        book.currentView->sortOrder = sorted->keys;
        book.currentView->reverse = false;
        state.ResumeTiming();
        book.buildRows();
        benchmark::DoNotOptimize(book.rows.data());
    }
    state.counters["rows"] = static_cast<double>(book.rows.size());
}

BENCHMARK(BM_ShowDefaultRecords)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SortByFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SortByReferrer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SortByCode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SortByBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
