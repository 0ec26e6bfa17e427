#include "core/TextPool.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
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
    const std::string& held = insert(shardOf(text), text);
    recent.remember(held, 0);
    return held;
}

std::size_t TextPool::size() const {
    std::size_t total = 0;
    for (const Shard& shard : shards) total += shard.texts.size();
    return total;
}

// The shard from the length and the first and last eight bytes: cheap, and
// addresses and referrers differ there. The full hash is the shard's own.
TextPool::Shard& TextPool::shardOf(std::string_view text) {
    const std::size_t n = text.size();
    uint64_t head = 0;
    uint64_t tail = 0;
    if (n > 0) std::memcpy(&head, text.data(), n < 8 ? n : 8);
    if (n > 8) std::memcpy(&tail, text.data() + n - 8, 8);
    const uint64_t mixed = ((head ^ n) * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL);
    return shards[static_cast<std::size_t>((mixed * 0xD6E8FEB86659FD93ULL) >> (64 - ShardBits))];
}

const std::string& TextPool::insert(Shard& shard, std::string_view text) {
    auto found = shard.texts.find(text);
    if (found == shard.texts.end()) found = shard.texts.emplace(text).first;
    return *found;
}

void TextPool::SpinLock::lock() {
    unsigned spins = 0;
    while (held.exchange(true, std::memory_order_acquire)) {
        while (held.load(std::memory_order_relaxed)) {
            // A holder that lost its core would keep a spinning waiter from it.
            if (++spins > 64) {
                std::this_thread::yield();
                continue;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
    }
}

const std::string& ConcurrentInterner::intern(std::string_view text) {
    if (const auto* slot = recent.find(text)) return *slot->text;
    TextPool::Shard& shard = pool.shardOf(text);
    const std::string* held = nullptr;
    {
        const std::lock_guard<TextPool::SpinLock> locked(shard.lock);
        const auto found = shard.texts.find(text);
        if (found != shard.texts.end()) held = &*found;
    }
    if (!held) {
        // A new text's node is made before the lock is taken, so the lock is
        // never held across an allocation. Another thread may have added
        // the same text meanwhile: then its copy is the one kept.
        auto node = scratch.extract(scratch.emplace(text).first);
        const std::lock_guard<TextPool::SpinLock> locked(shard.lock);
        held = &*shard.texts.insert(std::move(node)).position;
    }
    recent.remember(*held, 0);
    return *held;
}

const std::shared_ptr<TextPool>& TextPool::lasting() {
    static const std::shared_ptr<TextPool>* pool = new std::shared_ptr<TextPool>(std::make_shared<TextPool>());
    return *pool;
}

const std::shared_ptr<TextPool>& TextPool::active() { return innermost ? innermost->pool : lasting(); }

TextPool::Use::Use(std::shared_ptr<TextPool> used) : pool(std::move(used)), outer(innermost) { innermost = this; }

TextPool::Use::~Use() { innermost = outer; }

}  // namespace trawlex
