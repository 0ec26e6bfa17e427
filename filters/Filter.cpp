// Which records count: the tests of a filter set in their fixed order, and
// the filter block of the database file in its current and older forms.
#include "filters/Filter.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "views/RecordTexts.h"

namespace trawlex {

namespace {

// Membership in a list sorted by prepare.
template <typename T, typename V>
bool holds(const std::vector<T>& list, const V& value) {
    const auto found = std::lower_bound(list.begin(), list.end(), value, std::less<>());
    return found != list.end() && *found == value;
}

bool holdsText(const std::vector<std::string>& list, std::string_view value) { return holds(list, value); }

uint32_t codeOf(const Record& record) { return static_cast<uint32_t>(record.code); }

// The criteria of a drill-down, on the values exactly as the rows show them,
// so that the records behind a summary row are the ones found.
bool passesDrillDown(const Filter& f, const Record& record) {
    const Record& entry = record.entry();
    if (f.ipAddressFlag && !holdsText(f.ipAddresses, record.ipAddress.view())) return false;
    if (f.referrerFlag && !holdsText(f.referrers, record.referrer.view())) return false;
    if (f.requestTypeFlag && !holdsText(f.requestTypes, record.requestType.view())) return false;
    if (f.userAgentFlag && !holdsText(f.userAgentTexts, userAgentOf(record))) return false;
    if (f.searchStringFlag && !holdsText(f.searchStringTexts, searchStringOf(record))) return false;
    if (f.entryPageFlag && !holdsText(f.entryPages, entry.fileName())) return false;
    if (f.entryReferrerFlag && !holdsText(f.entryReferrers, entry.referrer.view())) return false;
    if (f.entryReferrerDomainFlag && !holdsText(f.entryReferrerDomains, domainOf(entry))) return false;
    if (f.entryRequestTypeFlag && !holdsText(f.entryRequestTypes, entry.requestType.view())) return false;
    if (f.entrySearchStringFlag && !holdsText(f.entrySearchStrings, searchStringOf(entry))) return false;
    if (f.exitPageFlag && !holdsText(f.exitPages, exitPageOf(record))) return false;
    return true;
}

void writeTexts(ArchiveWriter& out, const std::vector<std::string>& texts) {
    out.writeU32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) out.writeText(text);
}

// Each text takes at least its one-byte length prefix.
std::vector<std::string> readTexts(ArchiveReader& in, const char* what) {
    const uint32_t count = in.readCount(what, 1);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) texts.push_back(in.readText(what));
    return texts;
}

std::vector<uint32_t> readCodes(ArchiveReader& in) {
    const uint32_t count = in.readCount("filter codes", 4);
    std::vector<uint32_t> codes;
    codes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) codes.push_back(in.readU32("filter codes"));
    return codes;
}

// Agent classes are kept by name, so that a file says what it means and a
// class number no program has cannot slip in.
void writeClasses(ArchiveWriter& out, const std::vector<AgentClass>& classes) {
    out.writeU32(static_cast<uint32_t>(classes.size()));
    for (AgentClass c : classes) out.writeText(agentClassName(c));
}

std::vector<AgentClass> readClasses(ArchiveReader& in, const std::string& owner, const char* what) {
    std::vector<AgentClass> classes;
    for (const std::string& name : readTexts(in, what)) {
        AgentClass c{};
        if (!agentClassFromName(name, c)) {
            throw ArchiveError(owner + " has the agent class \"" + name.substr(0, 40) +
                               "\", which is none of Person, Crawler, AI Crawler, Tool, Unknown");
        }
        if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
    }
    return classes;
}

// The criteria of version 2.2, after the classic fields: the host flags and
// list, then the visitor flags and lists.
void storeNewCriteria(const Filter& f, ArchiveWriter& out) {
    out.writeBool32(f.includeHosts);
    out.writeBool32(f.excludeHosts);
    writeTexts(out, f.virtualHosts);
    out.writeBool32(f.visitors.excludeCrawlers);
    out.writeBool32(f.visitors.crawlersOnly);
    writeTexts(out, f.visitors.includeCountries);
    writeTexts(out, f.visitors.excludeCountries);
    writeClasses(out, f.visitors.includeClasses);
    writeClasses(out, f.visitors.excludeClasses);
}

