#include "book/LoadRecords.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/UsableCores.h"
#include "ingest/RecordBlocks.h"

namespace trawlex {

namespace {

// Beyond this many threads the pool's locks and the one-thread pass that
// finds the records' ends leave little to gain.
constexpr unsigned MaxLoadThreads = 8;
// Bytes of records in memory at once: tens of thousands of records, a small
// part of a large file.
constexpr std::size_t BatchBytes = std::size_t{2} << 20;
// Records a thread decodes at a time, a block of records each.
constexpr std::size_t LoadPiece = 4096;

unsigned loadThreadsWanted = 0;

// As the log read decides: on one or two cores the helpers would only take
// turns with the thread that finds the records.
unsigned loadThreads() {
    if (loadThreadsWanted > 0) return loadThreadsWanted;
    const unsigned cores = usableCores();
    return cores <= 2 ? 1 : std::min(cores - 1, MaxLoadThreads);
}

void loadOneByOne(ArchiveReader& in, uint32_t count, const std::shared_ptr<TextPool>& texts,
                  std::vector<RecordPtr>& records, const RecordCheck& check) {
    const TextPool::Use loadedTexts(texts);
    RecordBlocks blocks(count, texts);
    for (uint32_t i = 0; i < count; ++i) {
        RecordPtr record = blocks.next();
        record->load(in);
        check(*record, i);
        records.push_back(std::move(record));
    }
}

// The bytes of one batch, in memory mapped for the load alone.
struct Batch {
    char* bytes = nullptr;
    std::size_t length = 0;
    std::string_view view() const { return {bytes, length}; }
};

// Whole records of one batch: bytes [begin, end) of it, records [first,
// first + count) of the load.
struct Piece {
    std::shared_ptr<const Batch> batch;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t first = 0;
    std::size_t count = 0;
};

// Cuts the front of `bytes` into pieces of whole records, at most `left`
// records, stopping at the first record the bytes do not hold whole.
// Returns how many bytes the pieces cover.
std::size_t cutPieces(std::string_view bytes, const ArchiveReader& layout, std::size_t left, std::size_t first,
                      std::vector<Piece>& pieces) {
    std::size_t at = 0;
    std::size_t taken = 0;
    bool whole = true;
    while (whole && taken < left) {
        Piece piece;
        piece.begin = at;
        piece.first = first + taken;
        while (piece.count < LoadPiece && taken < left) {
            const std::size_t length = Record::storedLength(bytes.substr(at), layout);
            if (length == 0) {
                whole = false;
                break;
            }
            at += length;
            ++piece.count;
            ++taken;
        }
        if (piece.count == 0) break;
        piece.end = at;
        pieces.push_back(std::move(piece));
    }
    return at;
}

// Pieces handed from the thread that reads the file to the threads that
// decode them. The reader waits while many are waiting to be decoded, so
// only a few batches are in memory at once.
class PieceQueue {
public:
    void push(std::vector<Piece>& pieces) {
        std::unique_lock<std::mutex> locked(lock);
        roomLeft.wait(locked, [this] { return waiting.size() < MaxWaiting; });
        for (Piece& piece : pieces) waiting.push_back(std::move(piece));
        pieces.clear();
        piecesWaiting.notify_all();
    }
    // False once the queue is finished and empty.
    bool pop(Piece& piece) {
        std::unique_lock<std::mutex> locked(lock);
        piecesWaiting.wait(locked, [this] { return !waiting.empty() || finished; });
        if (waiting.empty()) return false;
        piece = std::move(waiting.front());
        waiting.pop_front();
        roomLeft.notify_one();
        return true;
    }
    void finish() {
        const std::lock_guard<std::mutex> locked(lock);
        finished = true;
        piecesWaiting.notify_all();
    }

private:
    static constexpr std::size_t MaxWaiting = 8;

    std::mutex lock;
    std::condition_variable piecesWaiting;
    std::condition_variable roomLeft;
    std::deque<Piece> waiting;
    bool finished = false;
};

// The first failure in file order: a later record may fail on another
// thread before an earlier one does.
class FirstFailure {
public:
    void add(std::size_t record, std::exception_ptr error) {
        const std::lock_guard<std::mutex> locked(lock);
        if (!first || record < firstRecord) {
            first = std::move(error);
            firstRecord = record;
        }
    }
    void rethrow() const {
        if (first) std::rethrow_exception(first);
    }

private:
    std::mutex lock;
    std::exception_ptr first;
    std::size_t firstRecord = 0;
};

// The copies of batches that pieces decode from, each given back for the next
// batch once its last piece is decoded, and all given back to the system when
// the load ends: buffers from the allocator stayed with it once freed, and a
// threaded load then peaked above a one-thread one.
class BatchBuffers {
public:
    BatchBuffers() = default;
    BatchBuffers(const BatchBuffers&) = delete;
    BatchBuffers& operator=(const BatchBuffers&) = delete;
    ~BatchBuffers() {
        for (char* buffer : spare) ::munmap(buffer, BatchBytes);
    }

