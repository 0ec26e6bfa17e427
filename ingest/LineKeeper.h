// What both read loops do with each line in log order: the stop test, the
// counts, keeping an accepted line in the next record, and the progress.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Date.h"
#include "ingest/LineParser.h"
#include "ingest/LogLayout.h"
#include "ingest/LogReader.h"
#include "ingest/RecordBlocks.h"

namespace trawlex {

// Both read loops take the log in reads of this size.
constexpr std::size_t ReadBlockSize = std::size_t{1} << 20;
// Far beyond any real access-log line. A file without line ends (a wrong file
// chosen by mistake) ends the read with a message instead of filling memory.
constexpr std::size_t MaxLineLength = std::size_t{64} << 20;
[[noreturn]] void throwLongLine(uint64_t lineNumber);

enum class LineKind : uint8_t { Empty, Accepted, OutsideRange, NotUnderstood };

// A line without its line feed and carriage return; empty for an empty line.
std::string_view lineText(std::string_view raw);
// The kind of a line, its fields found when it is accepted.
LineKind scanKind(std::string_view text, const LineLayout& layout, LineFields& fields, const DateTime& readStart,
                  const DateTime& readEnd);

class LineKeeper {
public:
    LineKeeper(LogSource& source, const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop,
               ReadCounts& counts)
        : source(source), sink(sink), progress(progress), stop(stop), counts(counts) {}

    // False when a stop was requested before the line. `line` gives kind(),
    // length() (without line feed and carriage return), dateTime() and
    // fill(Record&).
    template <typename Line>
    bool keep(const Line& line) {
        return keep(line, [this] { return blocks.next(); });
    }
    // The same, an accepted line filling the record fresh() gives.
    template <typename Line, typename Fresh>
    bool keep(const Line& line, Fresh&& fresh) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            counts.stopped = true;
            return false;
        }
        ++lineNumber;
        const LineKind kind = line.kind();
        if (kind == LineKind::Empty) return true;
        ++counts.lines;
        if (kind == LineKind::Accepted) {
            keepAccepted(line, fresh());
        } else if (kind == LineKind::OutsideRange) {
            ++counts.outOfRange;
        } else {
            ++counts.notUnderstood;
        }
        counts.bytesRead += line.length() + 1;
        if (counts.lines % ProgressEvery == 0) report();
        return true;
    }

    // Empty lines a loop counted instead of handing them on one by one.
    void skipEmpty(uint64_t lines) { lineNumber += lines; }
    void report();
    uint64_t linesSeen() const { return lineNumber; }

private:
    static constexpr uint64_t ProgressEvery = 4096;

    template <typename Line>
    void keepAccepted(const Line& line, RecordPtr record) {
        if (firstPending) {
            counts.firstRecord = line.dateTime();
            firstPending = false;
        }
        line.fill(*record);
        sink(std::move(record));
        ++counts.processed;
    }

    LogSource& source;
    const RecordSink& sink;
    const ProgressFn& progress;
    RecordBlocks blocks;
    const std::atomic<bool>* stop;
    ReadCounts& counts;
    uint64_t lineNumber = 0;
    bool firstPending = true;
};

}  // namespace trawlex
