// A database that loads is driven through what a user can do with it: every
// view of every type, a click on each of its column headings (twice, for the
// reverse order), every filter set, and the rows printed as the batch command
// prints them. Rows must come out in the order the view asks for, record views
// must show exactly the filtered records, and summaries must count each of
// them once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "book/RecordBook.h"
#include "listing/BookRows.h"
#include "listing/OutputFormats.h"
#include "core/Archive.h"
#include "tests/fuzz/FuzzScratch.h"

using namespace trawlex;

namespace {

void checkSorted(const RecordBook& book) {
    for (std::size_t i = 1; i < book.rows.size(); ++i) {
        if (rowLess(*book.rows[i], *book.rows[i - 1])) __builtin_trap();
    }
}

void checkCounts(const RecordBook& book) {
    const std::size_t filtered = book.filteredRecords.size();
    if (book.currentViewType == ViewType::Record && book.rows.size() != filtered) __builtin_trap();
    if (book.currentViewType == ViewType::Summary) {
        unsigned long long hits = 0;
        for (const auto& row : book.rows) hits += row->hits();
        if (hits != filtered) __builtin_trap();
    }
}

void printRows(const RecordBook& book) {
    std::ostringstream out;
    for (auto format : {OutputFormat::Table, OutputFormat::Csv, OutputFormat::Json}) {
        writeRows(out, BookRows(book, 50), format, true);
        out.str({});
    }
}

void driveView(RecordBook& book, ViewType type, const std::string& name) {
    book.selectView(type, name);
    book.applyFilter();
    checkCounts(book);
    printRows(book);
    if (!book.currentView) return;
    const std::vector<ColumnId> columns = book.currentView->columns;
    for (ColumnId column : columns) {
        for (int click = 0; click < 2; ++click) {
            book.columnClicked(column);
            checkSorted(book);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trawlex::fuzz::useScratchSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static RecordBook* book = new RecordBook();
    ArchiveReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        book->load(in);
    } catch (const ArchiveError&) {
        return 0;
    }
    for (std::size_t f = 0; f < book->filterSets.size(); ++f) {
        book->selectFilter(book->filterSets[f]->name);
        for (int t = 0; t < ViewTypeCount; ++t) {
            const auto type = static_cast<ViewType>(t);
            std::vector<std::string> names;
            for (const auto& view : book->viewsByType[static_cast<std::size_t>(t)]) names.push_back(view->name);
            for (const std::string& name : names) driveView(*book, type, name);
        }
    }
    return 0;
}
