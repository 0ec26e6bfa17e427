#include "warehouse/LineHit.h"

#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "ingest/TimeZones.h"

namespace trawlex::warehouse {

namespace {

// As a record classifies its file: an image is never also a page; a name
// without a '.' is always a page.
void classify(std::string_view name, bool& isImage, bool& isPage) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        isImage = false;
        isPage = true;
        return;
    }
    const std::string_view extension = name.substr(dot + 1);
    isImage = matchesExtension(extension, imageExtensions);
    isPage = !isImage && matchesExtension(extension, pageExtensions);
}

// The zone offset and the protocol. scanLine finds neither (it reads the
// zone only to convert the time), so for its layouts they come from the
// line's text; a converted time carries the offset of the zone shown.
void fillLineExtras(std::string_view line, bool accessLog, const LineFields& fields, HitRow& row) {
    if (accessLog) fillFromLine(line, row);
    if (!accessLog || shownZoneMode() != ZoneMode::AsWritten) {
        row.hasOffset = fields.hasZone;
        row.offsetMinutes = fields.hasZone ? fields.zoneMinutes : 0;
    }
    if (!accessLog && fields.protocol.rfind("HTTP/", 0) == 0) row.protocol = fields.protocol;
}

}  // namespace

LineHitParser::LineHitParser(const LineLayout& layout) : layout(layout), level(domainLevel) {}

const std::vector<uint32_t>& LineHitParser::enginesFor(const std::string& shown) {
    const auto found = engines.find(shown);
    if (found != engines.end()) return found->second;
    std::vector<uint32_t> matching;
    for (std::size_t i = 0; i < searchEngines.size(); ++i) {
        if (shown.find(searchEngines[i].host) != std::string::npos) matching.push_back(static_cast<uint32_t>(i));
    }
    return engines.emplace(shown, std::move(matching)).first->second;
}

LineResult LineHitParser::parse(std::string_view line, const DateTime& readStart, const DateTime& readEnd,
                                HitRow& row) {
    LineFields fields;
    const LineResult result = layout.isAccessLog() ? scanLine(line, fields, readStart, readEnd)
                                                   : layout.scan(line, fields, readStart, readEnd);
    if (result != LineResult::Accepted) return result;
    if (fields.virtualHost.empty()) fields.virtualHost = layout.fileHost;
    row = HitRow();
    row.time = fields.dateTime;
    row.client = fields.address;
    row.method = fields.method;
    row.file = fields.file;
    row.code = fields.code;
    row.bytes = fields.bytes;
    row.referrer = fields.referrer;
    row.userAgent = fields.hasAgent ? fields.agent : std::string_view();
    row.virtualHost = fields.virtualHost;
    row.servedMicros = servedMicrosKept(fields.servedMicros);
    classify(fields.file, row.isImage, row.isPage);
    domain = referrerDomainText(fields.referrer);
    resolveDomainText(domain, partial, full);
    row.referrerDomain = domain;
    row.referrerDomainPartial = partial;
    row.referrerDomainFull = full;
    // The search string as a record finds it: every engine whose host is in
    // the domain shown, the last one whose key gives a value deciding.
    const std::string& shown = level == 1 ? partial : level == 2 ? full : domain;
    row.hasSearchString = false;
    for (const uint32_t index : enginesFor(shown)) {
        const std::string& key = searchEngines[index].queryKey;
        const std::size_t at = fields.referrer.find(key);
        if (at == std::string_view::npos) continue;
        const std::size_t start = at + key.size();
        const std::size_t end = fields.referrer.find('&', start);
        std::string decoded =
            decodeSearchValue(fields.referrer.substr(start, end == std::string_view::npos ? end : end - start));
        if (!decoded.empty()) {
            search = std::move(decoded);
            row.hasSearchString = true;
        }
    }
    if (row.hasSearchString) row.searchString = search;
    fillLineExtras(line, layout.isAccessLog(), fields, row);
    return result;
}

}  // namespace trawlex::warehouse
