#include "core/PooledText.h"

#include <functional>
#include <unordered_set>

namespace trawlex {

namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using Pool = std::unordered_set<std::string, Hash, std::equal_to<>>;

// Nodes of an unordered_set never move, so a pointer to a pooled text stays
// valid as the pool grows. The pool is never destroyed: objects with static
// lifetime elsewhere may still hold handles while the program shuts down.
// The program reads logs on one thread, so the pool takes no lock.
Pool& pool() {
    static Pool* texts = new Pool;
    return *texts;
}

const std::string* emptyText() {
    static const std::string* empty = &pooled(std::string_view());
    return empty;
}

}  // namespace

// Log reading pools three texts per line; a text already held costs one hash
// probe and no allocation.
const std::string& pooled(std::string_view text) {
    Pool& texts = pool();
    if (const auto found = texts.find(text); found != texts.end()) return *found;
    return *texts.emplace(text).first;
}

PooledText::PooledText() : text(emptyText()) {}

PooledText::PooledText(std::string_view text) : text(&pooled(text)) {}

}  // namespace trawlex
