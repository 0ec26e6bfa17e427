#include "ingest/Referrer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"

namespace trawlex {

int domainLevel = 0;

void setDomainResolution(int level) {
    if (level < 0 || level > 2) return;
    options().domainResolution = level;
    domainLevel = level;
}
const char* const NoReferrerDomain = "- (no referrer)";

namespace {

// Where a referrer's host begins: after the first "http://" or "https://".
// Secure pages are most of the web now, and a search engine's https result
// page names its search as an http one would.
std::size_t hostStart(std::string_view referrer) {
    for (std::size_t at = referrer.find("http"); at != std::string_view::npos; at = referrer.find("http", at + 1)) {
        const std::string_view rest = referrer.substr(at + 4);
        if (rest.starts_with("://")) return at + 7;
        if (rest.starts_with("s://")) return at + 8;
    }
    return std::string_view::npos;
}

// Kept sorted: membership is a binary search.
constexpr std::array<std::string_view, 15> SecondLevelMarkers = {
    ".aero", ".biz", ".co", ".com", ".coop", ".edu", ".gov", ".info",
    ".int", ".mil", ".museum", ".name", ".net", ".org", ".pro",
};

bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isSecondLevelMarker(std::string_view text) {
    return std::binary_search(SecondLevelMarkers.begin(), SecondLevelMarkers.end(), text);
}

// A bracketed IPv6 address ends in "]", which belongs to the host.
bool endsBracketedAddress(std::string_view host) { return host.front() == '[' && host.back() == ']'; }

// A view into the referrer (or the no-referrer text), so that deriving the
// domain of a log line copies nothing before the table lookup.
std::string_view hostOf(std::string_view referrer) {
    const std::size_t start = hostStart(referrer);
    if (start == std::string_view::npos) return NoReferrerDomain;
    const std::size_t slash = referrer.find('/', start);
    std::string_view host = referrer.substr(start, slash == std::string_view::npos ? slash : slash - start);
    while (host.size() > 1 && !isLetterOrDigit(host.back()) && !endsBracketedAddress(host)) host.remove_suffix(1);
    return host;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Four numbers of one to three digits, none above 255, between three dots.
bool isIpv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return false;
        const std::string_view number = text.substr(0, dot);
        if (number.size() > 3 || !allDigits(number) || std::stoi(std::string(number)) > 255) return false;
        text.remove_prefix(std::min(dot + 1, text.size()));
        if (part < 3 && text.empty()) return false;
    }
    return text.empty();
}

// "[" hexadecimal digits, colons and dots (an IPv4 tail) "]".
bool isBracketedIpv6(std::string_view text) {
    if (text.size() < 4 || text.front() != '[' || text.back() != ']') return false;
    const std::string_view inside = text.substr(1, text.size() - 2);
    return inside.find(':') != std::string_view::npos && std::all_of(inside.begin(), inside.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                      c == '.';
           });
}

// A host that is an address, not a name (after any user part, with or
// without a port): its dots separate no domain levels, so it is its own
// domain at every resolution.
bool isAddressHost(std::string_view host) {
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view port = host.substr(close + 1);
        return isBracketedIpv6(host.substr(0, close + 1)) && (port.empty() || (port[0] == ':' && allDigits(port.substr(1))));
    }
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        if (!allDigits(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    return isIpv4(host);
}

// Both results are views into `domain`: the partial form is a suffix of it and
// the full form a part of that suffix.
void resolve(std::string_view domain, std::string_view& partial, std::string_view& full) {
    if (isAddressHost(domain)) {
        partial = domain;
        full = domain;
        return;
    }
    std::string_view s = domain;
    std::string_view q = domain;
    if (const std::size_t dot = s.rfind('.'); dot != std::string_view::npos) q = s.substr(0, dot);
    if (const std::size_t dot = q.rfind('.'); dot != std::string_view::npos && isSecondLevelMarker(q.substr(dot))) {
        q = q.substr(0, dot);
    }
    if (const std::size_t first = q.find('.'); first != std::string_view::npos) {
        if (s.size() > first + 1) s = s.substr(first + 1);
        if (q.size() > first + 1) q = q.substr(first + 1);
    }
    partial = s;
    full = q;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void decodeInto(std::string_view value, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            out += c == '+' ? ' ' : c;
        }
    }
}

// Which definitions can match a referrer depends only on its domain text at
// the level in force, and a log has few distinct domains. So the host test
// (one substring search per definition) is made once per domain, and each
// line searches only for the query keys of the few definitions left.
//
// The cache is indexed by domain id. Each entry keeps the domain text it was
// made for, because the domain table may be emptied and refilled with other
// texts under the same ids. The whole cache holds for one list of definitions.
// The level in force only chooses which of a record's ids is looked up: what an
// entry holds depends on its text alone.
class MatchCache {
public:
    const std::vector<uint32_t>& candidates(StringId id, const std::string& domain) {
        dropWhenStale();
        // The missing id has no slot: it would size the cache to the whole id range.
        Entry& entry = id == IdStringMap::NoId ? noIdEntry : slot(id);
        if (!entry.filled || entry.domain != domain) fill(entry, domain);
        return entry.engines;
    }

private:
    struct Entry {
        bool filled = false;
        std::string domain;
        std::vector<uint32_t> engines;  // indexes into searchEngines, in file order
    };

