// The distinct texts of one threaded read: addresses, request types, files,
// referrers and user agents, each held once.
//
// Interning a line's texts (hashing them, finding them in the string tables
// and the text pool, comparing them byte for byte) costs more than scanning
// the line, and the tables must give ids in the order of the lines, so it
// cannot simply move to the scanning threads. What can move is the finding:
// the scanning threads look every field up here, on their own cores, and
// hand the calling thread one entry per field. The calling thread, keeping
// the lines in log order, interns an entry's text the first time a line uses
// it, exactly as a one-thread read would at that line, and keeps what that
// gave in the entry; every later line with the same text copies it. The ids
// and pooled texts are therefore those of a one-thread read, and the
// calling thread does the tables' work once per distinct text instead of
// once per line.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/IdStringMap.h"
#include "core/PooledText.h"

namespace trawlex {

class Record;
struct LineFields;

// One distinct text of a read. The text is set when the entry is made and
// never changes, so any thread may read it; the rest belongs to the calling
// thread, which alone reads and writes it.
struct ReadText {
    explicit ReadText(std::string_view text) : text(text) {}

    const std::string text;
    bool kept = false;         // what follows holds what interning this text gave
    bool isImage = false;      // a file's classification
    bool isPage = false;
    PooledText pooled;         // an address, request type or referrer, pooled
    StringId id = IdStringMap::NoId;  // a file's or user agent's id
    StringId domainId = IdStringMap::NoId;  // a referrer's derived values
    StringId partialDomainId = IdStringMap::NoId;
    StringId fullDomainId = IdStringMap::NoId;
    StringId searchStringId = IdStringMap::NoId;
};

// The entries of one field of a line, found by any number of threads at once.
class ReadTextTable {
public:
    ReadTextTable() = default;
    ReadTextTable(const ReadTextTable&) = delete;
    ReadTextTable& operator=(const ReadTextTable&) = delete;

    static std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
    // The entry of the text (whose hash is given), made when new. Safe to
    // call from several threads.
    ReadText& find(std::string_view text, std::size_t hash);

private:
    struct Key {
        std::string_view text;  // the entry's own text
        std::size_t hash;
        friend bool operator==(const Key& a, const Key& b) { return a.text == b.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept { return key.hash; }
    };
    // A lock per shard lets threads that look up different texts go on side
    // by side; each shard has a cache line of its own.
    struct alignas(64) Shard {
        std::mutex lock;
        std::unordered_map<Key, ReadText*, KeyHash> index;
        std::deque<ReadText> entries;  // a deque never moves what it holds
    };
    static constexpr std::size_t ShardCount = 64;
    std::array<Shard, ShardCount> shards;
};

// The entries of a line's texts; agent is null when the line has none.
struct LineTexts {
    ReadText* address = nullptr;
    ReadText* method = nullptr;
    ReadText* file = nullptr;
    ReadText* referrer = nullptr;
    ReadText* agent = nullptr;
    ReadText* host = nullptr;  // the virtual host, when the line has one
};

class ReadTexts {
public:
    // Finds the entries of accepted lines' texts; one finder per thread. It
    // keeps the entries of the last line it looked up, since a visitor's hits
    // come one after another with the same address, request type and agent,
    // and a few thousand recent entries of each field by hash: most lines
    // repeat texts lines before them used, and finding those here takes no
    // lock, where the shared table's locks would keep ten threads waiting
    // on the shards of the busiest texts.
    class Finder {
    public:
        explicit Finder(ReadTexts& texts);
        LineTexts find(const LineFields& fields);

    private:
        struct Slot {
            std::size_t hash = 0;
            ReadText* entry = nullptr;
        };
        static constexpr std::size_t SlotsPerField = 4096;
        using Recent = std::array<Slot, SlotsPerField>;
        ReadText& find(ReadTextTable& table, Recent& recent, ReadText*& last, std::string_view text);

        ReadTexts& texts;
        LineTexts last;
        std::unique_ptr<std::array<Recent, 6>> recent = std::make_unique<std::array<Recent, 6>>();
    };

    // Keeps the line's texts in a fresh record as fillRecord does from the
    // fields (calling thread only, lines in log order); the numbers of the
    // line are the caller's to copy.
    static void fill(const LineTexts& texts, Record& record);

private:
    ReadTextTable addresses;
    ReadTextTable methods;
    ReadTextTable files;
    ReadTextTable referrers;
    ReadTextTable agents;
    ReadTextTable hosts;
};

}  // namespace trawlex
