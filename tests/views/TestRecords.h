// Small helpers that build hits for the row and filter tests, and reset the
// process-wide state those tests change.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "support/OldFileWriter.h"
#include "views/ViewRecord.h"

namespace trawlex::testing {

// at(day, month, year, hours, minutes, seconds), shared with the database-file tests.
using testfiles::at;

// A hit with every shown field set; the ids are interned in the process tables.
struct HitFields {
    std::string_view file = "/index.html";
    std::string_view ip = "10.0.0.1";
    std::string_view referrer = "http://www.example.com/start";
    std::string_view requestType = "GET";
    std::string_view userAgent = "Mozilla/4.0";
    std::string_view domain = "www.example.com";
    std::string_view partialDomain = "example.com";
    std::string_view fullDomain = "Example Inc";
    std::string_view search = {};  // empty: no search string
    int code = 200;
    int bytes = 0;
    DateTime when = at(5, 1, 2004, 13, 55, 36);
};

inline Record makeHit(const HitFields& f) {
    Record r;
    r.fileId = fileNames.intern(f.file);
    r.ipAddress = f.ip;
    r.referrer = f.referrer;
    r.requestType = f.requestType;
    r.userAgentId = userAgents.intern(f.userAgent);
    r.domainId = domainNames.intern(f.domain);
    r.partialDomainId = domainNames.intern(f.partialDomain);
    r.fullDomainId = domainNames.intern(f.fullDomain);
    r.searchStringId = f.search.empty() ? Record::NoId : searchStrings.intern(f.search);
    r.code = f.code;
    r.bytes = f.bytes;
    r.dateTime = f.when;
    return r;
}

// Puts back every process-wide value the row and filter tests touch.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

private:
    static void resetAll() {
        resetProcessState();
        currentBook = nullptr;
    }
};

}  // namespace trawlex::testing
