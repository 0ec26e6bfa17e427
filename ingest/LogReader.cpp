// The read loop: a log's bytes split into lines, each non-empty line parsed
// into a new record, accepted records handed on.
//
// On a machine with cores to spare the lines are scanned in parallel: the
// calling thread reads the log (decompressing it where needed) a chunk of
// whole lines at a time and hands each chunk to a thread of its own, which
// finds every line's fields and looks their texts up in the read's own table
// of distinct texts (ingest/ReadTexts.h), without touching a string table or
// the text pool. The calling thread then takes the chunks back in log order
// and keeps their fields line by line in the order the one-thread loop does,
// interning a text only the first time a line uses it, so the records, the
// ids they are given and the counts are the same either way; the sink, the
// progress and the stop flag stay on the calling thread.
#include "ingest/LogReader.h"

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ingest/LineParser.h"
#include "ingest/ReadTexts.h"
#include "ingest/RecordBlocks.h"

namespace trawlex {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;
constexpr uint64_t ProgressEvery = 4096;
// Far beyond any real access-log line. A file without line ends (a wrong file
// chosen by mistake) ends the read with a message instead of filling memory.
constexpr std::size_t MaxLineLength = std::size_t{64} << 20;

// A few scanning threads keep the calling thread busy; more would only take
// memory.
constexpr unsigned MaxScanThreads = 6;
unsigned readThreadsWanted = 0;

[[noreturn]] void throwLongLine(uint64_t lineNumber) {
    throw std::runtime_error("Line " + std::to_string(lineNumber) + " is longer than 64 MiB: this is not an access log");
}

// A line without its line feed and carriage return; empty for an empty line.
std::string_view lineText(std::string_view text) {
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

// One line as scanned, waiting to be kept.
struct ScannedLine {
    enum Kind : uint8_t { Empty, Accepted, OutsideRange, NotUnderstood };
    LineFields fields;
    LineTexts texts;         // found by a scanning thread; null in a one-thread read
    std::size_t length = 0;  // without line feed and carriage return
    Kind kind = Empty;
};

ScannedLine scan(std::string_view raw, const DateTime& readStart, const DateTime& readEnd) {
    ScannedLine line;
    const std::string_view text = lineText(raw);
    line.length = text.size();
    if (!text.empty()) {
        switch (scanLine(text, line.fields, readStart, readEnd)) {
        case LineResult::Accepted:
            line.kind = ScannedLine::Accepted;
            break;
        case LineResult::OutsideRange:
            line.kind = ScannedLine::OutsideRange;
            break;
        case LineResult::NotUnderstood:
            line.kind = ScannedLine::NotUnderstood;
            break;
        }
    }
    return line;
}

// What both loops do with each line in log order: the stop test, the counts,
// keeping an accepted line's fields in the next record, and the progress.
class LineKeeper {
public:
    LineKeeper(LogSource& source, const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop,
               ReadCounts& counts)
        : source(source), sink(sink), progress(progress), stop(stop), counts(counts) {}

    // False when a stop was requested before the line.
    bool keep(const ScannedLine& line) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            counts.stopped = true;
            return false;
        }
        ++lineNumber;
        if (line.kind == ScannedLine::Empty) {
            return true;
        }
        ++counts.lines;
        if (line.kind == ScannedLine::Accepted) {
            if (firstPending) {
                counts.firstRecord = line.fields.dateTime;
                firstPending = false;
            }
            RecordPtr record = blocks.next();
            if (line.texts.address) {
                ReadTexts::fill(line.fields, line.texts, *record);
            } else {
                fillRecord(line.fields, *record);
            }
            sink(std::move(record));
            ++counts.processed;
        } else if (line.kind == ScannedLine::OutsideRange) {
            ++counts.outOfRange;
        } else {
            ++counts.notUnderstood;
        }
        counts.bytesRead += line.length + 1;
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

    uint64_t linesSeen() const { return lineNumber; }

private:
    LogSource& source;
    const RecordSink& sink;
    const ProgressFn& progress;
    RecordBlocks blocks;
    const std::atomic<bool>* stop;
    ReadCounts& counts;
    uint64_t lineNumber = 0;
    bool firstPending = true;
};

class ReadLoop {
public:
    ReadLoop(LogSource& source, const DateTime& readStart, const DateTime& readEnd, LineKeeper& keeper)
        : source(source), readStart(readStart), readEnd(readEnd), keeper(keeper) {}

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

    bool line(std::string_view text) { return keeper.keep(scan(text, readStart, readEnd)); }

