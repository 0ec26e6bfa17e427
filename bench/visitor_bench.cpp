// The built-in "Browsers" and "Countries" views on a million-line log, from a
// book already read (as a database opened in a fresh program run): each
// iteration starts a new visitor cache, so its time holds loading the rules,
// the crawler list and the country database, classifying every distinct
// agent and address, grouping the hits and sorting the rows. The log comes
// from TRAWLEX_BENCH_LOG or is generated into a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/LogGenerator.h"
#include "bench/ScratchFolder.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "who/AgentClassifier.h"
#include "who/VisitorCache.h"

namespace {

using namespace trawlex;
namespace fs = std::filesystem;

bench::ScratchFolder folder("trawlex-visitor-bench");

const std::string& logPath() {
    static const std::string log = [] {
        if (const char* given = std::getenv("TRAWLEX_BENCH_LOG"); given && *given) return std::string(given);
        const std::string made = (folder.path / "bench.log").string();
        return bench::writeLogFile(made, 1'000'000, 1) ? made : std::string();
    }();
    return log;
}

std::unique_ptr<RecordBook>& sharedBook() {
    static std::unique_ptr<RecordBook> book;
    return book;
}

RecordBook* readBook(benchmark::State& state) {
    if (!sharedBook()) {
        if (logPath().empty()) {
            state.SkipWithError("no log: generating it failed and TRAWLEX_BENCH_LOG is not set");
            return nullptr;
        }
        resetStringTables();
        sharedBook() = std::make_unique<RecordBook>();
        readLog(*sharedBook(), logPath(), DateTime{}, DateTime{});
        finishRead(*sharedBook());
    }
    currentBook = sharedBook().get();
    return sharedBook().get();
}

// The built-in views are all summaries (views/BuiltInViews.cpp).
void showBuiltIn(RecordBook& book, const char* name) { book.selectView(ViewType::Summary, name); }

void runView(benchmark::State& state, const char* name) {
    RecordBook* book = readBook(state);
    if (!book) return;
    for (auto _ : state) {
        state.PauseTiming();
        book->selectView(ViewType::TotalSummary, "Total Summary");
        resetVisitorCache();
        state.ResumeTiming();
        showBuiltIn(*book, name);
        benchmark::DoNotOptimize(book->rows.data());
    }
    if (book->rows.size() < 2) {
        state.SkipWithError("the view has fewer than two rows");
        return;
    }
    state.counters["records"] = static_cast<double>(book->records.size());
    state.counters["rows"] = static_cast<double>(book->rows.size());
    state.counters["agents"] = static_cast<double>(visitorCache().agentCount());
    state.counters["addresses"] = static_cast<double>(visitorCache().addressCount());
    state.counters["target_ms"] = 500;
}

void BM_BrowsersView(benchmark::State& state) { runView(state, "Browsers"); }
void BM_CountriesView(benchmark::State& state) { runView(state, "Countries"); }
BENCHMARK(BM_BrowsersView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CountriesView)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading the data sets alone: the YAML rules compiled, the crawler list
// joined into one pattern, the AI-crawler file read.
void BM_LoadAgentData(benchmark::State& state) {
    for (auto _ : state) {
        AgentClassifier classifier;
        classifier.loadFromDataFiles();
        benchmark::DoNotOptimize(classifier.rules.ruleCount());
    }
}
BENCHMARK(BM_LoadAgentData)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
