#include "book/StoreRecords.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <future>
#include <string>

#include "core/UsableCores.h"

namespace trawlex {

namespace {

// Records per piece: enough that starting a thread for it costs next to
// nothing, few enough that the pieces in flight take little memory.
constexpr std::size_t StorePiece = 8192;
// Encoding threads at most: past this the writing of the bytes is what waits.
constexpr unsigned MaxEncoders = 4;

unsigned encoders(std::size_t records) {
    const unsigned cores = usableCores();
    // On one or two cores the threads would only take turns with the writer.
    if (cores <= 2 || records < 2 * StorePiece) return 0;
    return std::min(cores - 1, MaxEncoders);
}

// The bytes Record::store writes for the record, so that a piece's buffer is
// made once at its size.
std::size_t textSize(std::size_t length) { return length + (length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7); }
std::size_t storedSize(const Record& r, bool wideIds, bool extras) {
    const std::size_t ids = 6 * (wideIds ? 4 : 2);
    return ids + 6 + 4 + 4 + 4 + textSize(r.referrer.size()) + textSize(r.ipAddress.size()) +
           textSize(r.requestType.size()) + (extras ? textSize(r.virtualHost.size()) + 4 : 0);
}

std::string encode(const RecordPtr* first, const RecordPtr* last, bool wideIds, bool extras) {
    ArchiveWriter piece;
    piece.wideIds = wideIds;
    piece.recordExtras = extras;
    std::size_t size = 0;
    for (const RecordPtr* r = first; r != last; ++r) size += storedSize(**r, wideIds, extras);
    piece.bytes().reserve(size);
    for (const RecordPtr* r = first; r != last; ++r) (*r)->store(piece);
    return std::move(piece.bytes());
}

}  // namespace

void storeRecords(ArchiveWriter& out, const std::vector<RecordPtr>& records) {
    const unsigned threads = encoders(records.size());
    if (threads == 0) {
        for (const RecordPtr& record : records) record->store(out);
        return;
    }
    // The pieces are encoded ahead while the oldest one is written; the
    // futures keep them in record order.
    std::deque<std::future<std::string>> ahead;
    const RecordPtr* const end = records.data() + records.size();
    for (const RecordPtr* first = records.data(); first != end;) {
        const RecordPtr* last = first + std::min<std::size_t>(StorePiece, static_cast<std::size_t>(end - first));
        ahead.push_back(std::async(std::launch::async, encode, first, last, out.wideIds, out.recordExtras));
        first = last;
        if (ahead.size() >= threads) {
            out.writeBytes(ahead.front().get());
            ahead.pop_front();
        }
    }
    for (auto& piece : ahead) out.writeBytes(piece.get());
}

}  // namespace trawlex
