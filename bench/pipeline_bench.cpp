// The engine's whole pipeline on a million-line log, one step per benchmark:
// reading it into a new book (visits, sorting, filtering and the total summary
// included), building the "File Summary" rows, drilling down from its two
// busiest rows to a record view of their hits, saving the book and loading it.
// The log is generated once into a temporary folder, or taken from the file
// named by TRAWLEX_BENCH_LOG. Each benchmark reports its target in
// milliseconds beside its time; the read also reports the memory the book
// holds per hit.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/LogGenerator.h"
#include "book/BookFile.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "filters/FilterRules.h"
#include "live/LiveFigures.h"
#include "listing/ListRows.h"
#include "listing/RowFinder.h"
#include "views/ViewRecord.h"

namespace {

using namespace trawlex;
namespace fs = std::filesystem;

constexpr uint64_t LogLines = 1'000'000;
constexpr uint64_t LogSeed = 1;

// A private folder for the run: the settings and search-engine file (unless
// TRAWLEX_CONFIG_DIR already names one), the generated log and saved books.
// Made before main so that no benchmark reads the user's own settings.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "trawlex-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        if (!path.empty() && !std::getenv("TRAWLEX_CONFIG_DIR")) {
            setenv("TRAWLEX_CONFIG_DIR", (path / "config").c_str(), 1);
        }
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    fs::path path;
};

BenchFolder benchFolder;

// The log every benchmark reads; empty when it could not be made.
const std::string& benchLog() {
    static const std::string log = [] {
        if (const char* given = std::getenv("TRAWLEX_BENCH_LOG"); given && *given) return std::string(given);
        if (benchFolder.path.empty()) return std::string();
        const std::string made = (benchFolder.path / "bench.log").string();
        return bench::writeLogFile(made, LogLines, LogSeed) ? made : std::string();
    }();
    return log;
}

std::string benchBookPath(const char* name) { return (benchFolder.path / name).string(); }

// Bytes the program has allocated and not freed: the small-block heap plus
// the blocks malloc maps on their own (large vectors), which uordblks leaves out.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Hands the memory of a freed book back, so that the next iteration starts
// from a heap like a fresh program's rather than paying to tidy up the last
// one's million freed blocks.
void freeHeap() { malloc_trim(0); }

// A book holding the whole log, read from empty string tables as a fresh
// program run would. Null (and the benchmark skipped) when the log is missing.
std::unique_ptr<RecordBook> readBook(benchmark::State& state) {
    if (benchLog().empty()) {
        state.SkipWithError("no log: generating it failed and TRAWLEX_BENCH_LOG is not set");
        return nullptr;
    }
    resetStringTables();
    auto book = std::make_unique<RecordBook>();
    const ReadLogResult result = readLog(*book, benchLog(), DateTime{}, DateTime{});
    if (!result.opened || !result.error.empty() || book->records.empty()) {
        const std::string why = result.error.empty() ? std::string() : ": " + result.error;
        state.SkipWithError(("cannot read " + benchLog() + why).c_str());
        return nullptr;
    }
    finishRead(*book);
    return book;
}

void setCommonCounters(benchmark::State& state, std::size_t records, double targetMs) {
    state.counters["records"] = static_cast<double>(records);
    state.counters["target_ms"] = targetMs;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records));
}

