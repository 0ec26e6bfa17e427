/*
 * Exercises a record from a file name or referrer to its stored bytes. Setting the file interns
 * the name and derives the image and page flags from two global extension lists; setting the
 * referrer fills the domain and search ids from its text. Storing and loading turn the fields into
 * a byte block and back, and the layout that load expects depends on the archive's version. Name
 * tables, extension lists, search definitions and the domain level are global, so the fixture
 * resets process state around each test.
 */
#include "ingest/Record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"

namespace trawlex {
namespace {

class RecordTest : public ::testing::Test {
protected:
    // The short lists are set after the reset, so the flags expected below do not depend on what
    // the reset leaves in them.
    void SetUp() override {
        resetProcessState();
        pageExtensions = {"htm", "html", "asp"};
        imageExtensions = {"gif", "jpg"};
    }
    void TearDown() override { resetProcessState(); }
};

TEST_F(RecordTest, NewRecordHoldsDefaults) {
    const Record r;
    EXPECT_TRUE(r.dateTime.date.isNull());
    EXPECT_EQ(r.dateTime.time, Time());
    EXPECT_EQ(r.referrer.str(), "");
    EXPECT_EQ(r.requestType.str(), "");
    EXPECT_EQ(r.ipAddress.str(), "");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.bytes, 0);
    EXPECT_FALSE(r.isImage);
    EXPECT_FALSE(r.isPage);
    EXPECT_EQ(r.visitEntry, nullptr);
    EXPECT_EQ(r.visitExit, nullptr);
    // NoId marks an unset id, and looking it up still gives a text instead of failing.
    for (StringId id : {r.fileId, r.domainId, r.partialDomainId, r.fullDomainId, r.userAgentId, r.searchStringId}) {
        EXPECT_EQ(id, IdStringMap::NoId);
        EXPECT_EQ(fileNames.lookup(id), "Unknown ID");
    }
}

// The extension runs from the last dot to the end of the whole text and is compared without regard
// to case. An entry need not equal it: "asp" accepts "aspx", and "gif" accepts "GIF?v=1". In
// "/page.html?img=x.jpg" the last dot is the one before jpg, so the file is an image although its
// path names a page. "/" and "/docs/" have no dot and still count as pages.
TEST_F(RecordTest, FileIsClassifiedByTheTextAfterItsLastDot) {
    struct Case {
        std::string file;
        bool image, page;
    };
    const std::vector<Case> cases = {
        {"/", false, true},
        {"/docs/", false, true},
        {"/a.HTML", false, true},
        {"/b.gif", true, false},
        {"/c.css", false, false},
        {"/d.aspx", false, true},
        {"/show?id=2.5", false, false},      // the query string counts: extension "5"
        {"/page.html?img=x.jpg", true, false},
        {"/x.GIF?v=1", true, false},
        {"/v1.2/index", false, false},       // extension "2/index"
        {"/trailing.", false, false},        // an empty extension matches no entry here
    };
    for (const Case& c : cases) {
        Record r;
        r.setFile(c.file);
        EXPECT_EQ(r.fileName(), c.file);
        EXPECT_EQ(r.isImage, c.image) << c.file;
        EXPECT_EQ(r.isPage, c.page) << c.file;
    }
}

TEST_F(RecordTest, EmptyPageEntryMakesEveryNonImageWithADotAPage) {
    // An empty entry matches whatever follows the dot, even the nothing after "/trailing.". An
    // image match still overrides it, as "/b.gif" shows.
    pageExtensions = {"htm", "", "asp"};
    for (const char* file : {"/c.css", "/trailing.", "/x.zip"}) {
        Record r;
        r.setFile(file);
        EXPECT_TRUE(r.isPage) << file;
        EXPECT_FALSE(r.isImage) << file;
    }
    Record image;
    image.setFile("/b.gif");
    EXPECT_TRUE(image.isImage);
    EXPECT_FALSE(image.isPage);
}

TEST_F(RecordTest, SameFileTextSharesOneId) {
    Record a, b, c;
    a.setFile("/index.html");
    b.setFile("/index.html");
    c.setFile("/Index.html");
    EXPECT_EQ(a.fileId, b.fileId);
    EXPECT_NE(a.fileId, c.fileId);
    EXPECT_EQ(fileNames.find("/index.html"), a.fileId);
}

TEST_F(RecordTest, ReclassifyingFollowsChangedLists) {
    Record r;
    // The flags are settled by the lists in force at this call. "png" is in neither yet, so both
    // start false, and a later change to a list reaches the record when classifyFile runs again.
    r.setFile("/logo.png");
    pageExtensions = {"png"};
    r.classifyFile();
    EXPECT_TRUE(r.isPage);
    EXPECT_FALSE(r.isImage);

    // Now "png" stands in both lists, and the image list decides.
    imageExtensions = {"png"};
    r.classifyFile();
    EXPECT_TRUE(r.isImage);
    EXPECT_FALSE(r.isPage);  // an image is never a page
}

TEST_F(RecordTest, ClassifyPageLeavesTheImageFlag) {
    Record r;
    r.setFile("/b.gif");
    ASSERT_TRUE(r.isImage);
    // "g" matches the extension "gif". Since classifyPage does not consult the image flag, the
    // record ends up with both flags set, a state classifyFile does not produce.
    pageExtensions = {"g"};
    r.classifyPage();
    EXPECT_TRUE(r.isImage);
    EXPECT_TRUE(r.isPage);

    // The image flag is cleared by hand to show that classifyPage does not work it out again from
    // ".gif", while it does clear the page flag when no entry matches.
    r.isImage = false;
    pageExtensions = {"htm"};
    r.classifyPage();
    EXPECT_FALSE(r.isImage);
    EXPECT_FALSE(r.isPage);
}

TEST_F(RecordTest, SetReferrerDerivesDomainsAndSearchString) {
    setSearchEngines({{"search.example.com", "q="}});
    domainLevel = 0;
    Record r;
    r.setReferrer("http://www.search.example.com/find?q=log+tools&x=1");
    EXPECT_EQ(r.referrer.str(), "http://www.search.example.com/find?q=log+tools&x=1");
    EXPECT_EQ(domainNames.lookup(r.domainId), "www.search.example.com");
    EXPECT_EQ(domainNames.lookup(r.partialDomainId), "search.example.com");
    EXPECT_EQ(domainNames.lookup(r.fullDomainId), "search.example");
    EXPECT_EQ(searchStrings.lookup(r.searchStringId), "log tools");

    EXPECT_EQ(r.domainIdAt(0), r.domainId);
    EXPECT_EQ(r.domainIdAt(1), r.partialDomainId);
    EXPECT_EQ(r.domainIdAt(2), r.fullDomainId);

    // Reusing the record matters here: the search id of the first referrer must be cleared, not
    // left over.
    r.setReferrer("-");
    EXPECT_EQ(domainNames.lookup(r.domainId), NoReferrerDomain);
    EXPECT_EQ(r.searchStringId, Record::NoId);
}

// The ids from 7 to 13 are plain numbers with no text interned for them, which is enough because
// storing writes the numbers. The image flag is set after setFile, which would otherwise overwrite
// it, and the negative code shows that the sign survives.
Record sampleRecord() {
    Record r;
    r.setFile("/docs/index.html");
    r.dateTime.date.set(5, 1, 2004);
    r.dateTime.time.set(13, 55, 36);
    r.referrer = "http://www.example.com/a";
    r.code = -404;
    r.bytes = 5120;
    r.domainId = 7;
    r.isImage = true;
    r.ipAddress = "10.1.2.3";
    r.requestType = "GET";
    r.userAgentId = 9;
    r.searchStringId = 11;
    r.partialDomainId = 12;
    r.fullDomainId = 13;
    return r;
}

// Leaves out the search, partial and full domain ids, because blocks of some versions lack them;
// callers check those three themselves.
void expectStoredFieldsEqual(const Record& got, const Record& want) {
    EXPECT_EQ(got.fileId, want.fileId);
    EXPECT_EQ(got.dateTime, want.dateTime);
    EXPECT_EQ(got.referrer.str(), want.referrer.str());
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.bytes, want.bytes);
    EXPECT_EQ(got.domainId, want.domainId);
    EXPECT_EQ(got.isImage, want.isImage);
    EXPECT_EQ(got.ipAddress.str(), want.ipAddress.str());
    EXPECT_EQ(got.requestType.str(), want.requestType.str());
    EXPECT_EQ(got.userAgentId, want.userAgentId);
}

