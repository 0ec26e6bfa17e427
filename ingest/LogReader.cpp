// The read loop: a log's bytes split into lines, each non-empty line parsed
// into a new record, accepted records handed on.
#include "ingest/LogReader.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ingest/LineParser.h"
#include "ingest/RecordBlocks.h"

namespace trawlex {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr uint64_t ProgressEvery = 4096;
// Far beyond any real access-log line. A file without line ends (a wrong file
// chosen by mistake) ends the read with a message instead of filling memory.
constexpr std::size_t MaxLineLength = std::size_t{64} << 20;

class ReadLoop {
public:
    ReadLoop(LogSource& source, const DateTime& readStart, const DateTime& readEnd, const RecordSink& sink,
             const ProgressFn& progress, const std::atomic<bool>* stop, ReadCounts& counts)
        : source(source), readStart(readStart), readEnd(readEnd), sink(sink), progress(progress), stop(stop),
          counts(counts) {}

    void run() {
        const auto block = std::make_unique_for_overwrite<char[]>(BlockSize);
        bool going = true;
        while (going) {
            const std::size_t n = source.read(block.get(), BlockSize);
            if (n == 0) {
                // The last line need not end with a line feed.
                going = pending.empty() || line(pending);
                break;
            }
            going = splitBlock(std::string_view(block.get(), n));
        }
        report();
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
            throw std::runtime_error("Line " + std::to_string(lineNumber + 1) +
                                     " is longer than 64 MiB: this is not an access log");
        }
        pending.append(piece);
    }

    // One line without its line feed. False when a stop was requested before it.
    bool line(std::string_view text) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            counts.stopped = true;
            return false;
        }
        ++lineNumber;
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (text.empty()) {
            return true;
        }
        ++counts.lines;
        // Parsed into a scratch record, which a rejected line leaves to be
        // reused; an accepted one moves into the next slot of a block.
        scratch = Record();
        switch (parseLine(text, scratch, readStart, readEnd)) {
        case LineResult::Accepted: {
            if (firstPending) {
                counts.firstRecord = scratch.dateTime;
                firstPending = false;
            }
            RecordPtr record = blocks.next();
            *record = std::move(scratch);
            sink(std::move(record));
            ++counts.processed;
            break;
        }
        case LineResult::OutsideRange:
            ++counts.outOfRange;
            break;
        case LineResult::NotUnderstood:
            ++counts.notUnderstood;
            break;
        }
        counts.bytesRead += text.size() + 1;
        if (counts.lines % ProgressEvery == 0) {
            report();
        }
        return true;
    }

    void report() {
        if (progress) {
            progress(ReadProgress{counts.bytesRead, source.size(), counts.processed});
        }
    }

    LogSource& source;
    const DateTime& readStart;
    const DateTime& readEnd;
    const RecordSink& sink;
    const ProgressFn& progress;
    Record scratch;
    RecordBlocks blocks;
    const std::atomic<bool>* stop;
    ReadCounts& counts;
    std::string pending;  // a line that runs on into the next block
    uint64_t lineNumber = 0;
    bool firstPending = true;
};

}  // namespace

void readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd, const RecordSink& sink,
                  const ProgressFn& progress, const std::atomic<bool>* stop, ReadCounts& counts) {
    ReadLoop(source, readStart, readEnd, sink, progress, stop, counts).run();
}

ReadCounts readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                        const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop) {
    ReadCounts counts;
    readLogLines(source, readStart, readEnd, sink, progress, stop, counts);
    return counts;
}

}  // namespace trawlex