    // `bytes` holds at most BatchBytes.
    std::shared_ptr<const Batch> copyOf(std::string_view bytes) {
        auto batch = std::make_unique<Batch>();
        batch->bytes = takeSpare();
        batch->length = bytes.size();
        std::memcpy(batch->bytes, bytes.data(), bytes.size());
        return std::shared_ptr<const Batch>(batch.release(), [this](const Batch* done) {
            {
                const std::lock_guard<std::mutex> locked(lock);
                spare.push_back(done->bytes);
            }
            delete done;
        });
    }

private:
    char* takeSpare() {
        {
            const std::lock_guard<std::mutex> locked(lock);
            if (!spare.empty()) {
                char* buffer = spare.back();
                spare.pop_back();
                return buffer;
            }
            spare.reserve(spare.size() + 1);  // so that giving it back cannot fail
        }
        void* mapped = ::mmap(nullptr, BatchBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char*>(mapped);
    }

    std::mutex lock;
    std::vector<char*> spare;
};

// One load's record decoding on several threads: this thread reads the file
// a batch at a time, finds the ends of its records and queues pieces of them;
// helper threads (and this one, once the file is read) decode the pieces.
class ParallelLoad {
public:
    ParallelLoad(ArchiveReader& in, const std::shared_ptr<TextPool>& texts, std::vector<RecordPtr>& records,
                 std::size_t base, const RecordCheck& check)
        : in(in), texts(texts), records(records), base(base), check(check) {}

    void run(std::size_t count, unsigned threads) {
        startHelpers(threads - 1);
        try {
            readPieces(count);
        } catch (...) {
            failures.add(readUpTo, std::current_exception());  // the file could not be read on
        }
        queue.finish();
        decodeQueued();
        for (auto& helper : helpers) helper.join();
        failures.rethrow();
    }

private:
    // Room for every helper first, so that only the making of a thread can
    // fail once one is running (a running helper must be joined).
    void startHelpers(unsigned wanted) {
        helpers.reserve(wanted);
        try {
            while (helpers.size() < wanted) helpers.emplace_back([this] { decodeQueued(); });
        } catch (const std::system_error&) {
            // No more threads to be had: the ones there are share the pieces.
        }
    }

    void readPieces(std::size_t count) {
        std::vector<Piece> pieces;
        ConcurrentInterner interner(*texts);
        while (readUpTo < count) {
            const std::string_view bytes = in.buffered(BatchBytes).substr(0, BatchBytes);
            const std::size_t used = cutPieces(bytes, in, count - readUpTo, readUpTo, pieces);
            if (pieces.empty()) {
                // The next record is longer than a batch, cut short or damaged:
                // decoded on its own it reads what it needs or says what is wrong.
                if (!decodeAlone(readUpTo, interner)) return;
                ++readUpTo;
                continue;
            }
            // A copy of the batch's bytes: the reader's window is refilled
            // while the pieces are still being decoded.
            const auto batch = buffers.copyOf(bytes.substr(0, used));
            for (Piece& piece : pieces) piece.batch = batch;
            readUpTo = pieces.back().first + pieces.back().count;
            queue.push(pieces);
            in.skip(used, "records");
        }
    }

    bool decodeAlone(std::size_t index, ConcurrentInterner& interner) {
        try {
            RecordPtr record = RecordBlocks(1, texts).next();
            record->load(in, interner);
            check(*record, index);
            records[base + index] = std::move(record);
            return true;
        } catch (...) {
            failures.add(index, std::current_exception());
            return false;
        }
    }

    void decodeQueued() {
        ConcurrentInterner interner(*texts);
        for (Piece piece; queue.pop(piece);) {
            try {
                decode(piece, interner);
            } catch (...) {
                failures.add(piece.first, std::current_exception());
            }
        }
    }

    void decode(const Piece& piece, ConcurrentInterner& interner) {
        ArchiveReader part(piece.batch->view().substr(piece.begin, piece.end - piece.begin));
        part.fileVersion = in.fileVersion;
        part.wideIds = in.wideIds;
        part.recordExtras = in.recordExtras;
        RecordBlocks blocks(piece.count, texts);
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
            RecordPtr record = blocks.next();
            record->load(part, interner);
            check(*record, i);
            records[base + i] = std::move(record);
        }
    }

    ArchiveReader& in;
    const std::shared_ptr<TextPool>& texts;
    std::vector<RecordPtr>& records;
    const std::size_t base;
    const RecordCheck& check;
    BatchBuffers buffers;  // outlives the queue's pieces
    PieceQueue queue;
    FirstFailure failures;
    std::vector<std::thread> helpers;
    std::size_t readUpTo = 0;  // records queued or decoded by the reading thread
};

}  // namespace

void loadRecords(ArchiveReader& in, uint32_t count, const std::shared_ptr<TextPool>& texts,
                 std::vector<RecordPtr>& records, const RecordCheck& check) {
    // A few pieces' worth of records decode faster than threads start.
    const unsigned threads = count < 4 * LoadPiece ? 1 : loadThreads();
    if (threads <= 1) {
        records.reserve(records.size() + count);
        loadOneByOne(in, count, texts, records, check);
    } else {
        const std::size_t base = records.size();
        records.resize(base + count);
        ParallelLoad(in, texts, records, base, check).run(count, threads);
    }
}

void setLoadThreads(unsigned threads) { loadThreadsWanted = threads; }

}  // namespace trawlex
