// Writes small database files of every layout version the loader reads into
// the folder given, as seeds for the database fuzz targets: each has views of
// its time, two filter sets where the layout holds more than one, the string
// tables and a few records that make a visit.
#include <cstdio>
#include <fstream>
#include <string>

#include "support/OldFileWriter.h"

using namespace trawlex;
using namespace trawlex::testfiles;

namespace {

// Gives each version views in the shape it stores. The oldest use three parallel lists, so entry i
// of the columns, sort orders and directions describes one view and the lists must stay equally
// long.
void addViews(BookFileModel& m) {
    if (m.version < V1_001) {
        m.oldColumns = {{0, 1}, {2, 9, 10}, {6, 9, 10}, {2, 6, 9, 10}};
        m.oldSortOrders = {{1, 0}, {10, 2}, {10, 6}, {10, 2, 6}};
        m.oldReverse = {true, false, true, false};
        return;
    }
    m.viewLists = defaultViewLists();
    // Versions before this one get only the first two lists.
    if (m.version < V1_011) m.viewLists.resize(2);
}

void addFilters(BookFileModel& m) {
    // These versions get no filter set added.
    if (m.version <= V1_001) return;
    FileFilter narrow;
    narrow.name = "Pages in March";
    narrow.dateRange = true;
    // The range spans all of March 2004 and so covers every record below, while the 404 record has
    // a code that is not in the list.
    narrow.start = at(1, 3, 2004, 0, 0, 0);
    narrow.end = at(31, 3, 2004, 23, 59, 59);
    narrow.includeCodes = true;
    narrow.codes = {200, 304};
    narrow.excludeDomains = true;
    narrow.domains = {"spam.example.net"};
    narrow.pagesOnly = true;
    m.filters.push_back(narrow);
    m.currentFilter = 1;
}

// Records point into the string tables by id, so each id used must have its entry here. NoId marks
// the one record without a user agent.
void addRecords(BookFileModel& m) {
    m.fileNames = {{1, "/index.htm"}, {2, "/logo.gif"}, {3, "/news.htm"}};
    m.userAgents = {{1, "Mozilla/4.0"}};
    m.domainNames = {{1, "- (no referrer)"}, {2, "www.search.example.com"}};
    m.records = {
        {1, at(1, 3, 2004, 10, 0, 0), "http://www.search.example.com/find?q=web+log", 200, 1200, 2, false,
         "10.0.0.1", "GET", 1},
        {2, at(1, 3, 2004, 10, 0, 5), "-", 200, 5000, 1, true, "10.0.0.1", "GET", 1},
        {3, at(1, 3, 2004, 10, 10, 0), "-", 404, 0, 1, false, "10.0.0.1", "POST", NoId},
        {1, at(2, 3, 2004, 9, 0, 0), "-", 304, 0, 1, false, "10.0.0.2", "GET", 1},
    };
    m.fileIds = {1, 2, 3};
    m.domainIds = {1, 2};
    if (m.version > V1_02) {
        m.domainNames.push_back({3, "search.example.com"});
        m.domainNames.push_back({4, "example.com"});
        m.searchStrings = {{1, "web log"}};
        // Domain 2 maps to the shorter names 3 and 4 just added; the others keep entry 1, which
        // stands for no referrer.
        for (auto& r : m.records) {
            r.partialDomainId = r.domainId == 2 ? 3 : 1;
            r.fullDomainId = r.domainId == 2 ? 4 : 1;
        }
        // Only the first record's referrer carries a query, q=web+log.
        m.records[0].searchStringId = 1;
        m.partialDomainIds = {1, 3};
        m.fullDomainIds = {1, 4};
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_databases FOLDER\n");
        return 1;
    }
    const double versions[] = {V1_0, V1_001, V1_002, V1_003, V1_01, V1_011, V1_02, V1_021, V1_04, V2_00};
    for (double version : versions) {
        // A fresh model each time, since the add functions append and one version's entries would
        // carry over.
        BookFileModel m;
        m.version = version;
        addViews(m);
        addFilters(m);
        addRecords(m);
        char name[64];
        // Three decimals keep apart versions that differ only in the third.
        std::snprintf(name, sizeof name, "/version-%.3f.twx", version);
        // The folder must exist, as a stream creates none. The temporary stream closes the file at
        // the end of the statement.
        std::ofstream(std::string(argv[1]) + name, std::ios::binary) << writeBookFile(m);
    }
    return 0;
}
