// Hits from short descriptions, and a test base with clean process-wide state,
// so record-book tests read as data.
//
//   addHits(book, {{.when = "2024-03-01 10:00:00", .file = "/a.htm"},
//                  {.when = "2024-03-01 10:05:00", .file = "/b.gif", .bytes = 300}});
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/Date.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/LineParser.h"
#include "ingest/Record.h"
#include "settings/Options.h"

namespace trawlex::testing {

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight); "" is the null date, as a
// line whose date could not be read gets.
inline DateTime at(std::string_view text) {
    DateTime result;
    if (text.empty()) return result;
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    const std::string copy(text);
    const int fields = std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hours, &minutes, &seconds);
    EXPECT_TRUE(fields == 3 || fields == 6) << "unreadable test date " << copy;
    EXPECT_TRUE(result.date.set(day, month, year)) << "invalid test date " << copy;
    result.time.set(hours, minutes, seconds);
    return result;
}

// One hit by its fields; what a test leaves out takes a plain default. The
// page and image flags follow the extension lists in force, as on reading.
struct Hit {
    std::string when = "2024-03-01 10:00:00";
    std::string file = "/index.htm";
    std::string ip = "10.0.0.1";
    int code = 200;
    int bytes = 100;
    std::string referrer = "-";
    std::string requestType = "GET";
    std::string userAgent = "Mozilla/5.0";
};

inline RecordPtr makeHit(const Hit& hit) {
    auto record = std::make_shared<Record>();
    record->dateTime = at(hit.when);
    record->setFile(hit.file);
    record->ipAddress = hit.ip;
    record->code = hit.code;
    record->bytes = hit.bytes;
    record->setReferrer(hit.referrer);
    record->requestType = hit.requestType;
    record->userAgentId = userAgents.intern(hit.userAgent);
    return record;
}

// A hit as the log parser makes it from one line.
inline RecordPtr parsedHit(std::string_view line) {
    auto record = std::make_shared<Record>();
    parseLine(line, *record, DateTime{}, DateTime{});
    return record;
}

// Appends the hits in the given order without any of the work after a read.
inline std::vector<RecordPtr> appendHits(RecordBook& book, const std::vector<Hit>& hits) {
    std::vector<RecordPtr> made;
    for (const Hit& hit : hits) {
        made.push_back(makeHit(hit));
        book.addRecord(made.back());
    }
    return made;
}

// Appends the hits and does what a log read does afterwards: the value lists
// and the record order, then the visits over the records in that order, then
// the filter.
inline std::vector<RecordPtr> addHits(RecordBook& book, const std::vector<Hit>& hits) {
    std::vector<RecordPtr> made = appendHits(book, hits);
    book.sortValueLists();
    book.sortRecords();
    book.processPendingVisits();
    book.applyFilter();
    return made;
}

// The cell texts of one column over the book's rows, in row order.
inline std::vector<std::string> columnTexts(const RecordBook& book, ColumnId column) {
    std::vector<std::string> texts;
    for (const RowPtr& row : book.rows) texts.push_back(row->columnText(column));
    return texts;
}

inline std::vector<std::string> fileNamesOf(const std::vector<StringId>& ids) {
    std::vector<std::string> names;
    for (StringId id : ids) names.push_back(fileNames.lookup(id));
    return names;
}

inline std::vector<std::string> domainNamesOf(const std::vector<StringId>& ids) {
    std::vector<std::string> names;
    for (StringId id : ids) names.push_back(domainNames.lookup(id));
    return names;
}

// Every test starts from the state a fresh program has, with the default
// page and image extensions in force.
class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        rebuildExtensionLists();
    }
    void TearDown() override { resetProcessState(); }
};

}  // namespace trawlex::testing
