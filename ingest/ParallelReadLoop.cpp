#include "ingest/ParallelReadLoop.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ingest/ReadTexts.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trawlex {

void throwLongLine(uint64_t lineNumber) {
    throw std::runtime_error("Line " + std::to_string(lineNumber) + " is longer than 64 MiB: this is not an access log");
}

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

// The bytes of a chunk. Unlike a std::string it grows without clearing the
// room it adds, which the next read overwrites anyway; and a chunk keeps its
// room from one use to the next.
class ChunkBytes {
public:
    const char* data() const { return buffer.get(); }
    std::size_t size() const { return used; }
    std::string_view view() const { return {buffer.get(), used}; }

    void assign(std::string_view bytes) {
        used = 0;
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        used = bytes.size();
    }
    // Room for n more bytes after the ones held; added() then counts those written.
    char* room(std::size_t n) {
        if (capacity - used < n) {
            const std::size_t wanted = std::max(capacity * 2, used + n);
            auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
            if (used > 0) std::memcpy(bigger.get(), buffer.get(), used);
            buffer = std::move(bigger);
            capacity = wanted;
        }
        return buffer.get() + used;
    }
    void added(std::size_t n) { used += n; }
    void truncate(std::size_t n) { used = n; }

private:
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

// A line as a scanning thread leaves it: only what keeping it needs, so a
// chunk's lines take a third of the room of their fields.
struct ParallelLine {
    DateTime when;
    int32_t code = 0;
    int32_t bytes = 0;
    uint32_t textLength = 0;  // lines are at most MaxLineLength long
    LineKind lineKind = LineKind::Empty;
    LineTexts texts;

    LineKind kind() const { return lineKind; }
    std::size_t length() const { return textLength; }
    const DateTime& dateTime() const { return when; }
    void fill(Record& record) const {
        record.dateTime = when;
        record.code = code;
        record.bytes = bytes;
        ReadTexts::fill(texts, record);
    }
};

// Whole lines of the log, read on the calling thread and scanned on another.
// A chunk is used again once its lines are kept, so a read allocates a few
// chunks however long the log.
struct Chunk {
    ChunkBytes bytes;  // ends with a line feed, except the log's last chunk
    std::vector<ParallelLine> lines;
    std::exception_ptr failure;  // of the scanning
    std::atomic<bool> scanned{false};
};

void scanChunk(Chunk& chunk, const DateTime& readStart, const DateTime& readEnd, ReadTexts& texts) {
    ReadTexts::Finder finder(texts);
    const std::string_view bytes = chunk.bytes.view();
    chunk.lines.clear();
    chunk.lines.reserve(bytes.size() / 128 + 1);
    LineFields fields;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) : bytes.size();
        const std::string_view text = lineText(bytes.substr(pos, end - pos));
        ParallelLine& line = chunk.lines.emplace_back();
        line.textLength = static_cast<uint32_t>(text.size());
        line.lineKind = scanKind(text, fields, readStart, readEnd);
        if (line.lineKind == LineKind::Accepted) {
            line.when = fields.dateTime;
            line.code = fields.code;
            line.bytes = fields.bytes;
            line.texts = finder.find(fields);
        } else {
            line.when = fields.dateTime;
        }
        pos = end + 1;
    }
}

