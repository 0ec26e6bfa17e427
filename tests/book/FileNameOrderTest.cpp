// Ranked file names order records exactly as comparing the names does,
// whether the names are ranked or too many to rank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/FileNameOrder.h"
#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using testing::BookTest;
using testing::Hit;
using testing::makeHit;

using FileNameOrderTest = BookTest;

// Names that sort apart only by case, by a prefix, by a byte above 127, and
// a real file named like the missing id's text.
std::vector<RecordPtr> awkwardNames() {
    std::vector<RecordPtr> records;
    for (const char* file : {"/b", "/a", "/A", "/a/b", "/a", "Unknown ID", "/\xc3\xa9", "/z", "/b"}) {
        Hit hit;
        hit.file = file;
        records.push_back(makeHit(hit));
    }
    records.push_back(makeHit(Hit{}));
    records.back()->fileId = IdStringMap::NoId;
    records.push_back(makeHit(Hit{}));
    records.back()->fileId = fileNames.highestId() + 7;  // an id the table does not hold
    Hit later;
    later.when = "2024-03-01 10:00:01";
    later.file = "/a";
    records.push_back(makeHit(later));
    return records;
}

TEST_F(FileNameOrderTest, AgreesWithComparingTheNames) {
    const std::vector<RecordPtr> few = awkwardNames();
    // Each name repeated often enough to be ranked, and the names alone (too
    // many files for so few hits, compared by name).
    std::vector<RecordPtr> many;
    for (int i = 0; i < 20; ++i) many.insert(many.end(), few.begin(), few.end());
    struct Case {
        const char* name;
        const std::vector<RecordPtr>& records;
    };
    for (const Case& c : {Case{"ranked", many}, Case{"by name", few}}) {
        const FileNameOrder order(c.records, 0);
        for (const RecordPtr& a : few) {
            for (const RecordPtr& b : few) {
                EXPECT_EQ(order.less(*a, *b), recordLess(*a, *b))
                    << c.name << ": " << a->fileName() << " (" << a->fileId << ") vs " << b->fileName() << " ("
                    << b->fileId << ")";
            }
        }
    }
}

}  // namespace
}  // namespace trawlex
