#include "ingest/ParallelReadLoop.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ingest/ReadTexts.h"
#include "ingest/RecordBlocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace trawlex {

namespace {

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
        if (bytes.empty()) return;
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
    int32_t servedMicros = -1;
    uint32_t textLength = 0;  // lines are at most MaxLineLength long
    // Empty lines just before this one: they are counted, not held, so a log
    // of blank lines takes no memory per line.
    uint32_t emptyBefore = 0;
    LineKind lineKind = LineKind::Empty;
    LineTexts texts;

    LineKind kind() const { return lineKind; }
    std::size_t length() const { return textLength; }
    const DateTime& dateTime() const { return when; }
    void fill(Record& record) const {
        record.dateTime = when;
        record.code = code;
        record.bytes = bytes;
        record.servedMicros = servedMicros;
        ReadTexts::fill(texts, record);
    }
};

// Whole lines of the log and, once scanned, their lines. A chunk is used
// again once its lines are kept, so a read allocates a few chunks however
// long the log.
struct Chunk {
    ChunkBytes bytes;  // ends with a line feed, except the log's last chunk
    std::vector<ParallelLine> lines;
    uint64_t emptyAtEnd = 0;  // empty lines after the last line held
    // The records of the accepted lines, made by the scanning thread: the
    // memory a million records take is first touched on the cores that
    // scan, not on the one that keeps.
    std::shared_ptr<RecordBlock> records;
    std::exception_ptr failure;  // of the scanning
    uint64_t readySeq = ~uint64_t{0};  // the chunk of the log scanned into it
};

void scanChunk(Chunk& chunk, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd,
               ReadTexts::Finder& finder,
               const std::shared_ptr<TextPool>& pool) {
    const std::string_view bytes = chunk.bytes.view();
    chunk.lines.clear();
    chunk.lines.reserve(bytes.size() / 160 + 1);
    LineFields fields;
    std::size_t accepted = 0;
    std::size_t pos = 0;
    uint64_t empty = 0;
    while (pos < bytes.size()) {
        const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) : bytes.size();
        const std::string_view text = lineText(bytes.substr(pos, end - pos));
        pos = end + 1;
        if (text.empty()) {
            ++empty;
            continue;
        }
        ParallelLine& line = chunk.lines.emplace_back();
        // A chunk holds at most MaxLineLength bytes more than a read block,
        // so fewer lines than 32 bits count.
        line.emptyBefore = static_cast<uint32_t>(empty);
        empty = 0;
        line.textLength = static_cast<uint32_t>(text.size());
        line.lineKind = scanKind(text, layout, fields, readStart, readEnd);
        line.when = fields.dateTime;
        if (line.lineKind == LineKind::Accepted) {
            line.code = fields.code;
            line.bytes = fields.bytes;
            line.servedMicros = servedMicrosKept(fields.servedMicros);
            line.texts = finder.find(fields);
            ++accepted;
        }
    }
    chunk.emptyAtEnd = empty;
    chunk.records = accepted > 0 ? std::make_shared<RecordBlock>(accepted, pool) : nullptr;
}

// Each scanning thread takes the next chunk of whole lines from the log (one
// thread at a time, so the chunks follow the log), then scans it while the
// others read and scan theirs; the calling thread keeps the chunks in log
// order. At most one chunk per slot is read and not yet kept, which bounds
// the memory a read takes, whatever the speed of its parts.
class ParallelReadLoop {
public:
    ParallelReadLoop(LogSource& source, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd,
                     LineKeeper& keeper, unsigned threads)
        : source(source), layout(layout), readStart(readStart), readEnd(readEnd), keeper(keeper),
          chunks(threads + 1) {
        // Made here, where running out of memory is thrown to the caller
        // rather than ending the program from a scanning thread.
        finders.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) finders.emplace_back(*texts);
        try {
            workers.reserve(threads);
            for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this, i] { work(finders[i]); });
        } catch (...) {
            finish();
            throw;
        }
    }
    ~ParallelReadLoop() { finish(); }
    ParallelReadLoop(const ParallelReadLoop&) = delete;
    ParallelReadLoop& operator=(const ParallelReadLoop&) = delete;

    void run() {
        for (uint64_t seq = 0;; ++seq) {
            Chunk* const chunk = waitForChunk(seq);
            if (!chunk) break;
            if (chunk->failure) std::rethrow_exception(chunk->failure);
            const bool going = keepLines(*chunk);
            chunkKept();
            if (!going) {
                finish();
                keeper.report();
                return;
            }
        }
        finish();
        // The chunk that failed comes after every chunk kept.
        if (longLine) throwLongLine(keeper.linesSeen() + 1);
        if (failure) std::rethrow_exception(failure);
        keeper.report();
    }