void BM_ReadLog(benchmark::State& state) {
    if (benchLog().empty()) {
        state.SkipWithError("no log: generating it failed and TRAWLEX_BENCH_LOG is not set");
        return;
    }
    std::size_t records = 0;
    double bytesPerHit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetStringTables();
        freeHeap();
        const std::size_t before = heapInUse();
        state.ResumeTiming();

        auto book = std::make_unique<RecordBook>();
        const ReadLogResult result = readLog(*book, benchLog(), DateTime{}, DateTime{});
        finishRead(*book);

        state.PauseTiming();
        records = book->records.size();
        if (!result.opened || records == 0) {
            state.SkipWithError(("cannot read " + benchLog()).c_str());
            break;
        }
        bytesPerHit = static_cast<double>(heapInUse() - before) / static_cast<double>(records);
        book.reset();  // freeing a million records is not part of the read
        freeHeap();
        state.ResumeTiming();
    }
    if (state.error_occurred()) return;
    setCommonCounters(state, records, 1000);
    state.counters["bytes_per_hit"] = bytesPerHit;
    state.counters["bytes_per_hit_target"] = 250;
}
BENCHMARK(BM_ReadLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Putting a read log's hits in time order: the hits as the log gives them
// (in time order, those of one second in any file order) sorted again and again.
void BM_SortRecords(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    // The book is sorted by now; the log's own order comes back from a fresh read.
    auto unsorted = std::make_unique<RecordBook>();
    readLog(*unsorted, benchLog(), DateTime{}, DateTime{});
    const std::vector<RecordPtr> logOrder = unsorted->records;
    for (auto _ : state) {
        state.PauseTiming();
        unsorted->records = logOrder;
        state.ResumeTiming();
        unsorted->sortRecords();
    }
    const auto sameHit = [](const RecordPtr& a, const RecordPtr& b) {
        return a->dateTime == b->dateTime && a->fileId == b->fileId && a->ipAddress.view() == b->ipAddress.view();
    };
    if (!std::equal(unsorted->records.begin(), unsorted->records.end(), book->records.begin(), book->records.end(),
                    sameHit)) {
        state.SkipWithError("the sorted hits differ from a read's");
        return;
    }
    setCommonCounters(state, logOrder.size(), 100);
}
BENCHMARK(BM_SortRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FileSummary(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    currentBook = book.get();
    for (auto _ : state) {
        book->selectView(ViewType::Summary, "File Summary");
        benchmark::DoNotOptimize(book->rows.data());
    }
    if (!book->currentView || book->currentView->name != "File Summary" || book->rows.empty()) {
        state.SkipWithError("no \"File Summary\" rows were built");
        return;
    }
    setCommonCounters(state, book->records.size(), 200);
    state.counters["rows"] = static_cast<double>(book->rows.size());
}
BENCHMARK(BM_FileSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

// The figures of the watch dashboard, worked out afresh on each redraw, for
// each time window, with the book's "General" set (the default) and with a
// set that tests every hit (no images). The generated log spans eight days,
// so "today" is about an eighth of it and "everything" all million hits.
void BM_LiveFigures(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    const auto window = static_cast<TimeWindow>(state.range(0));
    Filter noImages;
    noImages.all = false;
    noImages.excludeImages = true;
    noImages.prepare();
    const Filter* filter = state.range(1) == 0 ? &book->activeFilter() : &noImages;
    uint64_t hits = 0;
    for (auto _ : state) {
        const LiveFigures figures = liveFigures(*book, filter, window, 50);
        hits = figures.hits;
        benchmark::DoNotOptimize(figures.files.data());
    }
    setCommonCounters(state, book->records.size(), 50);
    state.counters["hits_in_window"] = static_cast<double>(hits);
    state.SetLabel(std::string(windowName(window)) + (state.range(1) == 0 ? ", General" : ", no images"));
}
BENCHMARK(BM_LiveFigures)
    ->ArgsProduct({{static_cast<int>(TimeWindow::LastHour), static_cast<int>(TimeWindow::Today),
                    static_cast<int>(TimeWindow::All)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A dashboard redraw as the watch makes it: the tally kept from the redraw
// before, and 5,000 new hits (a second of a busy server) counted in.
void BM_LiveTallyRedraw(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    const auto window = static_cast<TimeWindow>(state.range(0));
    constexpr std::size_t NewPerRedraw = 5000;
    constexpr std::size_t Redraws = 10;
    RecordBook growing;
    const std::size_t startAt = book->records.size() - NewPerRedraw * Redraws;
    growing.records.assign(book->records.begin(), book->records.begin() + static_cast<std::ptrdiff_t>(startAt));
    LiveTally tally;
    tally.figures(growing, &book->activeFilter(), window, 50);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t held = growing.records.size();
        growing.records.insert(growing.records.end(), book->records.begin() + static_cast<std::ptrdiff_t>(held),
                               book->records.begin() + static_cast<std::ptrdiff_t>(held + NewPerRedraw));
        state.ResumeTiming();
        const LiveFigures figures = tally.figures(growing, &book->activeFilter(), window, 50);
        benchmark::DoNotOptimize(figures.files.data());
    }
    setCommonCounters(state, growing.records.size(), 50);
    state.SetLabel(windowName(window));
}
BENCHMARK(BM_LiveTallyRedraw)
    ->DenseRange(static_cast<int>(TimeWindow::LastHour), static_cast<int>(TimeWindow::All))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Details on two summary rows: the drill-down filter from them, re-filtering
// the whole book with it and building the record view of what passes.
void BM_DrillDown(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    currentBook = book.get();
    std::size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        book->selectView(ViewType::Summary, "File Summary");
        if (book->rows.size() < 2) {
            state.SkipWithError("\"File Summary\" has fewer than two rows");
            break;
        }
        const std::vector<const ViewRecord*> chosen{book->rows[0].get(), book->rows[1].get()};
        const std::vector<ColumnId> columns = book->currentView->columns;
        const Filter current = *book->filterSets[static_cast<std::size_t>(book->currentFilter)];
        state.ResumeTiming();

        book->temporaryFilter = std::make_shared<Filter>(drillDownFilter(current, columns, chosen));
        book->applyFilter();
        book->selectView(ViewType::Record, "Default Records");
        shown = book->rows.size();
    }
    if (state.error_occurred()) return;
    setCommonCounters(state, book->records.size(), 200);
    state.counters["rows"] = static_cast<double>(shown);
}
BENCHMARK(BM_DrillDown)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveBook(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    const std::string path = benchBookPath("save.twx");
    for (auto _ : state) {
        try {
            saveBook(*book, path);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    if (state.error_occurred()) return;
    setCommonCounters(state, book->records.size(), 500);
    std::error_code ignored;
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path, ignored));
}
BENCHMARK(BM_SaveBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadBook(benchmark::State& state) {
    const std::string path = benchBookPath("load.twx");
    std::size_t expected = 0;
    {
        const std::unique_ptr<RecordBook> book = readBook(state);
        if (!book) return;
        expected = book->records.size();
        try {
            saveBook(*book, path);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    freeHeap();
    std::size_t records = 0;
    double bytesPerHit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetStringTables();
        freeHeap();
        const std::size_t before = heapInUse();
        auto book = std::make_unique<RecordBook>();
        state.ResumeTiming();

        try {
            loadBook(*book, path);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }

        state.PauseTiming();
        records = book->records.size();
        bytesPerHit = static_cast<double>(heapInUse() - before) / static_cast<double>(records ? records : 1);
        book.reset();
        freeHeap();
        state.ResumeTiming();
    }
    if (state.error_occurred()) return;
    if (records != expected) {
        state.SkipWithError("the loaded book does not hold the records that were saved");
        return;
    }
    setCommonCounters(state, records, 500);
    state.counters["bytes_per_hit"] = bytesPerHit;
}
BENCHMARK(BM_LoadBook)->Unit(benchmark::kMillisecond)->Iterations(3);

// Find in the desktop's list: every row of the million-hit record view
// looked at for a typed text, as the find field does once typing pauses.
// The field waits 80 ms after the last key, so the search itself has 220 ms
// of the 0.3 s the user waits. Argument 0 looks for a text most rows hold
// in their file, 1 for one no row holds (every cell read to its end).
void BM_FindInRecordView(benchmark::State& state) {
    const std::unique_ptr<RecordBook> book = readBook(state);
    if (!book) return;
    currentBook = book.get();
    book->selectView(ViewType::Record, "Default Records");
    ListRows rows;
    rows.rebuild(*book);
    const char* const needle = state.range(0) == 0 ? ".HTM" : "no such text";
    std::size_t found = 0;
    for (auto _ : state) {
        RowFinder finder;
        finder.start(rows, needle);
        // The slices the desktop runs from idle time, one after another.
        while (!finder.step(20000)) {
        }
        found = finder.matches().size();
        rows.showOnly(finder.takeMatches());
        benchmark::DoNotOptimize(rows.itemCount());
        rows.showAll();
    }
    setCommonCounters(state, rows.viewRowCount(), 220);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindInRecordView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
