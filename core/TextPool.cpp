#include "core/TextPool.h"

#include <utility>

namespace trawlex {

namespace {

std::shared_ptr<TextPool>& activePool() {
    static std::shared_ptr<TextPool>* pool = new std::shared_ptr<TextPool>(TextPool::lasting());
    return *pool;
}

}  // namespace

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

const std::shared_ptr<TextPool>& TextPool::active() { return activePool(); }

TextPool::Use::Use(std::shared_ptr<TextPool> pool) : previous(std::exchange(activePool(), std::move(pool))) {}

TextPool::Use::~Use() { activePool() = std::move(previous); }

}  // namespace trawlex
