// Reading a log into a record book: what the read dialog does around the read
// loop, without the dialog.
#include "book/ReadLog.h"

#include <stdexcept>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "core/TextPool.h"
#include "ingest/ExtensionLists.h"
#include "ingest/LayoutOptions.h"

namespace trawlex {

namespace {

// Before the file is opened: the rows refer to the book as it was, and the
// extension lists, layout and zone must follow the options as they are now.
void prepareRead(RecordBook& book) {
    book.rows.clear();
    loadExtensionLists();
    loadLayoutOptions();
}

// The progress, with room made for every record the log will give, as its
// lines so far tell how many hits a byte of it holds. A list of a million
// grown by doubling holds its old and its new room at once and ends with
// room for up to twice its records; growing it early to what the log holds,
// while it is small, keeps the room it needs to little more than that.
ProgressFn makingRoom(RecordBook& book, const ProgressFn& progress) {
    const std::size_t held = book.records.size();
    return [&book, &progress, held](const ReadProgress& read) {
        if (read.bytesRead > 0 && read.fileSize > read.bytesRead) {
            const double perByte = static_cast<double>(read.processed) / static_cast<double>(read.bytesRead);
            const double expected = perByte * static_cast<double>(read.fileSize);
            if (static_cast<double>(book.records.capacity() - held) < expected * 1.05) {
                book.records.reserve(held + static_cast<std::size_t>(expected * 1.1));
            }
        }
        if (progress) progress(read);
    };
}

ReadLogResult recordsOnly(RecordBook& book, LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                          const ProgressFn& progress, const std::atomic<bool>* stop) {
    ReadLogResult result;
    result.opened = true;
    resetRefusedStringCount();
    const TextPool::Use bookTexts(book.texts);
    try {
        readLogLines(source, readStart, readEnd, [&book](RecordPtr record) { book.addRecord(std::move(record)); },
                     makingRoom(book, progress), stop, result.counts);
    } catch (const std::runtime_error& e) {
        result.error = e.what();
    }
    result.refusedValues = refusedStringCount();
    return result;
}

}  // namespace

ReadLogResult readLog(RecordBook& book, const std::string& path, const DateTime& readStart, const DateTime& readEnd,
                      const ProgressFn& progress, const std::atomic<bool>* stop) {
    prepareRead(book);
    const std::unique_ptr<LogSource> source = openLogSource(path);
    if (!source) {
        return {};  // nothing read
    }
    return recordsOnly(book, *source, readStart, readEnd, progress, stop);
}

ReadLogResult readLog(RecordBook& book, LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                      const ProgressFn& progress, const std::atomic<bool>* stop) {
    prepareRead(book);
    return recordsOnly(book, source, readStart, readEnd, progress, stop);
}

void orderAfterRead(RecordBook& book, std::size_t heldInOrder) {
    book.sortValueLists();
    book.sortRecords(heldInOrder);
}

void settleRead(RecordBook& book, std::size_t heldInOrder) {
    orderAfterRead(book, heldInOrder);
    // Over the records in the order they are kept and stored, so that the
    // visits are the ones a load of the saved file works out.
    book.processPendingVisits();
}

void finishRead(RecordBook& book, std::size_t heldInOrder) {
    settleRead(book, heldInOrder);
    book.applyFilter();
}

}  // namespace trawlex
