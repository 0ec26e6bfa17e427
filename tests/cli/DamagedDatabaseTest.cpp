// End to end: a damaged database is refused by every command that opens it,
// with exit status 2 and a message naming the file, and is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cli/CliRunner.h"
#include "support/OldFileWriter.h"

namespace trawlex::testing {
namespace {

using namespace trawlex::testfiles;

// A small database of the 1.04 layout as the test writer lays it out.
BookFileModel smallBook() {
    BookFileModel m;
    m.viewLists = defaultViewLists();
    // Each list holds a single entry with id 1, and the id lists below name that same 1, so the
    // book agrees with itself until a test changes it.
    m.fileNames = {{1, "/index.htm"}};
    m.userAgents = {{1, "Lynx"}};
    m.domainNames = {{1, "- (no referrer)"}};
    m.records = {{1, at(5, 1, 2004, 10, 0, 0), "-", 200, 10, 1, false, "10.0.0.1", "GET", 1, 0, NoId, 1, 1},
                 {1, at(5, 1, 2004, 10, 5, 0), "-", 200, 20, 1, false, "10.0.0.2", "GET", 1, 0, NoId, 1, 1}};
    m.fileIds = {1};
    m.domainIds = {1};
    m.partialDomainIds = {1};
    m.fullDomainIds = {1};
    return m;
}

// Starts from a fresh book on each call, so damages never add up and each file differs from a good
// one in a single respect.
std::string changed(const std::function<void(BookFileModel&)>& change) {
    BookFileModel m = smallBook();
    change(m);
    return writeBookFile(m);
}

class DamagedDatabase : public ::testing::Test {
protected:
    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

TEST_F(DamagedDatabase, EachDamageIsRefusedWithStatus2AndTheFileUnchanged) {
    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
    // The bytes the program itself writes; two of the cases below are made by adding to them.
    const std::string written = sandbox.read("site.twx");
    FileOffsets at;
    // The writer reports through its second argument where it put each part. Everything from the
    // first table count on is then zeroed, which keeps the file's length.
    std::string zeroedTail = writeBookFile(smallBook(), &at);
    std::fill(zeroedTail.begin() + static_cast<std::ptrdiff_t>(at.tableCounts[0]), zeroedTail.end(), '\0');

    // The first three cases alter finished bytes, the others alter the model before it is written.
    // In "bad date" the parts add up to 31 + 480 + 65024 = 65535, all sixteen bits set.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"zeroed tail", zeroedTail},
        {"written twice", written + written},
        {"junk after", written + "junk"},
        {"bad date", changed([](BookFileModel& m) { m.records[1].dateTime.date = Date(31 | 15 << 5 | 127 << 9); })},
        {"bad time", changed([](BookFileModel& m) { m.records[0].dateTime.time = Time(0xFFFFFFFF); })},
        {"100,000 columns", changed([](BookFileModel& m) {
             m.viewLists[0][0].columns.resize(100000, 2);
         })},
        {"id 0", changed([](BookFileModel& m) { m.fileNames.push_back({0, "/zero.htm"}); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.write("site.twx", c.bytes);
        // One command that writes to the database and two that only read it. The append matters
        // most for the last check: it must refuse before it touches the file.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"read", "--append", fixture("append-second.log"), "--db", db},
              std::vector<std::string>{"show", db}, std::vector<std::string>{"views", db}}) {
            const CliRun run = sandbox.run(args);
            EXPECT_EQ(run.status, 2) << args[0];
            EXPECT_EQ(run.err.rfind("trawlex-cli: " + db + ": damaged database file: ", 0), 0u) << run.err;
            EXPECT_EQ(run.out, "") << args[0];
            // Checked after each command, which also ensures that the next one meets the same
            // damage.
            EXPECT_EQ(sandbox.read("site.twx"), c.bytes) << args[0];
        }
    }
}

// The counterpart of the test above: both sources of its files, the program and the test writer,
// load when unchanged, so the refusals there come from the damage.
TEST_F(DamagedDatabase, TheUndamagedFilesOfTheTableLoad) {
    ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
    EXPECT_EQ(sandbox.run({"show", db}).status, 0);
    sandbox.write("site.twx", writeBookFile(smallBook()));
    const CliRun run = sandbox.run({"show", db, "--type", "record", "--format", "csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The heading and the two records of smallBook().
    EXPECT_EQ(lines(run.out).size(), 3u) << run.out;
}

}  // namespace
}  // namespace trawlex::testing
