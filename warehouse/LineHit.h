// One log line to a hit row on any thread: the fields found by the file's
// layout (ingest/LogLayout.h), and the values a record derives from them (referrer domains,
// search string, page and image marks) worked out from the texts alone,
// without the process-wide tables a record is interned in. Several threads
// may parse at once while the options and search engines stay unchanged.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Date.h"
#include "ingest/LineParser.h"
#include "ingest/LogLayout.h"
#include "warehouse/HitRow.h"

namespace trawlex::warehouse {

class LineHitParser {
public:
    // Reads the extension lists, search engines and domain level in force;
    // lines are read with `layout`, which must outlive the parser.
    explicit LineHitParser(const LineLayout& layout);
    // The result of the scan; for an accepted line `row` holds the hit, its
    // texts views into the line and into this parser (valid until the next call).
    LineResult parse(std::string_view line, const DateTime& readStart, const DateTime& readEnd, HitRow& row);

private:
    const std::vector<uint32_t>& enginesFor(const std::string& domain);

    const LineLayout& layout;
    int level;
    std::string domain;
    std::string partial;
    std::string full;
    std::string search;
    std::unordered_map<std::string, std::vector<uint32_t>> engines;  // by the domain shown
};

}  // namespace trawlex::warehouse
