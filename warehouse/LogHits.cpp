#include "warehouse/LogHits.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "core/IdStringMap.h"
#include "core/TextPool.h"
#include "ingest/LineKeeper.h"
#include "ingest/LineParser.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Record.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "shell/Options.h"

namespace trawlex::warehouse {

namespace {

// Lines between two drops of the tables: enough that repeated texts are
// interned once for many lines, few enough that the tables stay small.
constexpr uint64_t LinesPerStretch = 200000;

class HitReader {
public:
    HitReader(const std::string& sourceName, const DateTime& readStart, const DateTime& readEnd,
              const LogHitHandlers& handlers)
        : sourceName(sourceName), readStart(readStart), readEnd(readEnd), handlers(handlers) {
        startStretch();
    }

    ~HitReader() { clearTables(); }

    void line(std::string_view raw) {
        ++counts.lines;
        const std::string_view text = lineText(raw);
        if (text.empty()) return;
        if (handlers.wanted && !handlers.wanted(counts.lines)) {
            ++counts.skipped;
            return;
        }
        if (++inStretch >= LinesPerStretch) {
            if (handlers.flush) handlers.flush();
            startStretch();
        }
        Record record;
        switch (parseLine(text, record, readStart, readEnd)) {
        case LineResult::OutsideRange:
            ++counts.outsideRange;
            return;
        case LineResult::NotUnderstood:
            ++counts.notUnderstood;
            return;
        case LineResult::Accepted:
            break;
        }
        HitRow row;
        fillFromRecord(record, row);
        fillFromLine(text, row);
        row.sourceFile = sourceName;
        row.sourceLine = counts.lines;
        ++counts.hits;
        handlers.hit(row);
    }

    void finish() {
        if (handlers.flush) handlers.flush();
    }

    LogHitCounts counts;

private:
    static void clearTables() {
        fileNames.clear();
        domainNames.clear();
        userAgents.clear();
        searchStrings.clear();
    }

    void startStretch() {
        inStretch = 0;
        use.reset();
        clearTables();
        pool = std::make_shared<TextPool>();
        use = std::make_unique<TextPool::Use>(pool);
    }

    const std::string& sourceName;
    DateTime readStart;
    DateTime readEnd;
    const LogHitHandlers& handlers;
    uint64_t inStretch = 0;
    std::shared_ptr<TextPool> pool;
    std::unique_ptr<TextPool::Use> use;
};

}  // namespace

LogHitCounts readLogHits(LogSource& source, const std::string& sourceName, const DateTime& readStart,
                         const DateTime& readEnd, const LogHitHandlers& handlers) {
    // What a read into a book takes from the options, taken the same way, so
    // the rows hold the values a local read would.
    loadExtensionLists();
    loadSearchEngines();
    domainLevel = options().domainResolution;
    HitReader reader(sourceName, readStart, readEnd, handlers);
    const auto block = std::make_unique_for_overwrite<char[]>(ReadBlockSize);
    std::string pending;
    for (;;) {
        const std::size_t n = source.read(block.get(), ReadBlockSize);
        if (n == 0) break;
        const std::string_view bytes(block.get(), n);
        std::size_t pos = 0;
        while (const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos)) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
            if (pending.empty()) {
                reader.line(bytes.substr(pos, end - pos));
            } else {
                pending.append(bytes.substr(pos, end - pos));
                reader.line(pending);
                pending.clear();
            }
            pos = end + 1;
        }
        pending.append(bytes.substr(pos));
    }
    if (!pending.empty()) reader.line(pending);  // the last line need not end with a line feed
    reader.finish();
    return reader.counts;
}

}  // namespace trawlex::warehouse
