/*
 * Reads a log, cuts it into chunks of whole numbered lines, parses each chunk into rows and sends
 * these as INSERTs that carry their first and last line. Without threads the chunks are worked off
 * one by one as they are cut. With threads the caller cuts and queues chunks while the workers,
 * each with its own connection, take them from the queue. The workers share the totals, the queue
 * and the first failure. Lines of batches held before the run are passed over.
 */
#include "warehouse/ReadIntoTable.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "ingest/LineKeeper.h"
#include "warehouse/HitColumns.h"
#include "warehouse/LineHit.h"
#include "warehouse/LogHits.h"

namespace trawlex::warehouse {

namespace {

// Whole lines of the log, the first of them numbered firstLine.
struct Chunk {
    uint64_t firstLine = 0;
    std::string text;
};

// Added to by every worker at once. Relaxed order is enough: each counter is a plain sum, and they
// are read only after the workers have been joined or on the single thread that wrote them.
struct Totals {
    std::atomic<uint64_t> hits{0};
    std::atomic<uint64_t> outsideRange{0};
    std::atomic<uint64_t> notUnderstood{0};
    std::atomic<uint64_t> skipped{0};
    std::atomic<uint64_t> batches{0};
};

void appendNumber(std::string& out, uint64_t n) {
    // The largest uint64_t has 20 digits, so 24 bytes hold any value and to_chars cannot run out
    // of room.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// The two batch line numbers of a RowBinary row, UInt64 each.
constexpr std::size_t BatchColumnBytes = 16;

// Parses chunks and sends their batches through one connection.
class ChunkWorker {
public:
    // The source name, the held batches and the totals are kept as references, so they must
    // outlive the worker.
    ChunkWorker(HttpTransport& transport, const WarehouseAddress& address, const std::string& sourceName,
                const std::vector<BatchLines>& held, const LineLayout& layout, const DateTime& readStart,
                const DateTime& readEnd, InsertFormat format, const VisitorData& visitorData, Totals& totals)
        : table(transport, address), sourceName(sourceName), held(held), readStart(readStart), readEnd(readEnd),
          format(format), totals(totals), parser(layout), visitors(visitorData) {}

    void run(const Chunk& chunk) {
        // Every line takes a number, empty and refused ones too, because the numbers must come out
        // the same when the log is read again.
        uint64_t number = chunk.firstLine;
        std::size_t pos = 0;
        const std::string_view text = chunk.text;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            line(lineText(text.substr(pos, end - pos)), number++);
            pos = end + 1;
        }
        send();
    }

private:
    void line(std::string_view text, uint64_t number) {
        if (text.empty()) return;
        if (isHeld(held, number)) {
            // A batch never spans lines held before: its range would overlap theirs.
            send();
            totals.skipped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        HitRow row;
        switch (parser.parse(text, readStart, readEnd, row)) {
        case LineResult::OutsideRange:
            totals.outsideRange.fetch_add(1, std::memory_order_relaxed);
            return;
        case LineResult::NotUnderstood:
            totals.notUnderstood.fetch_add(1, std::memory_order_relaxed);
            return;
        case LineResult::Directive:  // about the log, not a hit
            return;
        case LineResult::Accepted:
            break;
        }
        row.sourceFile = sourceName;
        row.sourceLine = number;
        visitors.fill(row);
        // The year is part of the number, so the same month of two successive years differs by 12
        // and is not taken for one month.
        const int month = row.time.date.year() * 12 + row.time.date.month();
        // This must come before the row is added: it sends the rows of the earlier month and sets
        // the row count to 0, which makes the current row the first of a new batch.
        if (rows > 0 && month != batchMonth) send();
        if (rows == 0) {
            firstLine = number;
            batchMonth = month;
        }
        if (format == InsertFormat::RowBinary) {
            // The batch columns are known at the end of the batch: room is
            // kept for them, filled in place then, so the batch is not copied.
            appendRowBinaryRow(pending, row, nullptr);
            pending.append(BatchColumnBytes, '\0');
            // send finds the space kept for the batch columns by counting back from this end.
            rowEnds.push_back(pending.size());
        } else {
            appendTsvRow(pending, row, nullptr);
        }
        lastLine = number;
        ++rows;
    }

    // The rows held as one INSERT, each given the batch's lines.
    void send() {
        // Held lines, month changes and chunk ends call this even when nothing is gathered; no
        // empty INSERT goes out then.
        if (rows == 0) return;
        std::string suffix;
        if (format == InsertFormat::RowBinary) {
            appendRowBinaryBatch(suffix, BatchLines{firstLine, lastLine});
        } else {
            suffix = "\t";
            appendNumber(suffix, firstLine);
            suffix += '\t';
            appendNumber(suffix, lastLine);
            suffix += '\n';
        }
        std::size_t start = 0;
        if (format == InsertFormat::RowBinary) {
            // Writes over the 16 zero bytes at the end of each row: for a row ending at 120, bytes
            // 104 to 119. The size of the batch stays as it is, so the other row ends remain
            // right.
            for (const std::size_t end : rowEnds) suffix.copy(pending.data() + end - BatchColumnBytes, BatchColumnBytes);
            table.insert(pending, "RowBinary");
        } else {
            body.clear();
            body.reserve(pending.size() + rows * suffix.size());
            // Takes every line feed as the end of a row, so appendTsvRow must not leave a raw one
            // inside a field. The feed itself is not copied, since the suffix supplies it.
            for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
                body.append(pending, start, end - start);
                body += suffix;
            }
            table.insert(body, "TabSeparated");
        }
        // Reached only when the insert did not throw, so a failed batch is not counted.
        totals.hits.fetch_add(rows, std::memory_order_relaxed);
        totals.batches.fetch_add(1, std::memory_order_relaxed);
        pending.clear();
        rowEnds.clear();
        rows = 0;
    }

    HitTable table;
    const std::string& sourceName;
    const std::vector<BatchLines>& held;
    DateTime readStart;
    DateTime readEnd;
    InsertFormat format;
    Totals& totals;
    LineHitParser parser;
    HitVisitors visitors;
    std::string pending;  // rows without their batch columns
    std::vector<std::size_t> rowEnds;  // RowBinary: where each row of `pending` ends
    std::string body;
    // While this is 0, firstLine, lastLine and batchMonth still hold values of the batch before
    // and mean nothing.
    std::size_t rows = 0;
    uint64_t firstLine = 0;
    uint64_t lastLine = 0;
    int batchMonth = 0;
};

// Cuts the log into chunks of at most `linesPerChunk` whole lines, numbering
// them; each goes to `take`, which returns false to stop the reading.
uint64_t cutChunks(LogSource& source, std::size_t linesPerChunk, const std::function<bool(Chunk&&)>& take) {
    const auto block = std::make_unique_for_overwrite<char[]>(ReadBlockSize);
    Chunk chunk;
    chunk.firstLine = 1;
    std::size_t linesInChunk = 0;
    uint64_t lines = 0;
    for (;;) {
        const std::size_t n = source.read(block.get(), ReadBlockSize);
        if (n == 0) break;
        const char* at = block.get();
        const char* const end = at + n;
        while (at < end) {
            // The lines up to the chunk's last go in at once; a line the
            // block cuts off waits in the chunk for the rest of it.
            const char* const span = at;
            bool full = false;
            while (at < end && !full) {
                const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
                if (!feed) {
                    at = end;
                    break;
                }
                at = static_cast<const char*>(feed) + 1;
                ++lines;
                full = ++linesInChunk == linesPerChunk;
            }
            chunk.text.append(span, static_cast<std::size_t>(at - span));
            if (full) {
                // Made before take is called, because the move takes away the text whose size is
                // needed here.
                Chunk next;
                next.firstLine = lines + 1;
                // Chunks are alike in size: grown once, not by doubling.
                next.text.reserve(chunk.text.size() + chunk.text.size() / 8);
                if (!take(std::move(chunk))) return lines;
                chunk = std::move(next);
                linesInChunk = 0;
            }
        }
    }
    // Empty when the log ended exactly at a full chunk, or had no bytes at all; then there is
    // nothing more to hand on.
    if (!chunk.text.empty()) {
        if (chunk.text.back() != '\n') ++lines;  // the last line need not end with a line feed
        take(std::move(chunk));
    }
    return lines;
}

IntoTableCounts countsOf(const Totals& totals, uint64_t lines, const LayoutChoice& choice) {
    IntoTableCounts counts;
    counts.layout = choice.layout->name;
    // Stays empty when a layout fitted, so a caller can tell the two cases apart by it.
    if (!choice.fitted) counts.layoutsTried = choice.tried;
    counts.lines = lines;
    counts.hits = totals.hits;
    counts.outsideRange = totals.outsideRange;
    counts.notUnderstood = totals.notUnderstood;
    counts.skipped = totals.skipped;
    counts.batches = totals.batches;
    return counts;
}

}  // namespace

IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd, const IntoTableOptions& options) {
    loadReadingOptions();
    // Fetched once, before anything is sent, so batches of this run are not in it. That is enough,
    // as a run reads each line once.
    const std::vector<BatchLines> held = table.heldBatches(sourceName);
    Totals totals;
    // A limit of 0 would never equal the line count, which is at least 1 when compared, and the
    // whole log would grow into one chunk. As a chunk has at most this many lines, a batch has at
    // most this many rows.
    const std::size_t linesPerChunk = std::max<std::size_t>(options.batchRows, 1);
    // The layout is chosen through this object and the chunks are cut from it too, not from the
    // source, which may have been read from by then.
    PeekedSource peeked(source);
    const LayoutChoice choice = chooseLogLayout(peeked);
    const LineLayout& layout = *choice.layout;
    const VisitorData visitorData = options.visitors ? *options.visitors : VisitorData::loadConfigured();
    // A layout whose lines change how later ones read (W3C's "#Fields:")
    // needs its lines in order, on one thread.
    if (options.threads == 0 || !options.connect || layout.keepsState()) {
        // An error here goes straight to the caller, as there are no threads to bring to an end
        // first.
        ChunkWorker worker(table.connection(), table.address(), sourceName, held, layout, readStart, readEnd,
                           options.format, visitorData, totals);
        const uint64_t lines = cutChunks(peeked, linesPerChunk, [&](Chunk&& chunk) {
            worker.run(chunk);
            return true;
        });
        return countsOf(totals, lines, choice);
    }

    // Guards the queue, done and failure while the workers run. Reader and workers wait on the
    // same condition variable.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Chunk> queue;
    bool done = false;
    std::exception_ptr failure;
    // Bounds the memory: with 4 threads at most 4 chunks wait, and the reader sleeps until a
    // worker takes one.
    const std::size_t maxQueued = options.threads;
    std::vector<std::thread> workers;
    const auto work = [&](std::unique_ptr<HttpTransport> transport) {
        try {
            ChunkWorker worker(*transport, table.address(), sourceName, held, layout, readStart, readEnd,
                               options.format, visitorData, totals);
            for (;;) {
                Chunk chunk;
                {
                    // In this block held is the lock, not the list of held batches given to the
                    // worker above.
                    std::unique_lock<std::mutex> held(lock);
                    changed.wait(held, [&] { return !queue.empty() || done || failure; });
                    // After done the queue is still emptied before a worker leaves; after a
                    // failure the chunks left in it are dropped.
                    if (failure || queue.empty()) return;
                    chunk = std::move(queue.front());
                    queue.pop_front();
                }
                // Wakes all, since a single notification could reach another worker and leave the
                // reader asleep although there is room. The lock is released by now, so parsing
                // and sending run side by side.
                changed.notify_all();
                worker.run(chunk);
            }
        } catch (...) {
            std::lock_guard<std::mutex> held(lock);
            // Only the first failure is kept. It also wakes a reader waiting for room, which then
            // stops.
            if (!failure) failure = std::current_exception();
            changed.notify_all();
        }
    };
    std::vector<std::unique_ptr<HttpTransport>> connections;
    // All connections are made before the first thread starts: if connect throws here, no running
    // thread is left behind, whose destruction unjoined would end the program.
    for (unsigned i = 0; i < options.threads; ++i) connections.push_back(options.connect());
    for (auto& connection : connections) workers.emplace_back(work, std::move(connection));
    uint64_t lines = 0;
    std::exception_ptr readFailure;
    // A read error is held back until the workers are joined. Chunks queued before it are still
    // sent.
    try {
        lines = cutChunks(peeked, linesPerChunk, [&](Chunk&& chunk) {
            std::unique_lock<std::mutex> held(lock);
            changed.wait(held, [&] { return queue.size() < maxQueued || failure; });
            if (failure) return false;
            queue.push_back(std::move(chunk));
            changed.notify_all();
            return true;
        });
    } catch (...) {
        readFailure = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> held(lock);
        // Set under the lock, so a worker that has just found the queue empty and is about to
        // sleep cannot miss it.
        done = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
    // After the joins no lock is needed. A worker's failure goes before a read error when both
    // happened.
    if (failure) std::rethrow_exception(failure);
    if (readFailure) std::rethrow_exception(readFailure);
    return countsOf(totals, lines, choice);
}

IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd, std::size_t batchRows) {
    IntoTableOptions options;
    // The thread count stays 0, which selects the path without workers.
    options.batchRows = batchRows;
    options.format = InsertFormat::TabSeparated;
    return readIntoTable(table, source, sourceName, readStart, readEnd, options);
}

}  // namespace trawlex::warehouse
