// A named filter set: which records count. Also the drill-down filter, whose
// extra criteria come from the rows the user drilled into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Archive.h"
#include "core/Date.h"
#include "filters/VisitorCriteria.h"
#include "ingest/Record.h"

namespace trawlex {

class Filter : public Archivable {
public:
    std::string name = "General";
    bool all = true;
    bool dateRange = false;
    bool includeFiles = false;
    bool excludeFiles = false;
    bool includeDomains = false;
    bool excludeDomains = false;
    bool excludeImages = true;
    bool includeCodes = false;
    bool excludeCodes = false;
    bool filesOnly = false;         // status 200 only
    bool pagesOnly = false;
    bool searchEngineOnly = false;
    bool entryPageFlag = false;
    bool entryReferrerFlag = false;
    bool entryReferrerDomainFlag = false;
    bool entryRequestTypeFlag = false;
    bool entrySearchStringFlag = false;
    bool exitPageFlag = false;
    DateTime start;
    DateTime end;
    std::vector<std::string> files;    // shared by includeFiles and excludeFiles
    std::vector<std::string> domains;  // at the domain level in force
    std::vector<uint32_t> codes;
    bool ipAddressFlag = false;
    bool referrerFlag = false;
    bool requestTypeFlag = false;
    bool userAgentFlag = false;
    bool searchStringFlag = false;
    std::vector<std::string> ipAddresses;
    std::vector<std::string> referrers;
    std::vector<std::string> requestTypes;
    std::vector<std::string> userAgentTexts;
    std::vector<std::string> searchStringTexts;
    std::vector<std::string> entryPages;
    std::vector<std::string> entryReferrers;
    std::vector<std::string> entryReferrerDomains;
    std::vector<std::string> entryRequestTypes;
    std::vector<std::string> entrySearchStrings;
    std::vector<std::string> exitPages;
    // Who sent the hit; stored but for its drill-down criteria.
    VisitorCriteria visitors;
    // Virtual hosts of the layouts that log one, a host-less hit as "".
    bool includeHosts = false;
    bool excludeHosts = false;
    std::vector<std::string> virtualHosts;

    // Whether the set holds a criterion that only the filter block of
    // version 2.2 keeps: a host or a visitor criterion.
    bool holdsNewCriteria() const { return includeHosts || excludeHosts || visitors.anyKept(); }

    // Sorts every list (codes numerically, texts byte-wise); run before passes.
    void prepare();
    bool passes(const Record& record) const;
    bool operator()(const RecordPtr& record) const { return passes(*record); }

    // The filter block; drill-down criteria are not stored. The host and
    // visitor criteria follow the classic fields where the archive's
    // filterCriteria is set; a damaged list of them throws ArchiveError.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override;
};

using FilterPtr = std::shared_ptr<Filter>;

}  // namespace trawlex