TEST_F(RecordTest, StoredBlockHasTheFieldsInOrder) {
    const Record r = sampleRecord();
    ArchiveWriter out;
    r.store(out);

    // Spells the layout out by hand, so a change of order or width in store fails here even if
    // load changes along with it. The flag takes four bytes, and the three late ids close the
    // block.
    ArchiveWriter want;
    want.writeU16(r.fileId);
    want.writeU16(r.dateTime.date.value);
    want.writeU32(r.dateTime.time.value);
    want.writeText("http://www.example.com/a");
    want.writeI32(-404);
    want.writeI32(5120);
    want.writeU16(7);
    want.writeU32(1);
    want.writeText("10.1.2.3");
    want.writeText("GET");
    want.writeU16(9);
    want.writeU16(11);
    want.writeU16(12);
    want.writeU16(13);
    EXPECT_EQ(out.bytes(), want.bytes());
}

TEST_F(RecordTest, StoreThenLoadGivesTheSameRecord) {
    Record r = sampleRecord();
    r.isPage = true;
    // A link that is not null is needed to show that load leaves it out.
    r.visitEntry = &r;
    ArchiveWriter out;
    r.store(out);

    ArchiveReader in(out.bytes());
    Record back;
    back.load(in);
    EXPECT_TRUE(in.atEnd());
    expectStoredFieldsEqual(back, r);
    EXPECT_EQ(back.searchStringId, 11);
    EXPECT_EQ(back.partialDomainId, 12);
    EXPECT_EQ(back.fullDomainId, 13);
    // Neither the page flag nor the visit links are stored.
    EXPECT_FALSE(back.isPage);
    EXPECT_EQ(back.visitEntry, nullptr);
}