    LogSource& source;
    const DateTime& readStart;
    const DateTime& readEnd;
    LineKeeper& keeper;
    std::string pending;  // a line that runs on into the next block
};

// Whole lines of the log, read on the calling thread and scanned on another.
struct Chunk {
    std::string bytes;  // ends with a line feed, except the log's last chunk
    std::future<std::vector<ScannedLine>> lines;
};

std::vector<ScannedLine> scanChunk(std::string_view bytes, const DateTime& readStart, const DateTime& readEnd,
                                   ReadTexts& texts) {
    ReadTexts::Finder finder(texts);
    std::vector<ScannedLine> lines;
    lines.reserve(bytes.size() / 128 + 1);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) : bytes.size();
        ScannedLine& line = lines.emplace_back(scan(bytes.substr(pos, end - pos), readStart, readEnd));
        if (line.kind == ScannedLine::Accepted) line.texts = finder.find(line.fields);
        pos = end + 1;
    }
    return lines;
}

class ParallelReadLoop {
public:
    ParallelReadLoop(LogSource& source, const DateTime& readStart, const DateTime& readEnd, LineKeeper& keeper,
                     unsigned threads)
        : source(source), readStart(readStart), readEnd(readEnd), keeper(keeper), inFlight(threads + 1) {}

    // A read error or an overlong line ends the reading, but the lines before
    // it are kept first, as the one-thread loop keeps them, then it is thrown.
    void run() {
        while (true) {
            while (!atEnd && !failure && chunks.size() < inFlight) {
                startChunk();
            }
            if (chunks.empty()) {
                break;
            }
            const std::unique_ptr<Chunk> chunk = std::move(chunks.front());
            chunks.pop_front();
            if (!keepChunk(*chunk)) {
                waitForAll();
                keeper.report();
                return;
            }
        }
        if (longLine) {
            throwLongLine(keeper.linesSeen() + 1);
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        keeper.report();
    }

private:
    void startChunk() {
        try {
            auto chunk = std::make_unique<Chunk>();
            if (!readWholeLines(chunk->bytes)) {
                return;
            }
            const std::string_view bytes = chunk->bytes;
            chunk->lines = std::async(std::launch::async, scanChunk, bytes, std::cref(readStart), std::cref(readEnd),
                                      std::ref(*texts));
            chunks.push_back(std::move(chunk));
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // Fills `bytes` with the carried tail and then whole lines; false when
    // nothing is left or a line runs past MaxLineLength.
    bool readWholeLines(std::string& bytes) {
        bytes.swap(carry);
        while (true) {
            const std::size_t old = bytes.size();
            bytes.resize(old + BlockSize);
            const std::size_t n = source.read(bytes.data() + old, BlockSize);
            bytes.resize(old + n);
            if (n == 0) {
                atEnd = true;
                return !bytes.empty();
            }
            const void* last = memrchr(bytes.data() + old, '\n', n);
            if (!last) {
                // The whole chunk is one unfinished line.
                if (bytes.size() > MaxLineLength) {
                    return overlong();
                }
                continue;
            }
            const auto end = static_cast<std::size_t>(static_cast<const char*>(last) - bytes.data()) + 1;
            // Only the first line can have come from earlier reads.
            if (bytes.size() > MaxLineLength &&
                static_cast<std::size_t>(static_cast<const char*>(std::memchr(bytes.data(), '\n', end)) - bytes.data()) >
                    MaxLineLength) {
                return overlong();
            }
            carry.assign(bytes, end);
            bytes.resize(end);
            return true;
        }
    }

    bool overlong() {
        longLine = true;
        failure = std::make_exception_ptr(std::runtime_error("overlong line"));
        return false;
    }

    bool keepChunk(Chunk& chunk) {
        const std::vector<ScannedLine> lines = chunk.lines.get();
        for (const ScannedLine& line : lines) {
            if (!keeper.keep(line)) {
                return false;
            }
        }
        return true;
    }

    void waitForAll() {
        for (const auto& chunk : chunks) {
            chunk->lines.wait();
        }
        chunks.clear();
    }

    LogSource& source;
    const DateTime& readStart;
    const DateTime& readEnd;
    LineKeeper& keeper;
    const std::size_t inFlight;
    // Before the chunks: their scanning threads are waited for (a future of
    // std::async waits as it goes) before the texts they look up go.
    const std::unique_ptr<ReadTexts> texts = std::make_unique<ReadTexts>();
    std::deque<std::unique_ptr<Chunk>> chunks;
    std::string carry;  // the start of a line the next chunk begins with
    std::exception_ptr failure;
    bool longLine = false;
    bool atEnd = false;
};

// The cores this process may run on (taskset and cgroups narrow them), which
// may be fewer than the machine has.
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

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
    LineKeeper keeper(source, sink, progress, stop, counts);
    const unsigned threads = readThreads();
    if (threads <= 1) {
        ReadLoop(source, readStart, readEnd, keeper).run();
    } else {
        ParallelReadLoop(source, readStart, readEnd, keeper, threads).run();
    }
}

ReadCounts readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                        const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop) {
    ReadCounts counts;
    readLogLines(source, readStart, readEnd, sink, progress, stop, counts);
    return counts;
}

}  // namespace trawlex
