#include "core/TextPool.h"

#include <utility>

namespace trawlex {

const TextPool::Use* TextPool::innermost = nullptr;
TextPool* TextPool::lastingPool = TextPool::lasting().get();

TextPool::TextPool() = default;
TextPool::~TextPool() = default;

// Log reading pools three texts per line; a text already held costs one hash
// probe and no allocation, a text of the line before not even the probe.
const std::string& TextPool::intern(std::string_view text) {
    if (const auto* slot = recent.find(text)) return *slot->text;
    auto found = texts.find(text);
    if (found == texts.end()) found = texts.emplace(text).first;
    recent.remember(*found, 0);
    return *found;
}

const std::shared_ptr<TextPool>& TextPool::lasting() {
    static const std::shared_ptr<TextPool>* pool = new std::shared_ptr<TextPool>(std::make_shared<TextPool>());
    return *pool;
}

const std::shared_ptr<TextPool>& TextPool::active() { return innermost ? innermost->pool : lasting(); }

TextPool::Use::Use(std::shared_ptr<TextPool> used) : pool(std::move(used)), outer(innermost) { innermost = this; }

TextPool::Use::~Use() { innermost = outer; }

}  // namespace trawlex