// Versions 1.011 to 1.021 carry an extra 32-bit value after the user agent id, and the three ids
// are present from 1.021 on. Version 1.021 has both, with the extra value first; if load did not
// skip it, half of it would land in searchStringId. Reaching the end of the block shows that load
// took neither too little nor too much.
TEST_F(RecordTest, LoadFollowsTheFileVersion) {
    struct Case {
        double version;
        bool skippedValue, searchAndDomains;
    };
    const std::vector<Case> cases = {
        {1.0, false, false},  {1.01, false, false}, {1.011, true, false}, {1.02, true, false},
        {1.021, true, true},  {1.022, false, true}, {1.04, false, true},  {1.05, false, true},
    };
    const Record r = sampleRecord();
    for (const Case& c : cases) {
        ArchiveWriter out;
        out.writeU16(r.fileId);
        out.writeDateTime(r.dateTime);
        out.writeText(r.referrer.view());
        out.writeI32(r.code);
        out.writeI32(r.bytes);
        out.writeU16(r.domainId);
        out.writeBool32(r.isImage);
        out.writeText(r.ipAddress.view());
        out.writeText(r.requestType.view());
        out.writeU16(r.userAgentId);
        if (c.skippedValue) {
            out.writeU32(0xDEADBEEF);
        }
        if (c.searchAndDomains) {
            out.writeU16(21);
            out.writeU16(22);
            out.writeU16(23);
        }
        ArchiveReader in(out.bytes());
        in.fileVersion = c.version;
        Record back;
        back.load(in);
        EXPECT_TRUE(in.atEnd()) << c.version;
        expectStoredFieldsEqual(back, r);
        EXPECT_EQ(back.searchStringId, c.searchAndDomains ? 21 : Record::NoId) << c.version;
        EXPECT_EQ(back.partialDomainId, c.searchAndDomains ? 22 : Record::NoId) << c.version;
        EXPECT_EQ(back.fullDomainId, c.searchAndDomains ? 23 : Record::NoId) << c.version;
    }
}

TEST_F(RecordTest, TruncatedBlockIsRefused) {
    ArchiveWriter out;
    sampleRecord().store(out);
    const std::string& bytes = out.bytes();
    // The cuts fall before the first byte, inside the 16-bit file id, after 2 + 2 + 4 bytes of id,
    // date and time where the referrer text is due, and one byte short of the last id. The
    // literals are spelled as size_t because the braced list must have a single type.
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{8}, bytes.size() - 1}) {
        ArchiveReader in(std::string_view(bytes).substr(0, keep));
        Record back;
        EXPECT_THROW(back.load(in), ArchiveError) << keep;
    }
}

}  // namespace
}  // namespace trawlex
