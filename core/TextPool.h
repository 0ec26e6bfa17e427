// A set of immutable texts, each held once: the client addresses, referrers
// and request types of one record book, which repeat across thousands of
// hits. Records hold pointers into the pool, so equal texts of one pool are
// one object and compare by pointer.
//
// A book's texts live exactly as long as its records: the book owns its pool,
// and the blocks its records are made in hold it too, so a record (or a row
// sharing one) that outlives the book still finds its texts, and closing the
// book, replacing its contents or loading another database gives the texts
// back once the last record of the old contents is gone.
//
// New PooledTexts go into the active pool: the lasting pool of the program,
// unless a TextPool::Use scope has made a book's pool active while that book
// reads a log or loads a file. intern() is for one thread at a time and
// takes no lock; a load that decodes records on several threads gives each
// thread a ConcurrentInterner, which locks one shard of the pool per new text.
#pragma once

#include "core/TextHash.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/RecentTexts.h"

namespace trawlex {

class TextPool {
public:
    TextPool();
    ~TextPool();
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // The pooled copy of the text; it stays where it is while the pool lives.
    const std::string& intern(std::string_view text);
    std::size_t size() const;

    // The pool of texts that must last until the program ends (cell texts,
    // records made outside any book's read or load). Never destroyed: objects
    // with static lifetime elsewhere may hold handles while the program shuts down.
    static const std::shared_ptr<TextPool>& lasting();
    // Where new PooledTexts go now.
    static const std::shared_ptr<TextPool>& active();
    // The same, without touching the shared count (once per text read).
    static TextPool& activeNow() {
        if (innermost) return *innermost->pool;
        return lastingPool ? *lastingPool : *lasting();  // null only while statics are still being made
    }

    // Makes a pool active for the lifetime of the scope.
    class Use {
    public:
        explicit Use(std::shared_ptr<TextPool> pool);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        friend class TextPool;
        std::shared_ptr<TextPool> pool;
        const Use* outer;
    };

private:
    friend class ConcurrentInterner;

    static const Use* innermost;     // null: the lasting pool is active
    static TextPool* lastingPool;    // lasting(), once static initialisation has reached it

    // Nodes of an unordered_set never move, so a pointer to a pooled text
    // stays valid as the pool grows. The texts are spread over shards so that
    // threads interning at once seldom wait for the same lock.
    // Held only while a text is looked up or added, so a thread that finds
    // it taken waits a moment rather than going to sleep.
    class SpinLock {
    public:
        void lock();
        void unlock() { held.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> held{false};
    };
    struct alignas(64) Shard {
        std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
        SpinLock lock;  // taken by ConcurrentInterner only
    };
    static constexpr std::size_t ShardBits = 8;
    Shard& shardOf(std::string_view text);
    static const std::string& insert(Shard& shard, std::string_view text);

    std::array<Shard, std::size_t{1} << ShardBits> shards;
    RecentTexts<char, 12> recent;  // pool nodes never go away: slots never dangle
};

// One thread's way into a pool that several threads fill at once: texts it
// met lately come from its own cache without a lock, others from the pool's
// shard under that shard's lock. Equal texts interned by different threads
// are still one pooled text.
class ConcurrentInterner {
public:
    explicit ConcurrentInterner(TextPool& pool) : pool(pool) {}

    const std::string& intern(std::string_view text);

private:
    TextPool& pool;
    RecentTexts<char, 12> recent;
    std::unordered_set<std::string, TextHash, std::equal_to<>> scratch;  // where new nodes are made
};

}  // namespace trawlex
