/*
 * Fills a buffer from the wrapped source up front, then serves that buffer before passing reads
 * through, so the caller sees one unbroken stream.
 */
#include "ingest/PeekedSource.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace trawlex {

PeekedSource::PeekedSource(LogSource& source) : source(source) {
    head.resize(PeekSize);
    std::size_t got = 0;
    try {
        while (got < PeekSize) {
            const std::size_t n = source.read(head.data() + got, PeekSize - got);
            if (n == 0) break;
            got += n;
        }
    } catch (const std::runtime_error&) {
        failure = std::current_exception();
    }
    head.resize(got);
}

std::size_t PeekedSource::read(char* buf, std::size_t n) {
    if (given < head.size()) {
        const std::size_t n2 = std::min(n, head.size() - given);
        std::memcpy(buf, head.data() + given, n2);
        given += n2;
        return n2;
    }
    // The exchange clears the stored error, so it is thrown once; a later read goes to the source.
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    return source.read(buf, n);
}

}  // namespace trawlex