    Entry& slot(StringId id) {
        if (id >= entries.size()) entries.resize(std::size_t(id) + 1);
        return entries[id];
    }

    void dropWhenStale() {
        const unsigned generation = searchEngineGeneration();
        // The list's storage and size are checked too, as a guard against a
        // list replaced without setSearchEngines.
        if (generation == madeForGeneration && searchEngines.data() == madeForList &&
            searchEngines.size() == madeForSize) {
            return;
        }
        entries.clear();
        noIdEntry = Entry{};
        madeForGeneration = generation;
        madeForList = searchEngines.data();
        madeForSize = searchEngines.size();
    }

    static void fill(Entry& entry, const std::string& domain) {
        entry.filled = true;
        entry.domain = domain;
        entry.engines.clear();
        for (std::size_t i = 0; i < searchEngines.size(); ++i) {
            if (domain.find(searchEngines[i].host) != std::string::npos) entry.engines.push_back(static_cast<uint32_t>(i));
        }
    }

    std::vector<Entry> entries;
    Entry noIdEntry;
    unsigned madeForGeneration = ~0u;
    const SearchEngine* madeForList = nullptr;
    std::size_t madeForSize = 0;
};

MatchCache& matchCache() {
    static MatchCache cache;
    return cache;
}

// Resolving costs two table lookups by text per line, while a log repeats its
// few referrer domains line after line; so the two ids are kept per domain id.
// The table may have been emptied and refilled since an entry was made, so an
// entry is trusted only while all three of its ids still stand for the texts
// it was made from. A refused intern (a full table) is never kept: each line
// then asks the table again, as it would without the cache.
class ResolutionCache {
public:
    void resolve(Record& record) {
        const StringId id = record.domainId;
        const std::string& domain = domainNames.lookup(id);
        if (id < entries.size() && entries[id].holdsFor(domain)) {
            record.partialDomainId = entries[id].partialId;
            record.fullDomainId = entries[id].fullId;
            return;
        }
        // The table's texts stay where they are while others are added, so
        // the views into this one survive the two interns.
        std::string_view partial;
        std::string_view full;
        trawlex::resolve(domain, partial, full);
        record.partialDomainId = domainNames.intern(partial);
        record.fullDomainId = domainNames.intern(full);
        if (id == IdStringMap::NoId || record.partialDomainId == IdStringMap::NoId ||
            record.fullDomainId == IdStringMap::NoId) {
            return;
        }
        if (id >= entries.size()) entries.resize(std::size_t(id) + 1);
        Entry& entry = entries[id];
        entry.domain = domain;
        entry.partialId = record.partialDomainId;
        entry.fullId = record.fullDomainId;
        entry.partialStart = static_cast<uint32_t>(partial.data() - domain.data());
        entry.fullStart = static_cast<uint32_t>(full.data() - domain.data());
        entry.fullLength = static_cast<uint32_t>(full.size());
    }

private:
    struct Entry {
        std::string domain;
        StringId partialId = IdStringMap::NoId;
        StringId fullId = IdStringMap::NoId;
        uint32_t partialStart = 0;  // the two forms as parts of the domain text
        uint32_t fullStart = 0;
        uint32_t fullLength = 0;

        bool holdsFor(const std::string& text) const {
            if (text != domain) return false;
            const std::string_view view = domain;
            return domainNames.lookup(partialId) == view.substr(partialStart) &&
                   domainNames.lookup(fullId) == view.substr(fullStart, fullLength);
        }
    };

    std::vector<Entry> entries;
};

ResolutionCache& resolutionCache() {
    static ResolutionCache cache;
    return cache;
}

StringId domainIdInForce(const Record& record) {
    switch (domainLevel) {
    case 1:
        return record.partialDomainId;
    case 2:
        return record.fullDomainId;
    default:
        return record.domainId;
    }
}

}  // namespace

std::string referrerDomainText(std::string_view referrer) { return std::string(hostOf(referrer)); }

void resolveDomainText(std::string_view domain, std::string& partial, std::string& full) {
    std::string_view p;
    std::string_view f;
    resolve(domain, p, f);
    partial = p;
    full = f;
}

std::string decodeSearchValue(std::string_view value) {
    std::string out;
    decodeInto(value, out);
    return out;
}

void deriveReferrerDomain(Record& record) { record.domainId = domainNames.intern(hostOf(record.referrer.view())); }

void resolveDomain(Record& record) { resolutionCache().resolve(record); }

void extractSearchString(Record& record) {
    record.searchStringId = IdStringMap::NoId;
    const StringId id = domainIdInForce(record);
    const std::string_view referrer = record.referrer.view();
    for (const uint32_t index : matchCache().candidates(id, domainNames.lookup(id))) {
        const std::string& key = searchEngines[index].queryKey;
        const std::size_t at = referrer.find(key);
        if (at == std::string_view::npos) continue;
        const std::size_t start = at + key.size();
        const std::size_t end = referrer.find('&', start);
        // One buffer for the whole run: decoding a line allocates nothing once
        // it has grown to the longest search seen.
        static std::string decoded;
        decodeInto(referrer.substr(start, end == std::string_view::npos ? end : end - start), decoded);
        if (!decoded.empty()) record.searchStringId = searchStrings.intern(decoded);
        return;
    }
}

}  // namespace trawlex