private:
    // A scanning thread: read a chunk, scan it, hand it on; until the log
    // ends, a read fails or the calling thread is done.
    void work(ReadTexts::Finder& finder) {
        while (takeRoom()) {
            uint64_t seq = 0;
            Chunk* chunk = readNext(seq);
            if (!chunk) return;
            try {
                scanChunk(*chunk, layout, readStart, readEnd, finder, pool);
            } catch (...) {
                chunk->failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> held(state);
            chunk->readySeq = seq;
            ready.notify_one();
        }
    }

    // Waits until fewer chunks than slots are out; false when the read is over.
    bool takeRoom() {
        std::unique_lock<std::mutex> held(state);
        room.wait(held, [this] { return closing || outstanding < chunks.size(); });
        if (closing) return false;
        ++outstanding;
        return true;
    }

    // The next chunk of the log in its slot, or null (the room given back)
    // when the log has ended or failed.
    Chunk* readNext(uint64_t& seq) {
        const std::lock_guard<std::mutex> reading(sourceLock);
        bool got = false;
        if (!ended) {
            seq = nextSeq++;
            Chunk& chunk = chunks[seq % chunks.size()];
            chunk.failure = nullptr;
            try {
                got = readWholeLines(chunk.bytes);
            } catch (...) {
                failure = std::current_exception();
            }
            if (got) return &chunk;
            ended = true;
            endSeq = seq;
        }
        const std::lock_guard<std::mutex> held(state);
        endKnown = ended;
        --outstanding;
        ready.notify_one();
        room.notify_one();
        return nullptr;
    }

    // The chunk of the log numbered seq, once scanned; null when the log
    // ended before it.
    Chunk* waitForChunk(uint64_t seq) {
        Chunk& chunk = chunks[seq % chunks.size()];
        std::unique_lock<std::mutex> held(state);
        ready.wait(held, [&] { return chunk.readySeq == seq || (endKnown && seq >= endSeq); });
        return chunk.readySeq == seq ? &chunk : nullptr;
    }

    void chunkKept() {
        {
            const std::lock_guard<std::mutex> held(state);
            --outstanding;
        }
        room.notify_one();
    }

    bool keepLines(const Chunk& chunk) {
        std::size_t used = 0;
        const auto fresh = [&chunk, &used] { return recordIn(chunk.records, used++); };
        for (const ParallelLine& line : chunk.lines) {
            keeper.skipEmpty(line.emptyBefore);
            if (!keeper.keep(line, fresh)) return false;
        }
        keeper.skipEmpty(chunk.emptyAtEnd);
        return true;
    }

    // Ends the scanning threads: those at work finish their chunk first.
    void finish() {
        {
            const std::lock_guard<std::mutex> held(state);
            closing = true;
        }
        room.notify_all();
        for (std::thread& worker : workers) {
            if (worker.joinable()) worker.join();
        }
    }

    // Fills `bytes` with the carried tail and then whole lines; false when
    // nothing is left or a line runs past MaxLineLength.
    bool readWholeLines(ChunkBytes& bytes) {
        bytes.assign(carry);
        carry.clear();
        while (true) {
            const std::size_t old = bytes.size();
            const std::size_t n = source.read(bytes.room(ReadBlockSize), ReadBlockSize);
            bytes.added(n);
            if (n == 0) return bytes.size() > 0;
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

    LogSource& source;
    const LineLayout& layout;
    const DateTime& readStart;
    const DateTime& readEnd;
    LineKeeper& keeper;
    const std::unique_ptr<ReadTexts> texts = std::make_unique<ReadTexts>();
    const std::shared_ptr<TextPool> pool = TextPool::active();  // the records' texts go there
    std::vector<Chunk> chunks;  // the slots; chunk seq goes into slot seq % size
    std::vector<ReadTexts::Finder> finders;  // one for each scanning thread

    // Taken by one scanning thread at a time, to read the next chunk.
    std::mutex sourceLock;
    std::string carry;  // the start of a line the next chunk begins with
    uint64_t nextSeq = 0;
    bool ended = false;  // the log is read to its end, or a read failed
    uint64_t endSeq = 0;  // the first chunk number past the end
    std::exception_ptr failure;  // of the read: thrown once the chunks before it are kept
    bool longLine = false;

    // Guards what follows and each chunk's readySeq.
    std::mutex state;
    std::condition_variable ready;  // a chunk is scanned, or the end is known
    std::condition_variable room;   // a slot is free, or the read is over
    std::size_t outstanding = 0;    // chunks taken by threads and not yet kept
    bool endKnown = false;
    bool closing = false;
    std::vector<std::thread> workers;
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

void readInParallel(LogSource& source, const LineLayout& layout, const DateTime& readStart, const DateTime& readEnd,
                    LineKeeper& keeper, unsigned threads) {
    ParallelReadLoop(source, layout, readStart, readEnd, keeper, threads).run();
    giveBackMemory();
}

}  // namespace trawlex
