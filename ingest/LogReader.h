// Reads an access log line by line into records. Plain files, ".gz" files and
// standard input ("-") are read the same way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Date.h"
#include "ingest/Record.h"

namespace trawlex {

// Bytes of a log, decompressed where needed.
class LogSource {
public:
    virtual ~LogSource() = default;
    // Up to n bytes into buf; 0 at the end. Throws std::runtime_error on a read error.
    virtual std::size_t read(char* buf, std::size_t n) = 0;
    // Size of the file on disk in bytes, 0 when unknown (standard input).
    virtual uint64_t size() const = 0;
    // The path the bytes come from, empty when they have none.
    virtual std::string path() const { return {}; }
};

// Opens a plain or gzip-compressed file (by its ".gz" ending), or standard
// input for "-". Null when the file cannot be opened.
std::unique_ptr<LogSource> openLogSource(const std::string& path);

struct ReadProgress {
    uint64_t bytesRead = 0;   // line lengths plus one, as read
    uint64_t fileSize = 0;    // 0 when unknown
    int64_t processed = 0;    // records accepted
};

struct ReadCounts {
    uint64_t lines = 0;       // non-empty lines parsed
    int64_t processed = 0;    // accepted
    uint64_t outOfRange = 0;  // rejected by the date range
    uint64_t notUnderstood = 0;  // no real date: not access-log lines, never hits
    uint64_t bytesRead = 0;
    bool stopped = false;
    DateTime firstRecord;     // of the first accepted record; null date when none
    std::string layout;       // the layout the log was read with ("combined", "json", ...)
    // Empty when a layout fitted the first lines; else the layouts tried, and
    // the log was read as combined (any hits it holds are still kept).
    std::string layoutsTried;
};

using RecordSink = std::function<void(RecordPtr)>;
using ProgressFn = std::function<void(const ReadProgress&)>;

// Reads lines until the end, a read error (thrown) or a stop request, checked
// before each line. Each accepted record goes to sink. Progress is reported
// every few thousand lines and once at the end.
ReadCounts readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                        const RecordSink& sink, const ProgressFn& progress = {},
                        const std::atomic<bool>* stop = nullptr);
// The same, filling `counts` as it goes, so that after a read error they still
// describe the lines read before it (the records already given to the sink).
void readLogLines(LogSource& source, const DateTime& readStart, const DateTime& readEnd,
                  const RecordSink& sink, const ProgressFn& progress, const std::atomic<bool>* stop,
                  ReadCounts& counts);

// Reads lines from the start until one has an access-log line's date (in any
// range) or the source ends: false for a file of another kind, whose lines a
// read would all refuse. An empty log (no line but empty ones) is a log. A
// log stops the look at its first line.
// Throws std::runtime_error on a read error.
bool holdsAccessLogLine(LogSource& source);

// How many threads scan lines: 0 (the default) picks by the cores there are,
// one thread on one or two; 1 keeps the read on the calling thread. Either way
// the records and counts are the same.
void setReadThreads(unsigned threads);

}  // namespace trawlex