// Pairs that contradict each other are what no program writes: a file that
// holds one was changed by hand or damaged.
void loadNewCriteria(Filter& f, ArchiveReader& in) {
    const std::string owner = "filter set \"" + f.name.substr(0, 80) + "\"";
    f.includeHosts = in.readBool32("filter flag Include virtual hosts");
    f.excludeHosts = in.readBool32("filter flag Exclude virtual hosts");
    f.virtualHosts = readTexts(in, "filter virtual hosts");
    if (f.includeHosts && f.excludeHosts) {
        throw ArchiveError(owner + " both includes and excludes its virtual hosts");
    }
    VisitorCriteria& v = f.visitors;
    v.excludeCrawlers = in.readBool32("filter flag Exclude crawlers");
    v.crawlersOnly = in.readBool32("filter flag Crawlers only");
    if (v.excludeCrawlers && v.crawlersOnly) {
        throw ArchiveError(owner + " both excludes crawlers and keeps only crawlers");
    }
    v.includeCountries = readTexts(in, "filter countries to include");
    v.excludeCountries = readTexts(in, "filter countries to exclude");
    v.includeClasses = readClasses(in, owner, "filter agent classes to include");
    v.excludeClasses = readClasses(in, owner, "filter agent classes to exclude");
}

}  // namespace

void Filter::prepare() {
    std::sort(codes.begin(), codes.end());
    for (auto* list : {&files, &domains, &ipAddresses, &referrers, &requestTypes, &userAgentTexts,
                       &searchStringTexts, &entryPages, &entryReferrers, &entryReferrerDomains,
                       &entryRequestTypes, &entrySearchStrings, &exitPages, &virtualHosts}) {
        std::sort(list->begin(), list->end());
    }
}

bool Filter::passes(const Record& record) const {
    if (all) return true;
    if (excludeImages && record.isImage) return false;
    if (filesOnly && record.code != 200) return false;
    if (pagesOnly && !record.isPage) return false;
    if (searchEngineOnly && record.searchStringId == Record::NoId) return false;
    if (excludeDomains && holdsText(domains, domainOf(record))) return false;
    if (excludeCodes && holds(codes, codeOf(record))) return false;
    if (excludeFiles && holdsText(files, record.fileName())) return false;
    if (excludeHosts && holdsText(virtualHosts, record.virtualHost.view())) return false;
    if (includeHosts && !holdsText(virtualHosts, record.virtualHost.view())) return false;

    if (includeFiles && !holdsText(files, record.fileName())) return false;
    if (includeDomains && !holdsText(domains, domainOf(record))) return false;
    if (includeCodes && !holds(codes, codeOf(record))) return false;
    if (dateRange && (record.dateTime < start || end < record.dateTime)) return false;

    if (visitors.any() && !visitors.passes(record)) return false;
    return passesDrillDown(*this, record);
}

void Filter::store(ArchiveWriter& out) const {
    out.writeText(name);
    out.writeBool32(all);
    out.writeBool32(dateRange);
    out.writeBool32(includeFiles);
    out.writeBool32(excludeFiles);
    out.writeBool32(includeDomains);
    out.writeDateTime(start);
    out.writeDateTime(end);
    out.writeBool32(excludeDomains);
    out.writeBool32(excludeImages);
    out.writeBool32(includeCodes);
    out.writeBool32(excludeCodes);
    writeTexts(out, files);
    writeTexts(out, domains);
    out.writeU32(static_cast<uint32_t>(codes.size()));
    for (uint32_t code : codes) out.writeU32(code);
    out.writeBool32(pagesOnly);
    out.writeBool32(filesOnly);
    out.writeBool32(searchEngineOnly);
    if (out.filterCriteria) storeNewCriteria(*this, out);
}

// Fields an older file lacks keep their present values. The block is read
// into a copy so a truncated one leaves this filter as it was.
void Filter::load(ArchiveReader& in) {
    const double version = in.fileVersion;
    Filter read = *this;
    read.name = version > 1.001 ? in.readText("filter name") : std::string("General");
    read.all = in.readBool32("filter flag All");
    read.dateRange = in.readBool32("filter flag Date range");
    read.includeFiles = in.readBool32("filter flag Include Files");
    if (version > 1.002) read.excludeFiles = in.readBool32("filter flag Exclude Files");
    read.includeDomains = in.readBool32("filter flag Include Domains");
    read.start = in.readDateTime("filter start");
    read.end = in.readDateTime("filter end");
    read.excludeDomains = in.readBool32("filter flag Exclude Domains");
    read.excludeImages = in.readBool32("filter flag Exclude Images");
    read.includeCodes = in.readBool32("filter flag Include HTTP codes");
    read.excludeCodes = in.readBool32("filter flag Exclude HTTP codes");
    read.files = readTexts(in, "filter files");
    // Files before 1.003 hold each of these two lists twice; the second wins.
    const bool doubledLists = version < 1.003;
    read.domains = readTexts(in, "filter domains");
    if (doubledLists) read.domains = readTexts(in, "filter domains");
    read.codes = readCodes(in);
    if (doubledLists) read.codes = readCodes(in);
    if (version > 1.011) {
        read.pagesOnly = in.readBool32("filter flag Pages only");
        read.filesOnly = in.readBool32("filter flag Files only");
    }
    if (version > 1.02) read.searchEngineOnly = in.readBool32("filter flag Search engine accesses only");
    if (in.filterCriteria) loadNewCriteria(read, in);
    *this = std::move(read);
}

}  // namespace trawlex
