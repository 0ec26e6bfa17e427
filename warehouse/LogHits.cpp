/*
 * Turns a log into hit rows by cutting its blocks of bytes into lines, parsing each line, adding
 * the visitor's class and country, and passing the row to a callback. The options are loaded
 * first, because both the choice of layout and the parser's constructor depend on them.
 */
#include "warehouse/LogHits.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "ingest/ExtensionLists.h"
#include "ingest/LayoutOptions.h"
#include "ingest/LineKeeper.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"
#include "warehouse/LineHit.h"

namespace trawlex::warehouse {

void loadReadingOptions() {
    loadExtensionLists();
    loadSearchEngines();
    domainLevel = options().domainResolution;
    loadLayoutOptions();
}

LayoutChoice chooseLogLayout(const PeekedSource& source) {
    LayoutChoice choice = chooseLayout(source.firstBytes(), logLayout());
    // The parser uses this host for lines that name none themselves.
    choice.layout->fileHost = virtualHostOfFile(source.path());
    return choice;
}

LogHitCounts readLogHits(LogSource& source, const std::string& sourceName, const DateTime& readStart,
                         const DateTime& readEnd, HitVisitors& visitors,
                         const std::function<void(const HitRow&)>& hit) {
    loadReadingOptions();
    PeekedSource peeked(source);
    const LayoutChoice choice = chooseLogLayout(peeked);
    LineHitParser parser(*choice.layout);
    LogHitCounts counts;
    counts.layout = choice.layout->name;
    if (!choice.fitted) counts.layoutsTried = choice.tried;
    const auto line = [&](std::string_view raw) {
        ++counts.lines;
        const std::string_view text = lineText(raw);
        if (text.empty()) return;
        HitRow row;
        switch (parser.parse(text, readStart, readEnd, row)) {
        case LineResult::OutsideRange:
            ++counts.outsideRange;
            return;
        case LineResult::NotUnderstood:
            ++counts.notUnderstood;
            return;
        case LineResult::Directive:  // about the log, not a hit
            return;
        case LineResult::Accepted:
            break;
        }
        // Set after parsing, because parse() replaces the whole row. fill() also needs the agent
        // and address found there.
        row.sourceFile = sourceName;
        row.sourceLine = counts.lines;
        visitors.fill(row);
        ++counts.hits;
        hit(row);
    };
    const auto block = std::make_unique_for_overwrite<char[]>(ReadBlockSize);
    std::string pending;
    for (;;) {
        const std::size_t n = peeked.read(block.get(), ReadBlockSize);
        if (n == 0) break;
        const std::string_view bytes(block.get(), n);
        std::size_t pos = 0;
        // If one block ends in "cd" and the next starts with "ef\n", "cd" waits in `pending` and
        // the line is handled as "cdef". A line lying within one block is passed as a view,
        // without a copy.
        while (const void* feed = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos)) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data());
            if (pending.empty()) {
                line(bytes.substr(pos, end - pos));
            } else {
                pending.append(bytes.substr(pos, end - pos));
                line(pending);
                pending.clear();
            }
            pos = end + 1;
        }
        // Keeps the unfinished tail, since the next read overwrites the block.
        pending.append(bytes.substr(pos));
    }
    if (!pending.empty()) line(pending);  // the last line need not end with a line feed
    return counts;
}

}  // namespace trawlex::warehouse
