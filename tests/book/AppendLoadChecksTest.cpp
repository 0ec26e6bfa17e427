// The append's load walks the records before the last day held without
// building them (book/KeptRecords.h): its own checks must refuse what a plain
// load refuses, or damaged records would be kept unchecked and saved again.
// And on a 2.00 file (32-bit ids) the walk keeps the earlier days too.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "book/BookFile.h"
#include "book/KeptRecords.h"
#include "book/ProcessState.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "support/OldFileWriter.h"
#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace trawlex::testfiles;

// Two records on 2 March, kept by the walk, and one on 3 March, loaded.
BookFileModel twoDays(double version) {
    BookFileModel m;
    m.version = version;
    m.viewLists = defaultViewLists();
    m.fileNames = {{1, "/a.htm"}, {2, "/b.gif"}, {4, "/d.htm"}};  // no id 3
    m.userAgents = {{1, "Lynx"}};
    m.domainNames = {{1, "- (no referrer)"}};
    FileRecord a{1, at(2, 3, 2004, 8, 0, 0), "-", 200, 10, 1, false, "10.1.1.1", "GET", 1};
    FileRecord b{2, at(2, 3, 2004, 8, 0, 9), "-", 304, 0, 1, true, "10.1.1.1", "GET", 1};
    FileRecord c{4, at(3, 3, 2004, 9, 0, 0), "-", 200, 5, 1, false, "10.1.1.2", "GET", 1};
    for (FileRecord* r : {&a, &b, &c}) r->partialDomainId = r->fullDomainId = 1;
    m.records = {a, b, c};
    m.fileIds = {1, 2, 4};
    m.domainIds = {1};
    m.partialDomainIds = {1};
    m.fullDomainIds = {1};
    return m;
}

class AppendLoadChecks : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    std::string file(const std::string& bytes) const { return folder.writeFile("site.twx", bytes); }

    testing::ScratchFolder folder;
};

TEST_F(AppendLoadChecks, TheGoodFileKeepsItsFirstDayInTheFile) {
    for (double version : {V1_04, V2_00}) {
        SCOPED_TRACE(version);
        RecordBook book;
        KeptRecords kept;
        loadBookForAppend(book, file(writeBookFile(twoDays(version))), kept);
        EXPECT_EQ(kept.count(), 2u);
        EXPECT_EQ(book.records.size(), 1u);
    }
}

// The first record's image flag, four bytes after its domain id.
std::size_t imageFlagAt(const std::string& bytes, const FileOffsets& at, double version) {
    const std::size_t id = version >= V2_00 ? 4 : 2;
    const std::size_t flag = at.recordStarts[0] + id + 2 + 4 + 2 /* "-" */ + 4 + 4 + id;
    return bytes.compare(flag, 4, std::string(4, '\0')) == 0 ? flag : std::string::npos;
}

TEST_F(AppendLoadChecks, WhatAPlainLoadRefusesTheWalkRefusesToo) {
    const struct {
        const char* what;
        std::function<void(BookFileModel&)> change;
    } cases[] = {
        {"30 February", [](BookFileModel& m) { m.records[0].dateTime.date = Date(30 | 2 << 5 | 4 << 9); }},
        {"day 31 of month 15", [](BookFileModel& m) { m.records[1].dateTime.date = Date(31 | 15 << 5 | 4 << 9); }},
        {"a file id in a gap of its table", [](BookFileModel& m) { m.records[0].fileId = 3; }},
        {"an agent id past its table", [](BookFileModel& m) { m.records[1].userAgentId = 2; }},
        {"12:60:00", [](BookFileModel& m) { m.records[0].dateTime.time = Time(12 << 12 | 60 << 6); }},
    };
    for (double version : {V1_04, V2_00}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(version));
            BookFileModel m = twoDays(version);
            c.change(m);
            const std::string path = file(writeBookFile(m));
            RecordBook plain;
            EXPECT_THROW(loadBook(plain, path), ArchiveError) << "the plain load took it";
            RecordBook book;
            KeptRecords kept;
            EXPECT_THROW(loadBookForAppend(book, path, kept), ArchiveError) << "the append's load took it";
            EXPECT_EQ(kept.count(), 0u);
            EXPECT_TRUE(book.records.empty());
        }
    }
}

// A plain load reads any flag but 0 as an image and writes it back as 1; the
// walk, which would copy the stored bytes unchanged, must leave such a record
// to the plain load, so that both saves are the same.
TEST_F(AppendLoadChecks, AnImageFlagOfTwoIsSavedAsAPlainLoadSavesIt) {
    for (double version : {V1_04, V2_00}) {
        SCOPED_TRACE(version);
        FileOffsets at;
        std::string bytes = writeBookFile(twoDays(version), &at);
        const std::size_t flag = imageFlagAt(bytes, at, version);
        ASSERT_NE(flag, std::string::npos) << "the first record's image flag is not where it was looked for";
        patchU32(bytes, flag, 2);
        const std::string path = file(bytes);
        RecordBook full;
        loadBook(full, path);
        saveBook(full, folder.file("full.twx"));
        RecordBook book;
        KeptRecords kept;
        loadBookForAppend(book, path, kept);
        saveBook(book, folder.file("kept.twx"), kept);
        EXPECT_EQ(readWholeFile(folder.file("kept.twx")), readWholeFile(folder.file("full.twx")));
    }
}

// The 2.00 layout's kept records go back into the saved file byte for byte,
// as a full load and save would write them.
TEST_F(AppendLoadChecks, AnAppendOntoA200FileKeepsItsEarlierDays) {
    const std::string path = file(writeBookFile(twoDays(V2_00)));
    RecordBook full;
    loadBook(full, path);
    saveBook(full, folder.file("full.twx"));

    RecordBook book;
    KeptRecords kept;
    loadBookForAppend(book, path, kept);
    ASSERT_EQ(kept.count(), 2u);
    saveBook(book, folder.file("kept.twx"), kept);
    EXPECT_EQ(readWholeFile(folder.file("kept.twx")), readWholeFile(folder.file("full.twx")));
    RecordBook again;
    loadBook(again, folder.file("kept.twx"));
    EXPECT_EQ(again.records.size(), 3u);
}

}  // namespace
}  // namespace trawlex