// Threads that live as long as one read and scan the chunks given to them.
// Destroying the workers runs every job given first.
class ScanWorkers {
public:
    explicit ScanWorkers(unsigned count) {
        threads.reserve(count);
        for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { work(); });
    }
    ~ScanWorkers() {
        {
            const std::lock_guard<std::mutex> held(lock);
            closing = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }
    ScanWorkers(const ScanWorkers&) = delete;
    ScanWorkers& operator=(const ScanWorkers&) = delete;

    void post(std::function<void()> job) {
        {
            const std::lock_guard<std::mutex> held(lock);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

private:
    void work() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> held(lock);
                wake.wait(held, [this] { return closing || !jobs.empty(); });
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool closing = false;
    std::vector<std::thread> threads;
};

class ParallelReadLoop {
public:
    ParallelReadLoop(LogSource& source, const DateTime& readStart, const DateTime& readEnd, LineKeeper& keeper,
                     unsigned threads)
        : source(source), readStart(readStart), readEnd(readEnd), keeper(keeper), inFlight(threads + 1),
          workers(threads) {}

    void run() {
        while (true) {
            while (!atEnd && !failure && inProgress.size() < inFlight) startChunk();
            if (inProgress.empty()) break;
            // The chunk stays among those in progress while it is kept: if
            // keeping throws, it goes only after its scanning thread is done
            // with it.
            const bool going = keepChunk(*inProgress.front());
            spare.push_back(std::move(inProgress.front()));
            inProgress.pop_front();
            if (!going) {
                waitForAll();
                keeper.report();
                return;
            }
        }
        if (longLine) throwLongLine(keeper.linesSeen() + 1);
        if (failure) std::rethrow_exception(failure);
        keeper.report();
    }

    ~ParallelReadLoop() { waitForAll(); }

private:
    void startChunk() {
        try {
            std::unique_ptr<Chunk> chunk = takeChunk();
            if (!readWholeLines(chunk->bytes)) {
                spare.push_back(std::move(chunk));
                return;
            }
            Chunk* const scanning = chunk.get();
            scanning->scanned.store(false, std::memory_order_relaxed);
            scanning->failure = nullptr;
            inProgress.push_back(std::move(chunk));
            workers.post([this, scanning] { scan(*scanning); });
        } catch (...) {
            failure = std::current_exception();
        }
    }

    void scan(Chunk& chunk) {
        try {
            scanChunk(chunk, readStart, readEnd, *texts);
        } catch (...) {
            chunk.failure = std::current_exception();
        }
        chunk.scanned.store(true, std::memory_order_release);
        chunk.scanned.notify_one();
    }

    std::unique_ptr<Chunk> takeChunk() {
        if (spare.empty()) return std::make_unique<Chunk>();
        std::unique_ptr<Chunk> chunk = std::move(spare.back());
        spare.pop_back();
        return chunk;
    }

    // Fills `bytes` with the carried tail and then whole lines; false when
    // nothing is left or a line runs past MaxLineLength.
    bool readWholeLines(ChunkBytes& bytes) {
        bytes.assign(carry);
        carry.clear();
        while (true) {
            const std::size_t old = bytes.size();
            const std::size_t n = source.read(bytes.room(BlockSize), BlockSize);
            bytes.added(n);
            if (n == 0) {
                atEnd = true;
                return bytes.size() > 0;
            }
            const void* last = memrchr(bytes.data() + old, '\n', n);
            if (!last) {
                // The whole chunk is one unfinished line.
                if (bytes.size() > MaxLineLength) return overlong();
                continue;
            }
            const auto end = static_cast<std::size_t>(static_cast<const char*>(last) - bytes.data()) + 1;
            // Only the first line can have come from earlier reads.
            if (bytes.size() > MaxLineLength &&
                static_cast<std::size_t>(static_cast<const char*>(std::memchr(bytes.data(), '\n', end)) - bytes.data()) >
                    MaxLineLength) {
                return overlong();
            }
            carry.assign(bytes.data() + end, bytes.size() - end);
            bytes.truncate(end);
            return true;
        }
    }

    bool overlong() {
        longLine = true;
        failure = std::make_exception_ptr(std::runtime_error("overlong line"));
        return false;
    }

    static void waitFor(Chunk& chunk) { chunk.scanned.wait(false, std::memory_order_acquire); }

    bool keepChunk(Chunk& chunk) {
        waitFor(chunk);
        if (chunk.failure) std::rethrow_exception(chunk.failure);
        for (const ParallelLine& line : chunk.lines) {
            if (!keeper.keep(line)) return false;
        }
        return true;
    }

    void waitForAll() {
        for (const auto& chunk : inProgress) waitFor(*chunk);
        inProgress.clear();
    }

    LogSource& source;
    const DateTime& readStart;
    const DateTime& readEnd;
    LineKeeper& keeper;
    const std::size_t inFlight;
    const std::unique_ptr<ReadTexts> texts = std::make_unique<ReadTexts>();
    std::deque<std::unique_ptr<Chunk>> inProgress;  // in log order
    std::vector<std::unique_ptr<Chunk>> spare;
    std::string carry;  // the start of a line the next chunk begins with
    std::exception_ptr failure;
    bool longLine = false;
    bool atEnd = false;
    // Last, so that it goes first: its threads are done before the chunks
    // and texts they work on go.
    ScanWorkers workers;
};

// The chunks, their lines and the scanning threads' memory are free once the
// read is done, but the C library keeps freed memory for the process, and
// the records and the filter's list that come next would be counted on top
// of it. It is given back to the system instead.
void giveBackMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void readInParallel(LogSource& source, const DateTime& readStart, const DateTime& readEnd, LineKeeper& keeper,
                    unsigned threads) {
    ParallelReadLoop(source, readStart, readEnd, keeper, threads).run();
    giveBackMemory();
}

}  // namespace trawlex
