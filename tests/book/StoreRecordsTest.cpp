// The record block of a saved database, encoded in pieces on several cores:
// the bytes must be those of one loop over the records.
#include "book/StoreRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "core/IdStringMap.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

class StoreRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    // Enough records for many pieces (and a last, short one), with texts of
    // every length form and ids that repeat and are missing.
    std::vector<RecordPtr> manyRecords(std::size_t count) {
        std::vector<RecordPtr> records;
        for (std::size_t i = 0; i < count; ++i) {
            auto r = std::make_shared<Record>();
            r->fileId = fileNames.intern("/f" + std::to_string(i % 1000) + ".html");
            r->dateTime.date.set(1 + static_cast<int>(i % 28), 3, 2024);
            r->dateTime.time.set(static_cast<int>(i % 24), 7, 9);
            r->referrer = i % 5000 == 0 ? "http://x.example/" + std::string(300 + i % 7, 'r') : "-";
            r->ipAddress = "10.0." + std::to_string(i % 250) + "." + std::to_string(i % 7);
            r->requestType = i % 3 ? "GET" : "POST";
            r->code = i % 11 ? 200 : 404;
            r->bytes = static_cast<int32_t>(i * 37);
            r->isImage = i % 4 == 0;
            r->userAgentId = i % 9 ? userAgents.intern("agent " + std::to_string(i % 13)) : IdStringMap::NoId;
            records.push_back(r);
        }
        return records;
    }

    static std::string oneLoop(const std::vector<RecordPtr>& records, bool wideIds) {
        ArchiveWriter out;
        out.wideIds = wideIds;
        for (const RecordPtr& r : records) r->store(out);
        return out.bytes();
    }
};

TEST_F(StoreRecordsTest, WritesTheBytesOfOneLoopInEitherIdWidthToMemoryAndToAFile) {
    const std::vector<RecordPtr> records = manyRecords(150'001);
    const testing::ScratchFolder folder;
    for (bool wide : {false, true}) {
        const std::string expected = std::string("\x07\0\0\0", 4) + oneLoop(records, wide);
        ArchiveWriter inMemory;
        inMemory.wideIds = wide;
        inMemory.writeU32(7);  // what comes before stays in front
        storeRecords(inMemory, records);
        EXPECT_EQ(inMemory.bytes(), expected) << (wide ? "wide" : "narrow");

        const std::string path = folder.file(wide ? "wide.bin" : "narrow.bin");
        AtomicFileWriter file(path);
        ArchiveWriter toFile(file);
        toFile.wideIds = wide;
        toFile.writeU32(7);
        storeRecords(toFile, records);
        toFile.flush();
        file.commit();
        EXPECT_EQ(readWholeFile(path), expected) << (wide ? "wide" : "narrow");
    }
}

TEST_F(StoreRecordsTest, AnIdTooWideForTheLayoutReachesTheCaller) {
    std::vector<RecordPtr> records = manyRecords(150'000);
    records[120'000]->searchStringId = 70'000;
    ArchiveWriter out;
    EXPECT_THROW(storeRecords(out, records), ArchiveError);
}

}  // namespace
}  // namespace trawlex
