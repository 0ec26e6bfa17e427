// The read loop: a log's bytes split into lines, each non-empty line parsed
// into a new record, accepted records handed on.
//
// On a machine with cores to spare the lines are scanned in parallel
// (ingest/ParallelReadLoop.h); the records, the ids they are given and the
// counts are the same either way.
#include "ingest/LogReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/UsableCores.h"
#include "ingest/LineKeeper.h"
#include "ingest/LineParser.h"
#include "ingest/ParallelReadLoop.h"
#include "ingest/PeekedSource.h"

namespace trawlex {

namespace {

// Each scanning thread reads, scans and looks up its chunk's texts in about
// the time the calling thread keeps a chunk; ten keep it busy on a loaded
// machine too, and more would only take memory (bench/read-measurements.md).
constexpr unsigned MaxScanThreads = 10;
unsigned readThreadsWanted = 0;

// One line of the one-thread loop, its fields found, waiting to be kept.
struct ScannedLine {
    LineFields fields;
    std::size_t textLength = 0;
    LineKind lineKind = LineKind::Empty;

    LineKind kind() const { return lineKind; }
    std::size_t length() const { return textLength; }
    const DateTime& dateTime() const { return fields.dateTime; }
    void fill(Record& record) const { fillRecord(fields, record); }
};

ScannedLine scan(std::string_view raw, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd) {
    ScannedLine line;
    const std::string_view text = lineText(raw);
    line.textLength = text.size();
    line.lineKind = scanKind(text, layout, line.fields, readStart, readEnd);
    return line;
}

class ReadLoop {
public:
    ReadLoop(LogSource& source, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd,
             LineKeeper& keeper)
        : source(source), layout(layout), readStart(readStart), readEnd(readEnd), keeper(keeper) {}

    void run() {
        const auto block = std::make_unique_for_overwrite<char[]>(ReadBlockSize);
        bool going = true;
        while (going) {
            const std::size_t n = source.read(block.get(), ReadBlockSize);
            if (n == 0) {
                // The last line need not end with a line feed.
                going = pending.empty() || line(pending);
                break;
            }
            going = splitBlock(std::string_view(block.get(), n));
        }
        keeper.report();
    }

private:
    // Hands on each complete line of the block; the unfinished tail waits in
    // `pending` for the next block. False when a stop was requested.
    bool splitBlock(std::string_view block) {
        std::size_t pos = 0;
        while (const void* hit = std::memchr(block.data() + pos, '\n', block.size() - pos)) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
            const std::string_view piece = block.substr(pos, end - pos);
            bool going;
            if (pending.empty()) {
                going = line(piece);
            } else {
                keep(piece);
                going = line(pending);
                pending.clear();
            }
            if (!going) {
                return false;
            }
            pos = end + 1;
        }
        keep(block.substr(pos));
        return true;
    }

    void keep(std::string_view piece) {
        if (pending.size() + piece.size() > MaxLineLength) {
            throwLongLine(keeper.linesSeen() + 1);
        }
        pending.append(piece);
    }

    bool line(std::string_view text) { return keeper.keep(scan(text, layout, readStart, readEnd)); }

    LogSource& source;
    const LineLayout& layout;
    const DateTime& readStart;
    const DateTime& readEnd;
    LineKeeper& keeper;
    std::string pending;  // a line that runs on into the next block
};

// One-thread reading pays on one or two cores: there the calling thread's
// own work leaves no core for the scanning.
unsigned readThreads() {
    if (readThreadsWanted > 0) {
        return readThreadsWanted;
    }
    const unsigned cores = usableCores();
    return cores <= 2 ? 1 : std::min(cores - 1, MaxScanThreads);
}

}  // namespace

void setReadThreads(unsigned threads) { readThreadsWanted = threads; }

void readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd, const RecordSink& sink,
                  const ProgressFn& progress, const std::atomic<bool>* stop, ReadCounts& counts) {
    PeekedSource peeked(source);
    const LayoutChoice choice = chooseLayout(peeked.firstBytes(), logLayout());
    counts.layout = choice.layout->name;
    choice.layout->fileHost = virtualHostOfFile(source.path());
    if (!choice.fitted) counts.layoutsTried = choice.tried;
    LineKeeper keeper(peeked, sink, progress, stop, counts);
    const unsigned threads = choice.layout->keepsState() ? 1 : readThreads();
    if (threads <= 1) {
        ReadLoop(peeked, *choice.layout, readStart, readEnd, keeper).run();
    } else {
        readInParallel(peeked, *choice.layout, readStart, readEnd, keeper, threads);
    }
}

ReadCounts readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                        const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop) {
    ReadCounts counts;
    readLogLines(source, readStart, readEnd, sink, progress, stop, counts);
    return counts;
}

bool holdsAccessLogLine(LogSource& source) {
    // The lines are read in the layout a read would choose for the file, so
    // that JSON lines or a W3C log are logs here as they are to the read.
    PeekedSource peeked(source);
    const LayoutChoice choice = chooseLayout(peeked.firstBytes(), logLayout());
    const LineLayout& layout = *choice.layout;
    std::string pending;
    std::vector<char> buffer(64 * 1024);
    bool anyLine = false;
    const auto understood = [&anyLine, &layout](std::string_view line) {
        LineFields fields;
        const LineKind kind = scanKind(lineText(line), layout, fields, DateTime{}, DateTime{});
        if (kind == LineKind::Empty) return false;  // also a W3C directive line
        anyLine = true;
        return kind != LineKind::NotUnderstood;
    };
    for (std::size_t n; (n = peeked.read(buffer.data(), buffer.size())) > 0;) {
        pending.append(buffer.data(), n);
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            if (understood(std::string_view(pending).substr(start, end - start))) return true;
        }
        pending.erase(0, start);
    }
    return understood(pending) || !anyLine;
}

}  // namespace trawlex
