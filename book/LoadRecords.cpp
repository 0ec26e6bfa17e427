#include "book/LoadRecords.h"

#include <algorithm>
#include <atomic>
#include <exception>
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
constexpr std::size_t BatchBytes = std::size_t{8} << 20;
// Records a thread decodes at a time, a block of records each.
constexpr std::size_t PieceRecords = 4096;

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

// Whole records of one batch, bytes [begin, end), records [first, first + count).
struct Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::exception_ptr error;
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
        while (piece.count < PieceRecords && taken < left) {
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
        pieces.push_back(piece);
    }
    return at;
}

// Runs `decode` on every piece, on up to `threads` threads (this one among
// them), each thread with its own interner; then throws the error of the
// first piece that failed.
template <class Decode>
void decodePieces(std::vector<Piece>& pieces, unsigned threads, TextPool& pool, const Decode& decode) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        ConcurrentInterner interner(pool);
        for (std::size_t p = next.fetch_add(1); p < pieces.size(); p = next.fetch_add(1)) {
            try {
                decode(pieces[p], interner);
            } catch (...) {
                pieces[p].error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(threads, pieces.size());
    try {
        while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are share the pieces.
    }
    work();
    for (auto& helper : helpers) helper.join();
    for (const Piece& piece : pieces) {
        if (piece.error) std::rethrow_exception(piece.error);
    }
}

void loadInBatches(ArchiveReader& in, uint32_t count, const std::shared_ptr<TextPool>& texts,
                   std::vector<RecordPtr>& records, const RecordCheck& check, unsigned threads) {
    const std::size_t base = records.size();
    records.resize(base + count);
    std::vector<Piece> pieces;
    std::size_t done = 0;
    while (done < count) {
        const std::string_view bytes = in.buffered(BatchBytes);
        pieces.clear();
        const std::size_t used = cutPieces(bytes, in, count - done, done, pieces);
        if (pieces.empty()) {
            // The next record is longer than a batch, cut short or damaged:
            // decoded on its own it reads what it needs or says what is wrong.
            const TextPool::Use loadedTexts(texts);
            RecordPtr record = RecordBlocks(1, texts).next();
            record->load(in);
            check(*record, done);
            records[base + done++] = std::move(record);
            continue;
        }
        decodePieces(pieces, threads, *texts, [&](const Piece& piece, ConcurrentInterner& interner) {
            ArchiveReader part(bytes.substr(piece.begin, piece.end - piece.begin));
            part.fileVersion = in.fileVersion;
            part.wideIds = in.wideIds;
            RecordBlocks blocks(piece.count, texts);
            for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
                RecordPtr record = blocks.next();
                record->load(part, interner);
                check(*record, i);
                records[base + i] = std::move(record);
            }
        });
        in.skip(used, "records");
        done = pieces.back().first + pieces.back().count;
    }
}

}  // namespace

void loadRecords(ArchiveReader& in, uint32_t count, const std::shared_ptr<TextPool>& texts,
                 std::vector<RecordPtr>& records, const RecordCheck& check) {
    const unsigned threads = loadThreads();
    if (threads <= 1) {
        records.reserve(records.size() + count);
        loadOneByOne(in, count, texts, records, check);
    } else {
        loadInBatches(in, count, texts, records, check, threads);
    }
}

void setLoadThreads(unsigned threads) { loadThreadsWanted = threads; }

}  // namespace trawlex
