#include "core/PooledText.h"

#include "core/TextPool.h"

namespace trawlex {

namespace {

// Every empty text, default-made or pooled, is the lasting pool's one, so an
// empty referrer equals an empty referrer whichever pool was active.
const std::string* emptyText() {
    static const std::string* empty = &pooled(std::string_view());
    return empty;
}

}  // namespace

const std::string& pooled(std::string_view text) { return TextPool::lasting()->intern(text); }

PooledText::PooledText() : text(emptyText()) {}

PooledText::PooledText(std::string_view text)
    : text(text.empty() ? emptyText() : &TextPool::activeNow().intern(text)) {}

PooledText::PooledText(std::string_view text, ConcurrentInterner& into)
    : text(text.empty() ? emptyText() : &into.intern(text)) {}

}  // namespace trawlex
