// The filter block of the database file: as written now and as older files hold it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Archive.h"
#include "filters/Filter.h"
#include "support/OldFileWriter.h"

namespace trawlex {
namespace {

using testfiles::at;
using testfiles::writeNumbers;
using testfiles::writeTexts;

// A filter whose every stored field differs from a new filter's.
Filter everyFieldSet() {
    // A new filter has all and excludeImages on and the other flags set here off, so each flag is
    // turned round. A loader that skips a field leaves the new filter's value behind and fails the
    // comparison; a stored field added later needs a differing value here too.
    Filter f;
    f.name = "Search traffic";
    f.all = false;
    f.dateRange = true;
    f.includeFiles = true;
    f.excludeFiles = true;
    f.includeDomains = true;
    f.excludeDomains = true;
    f.excludeImages = false;
    f.includeCodes = true;
    f.excludeCodes = true;
    f.filesOnly = true;
    f.pagesOnly = true;
    f.searchEngineOnly = true;
    f.start = at(1, 2, 2004, 8, 0, 0);
    f.end = at(29, 2, 2004, 23, 59, 59);
    // Neither this list nor the codes are in sorted order, so a store or load that sorted them
    // would show up as a difference. The 300 characters are more than a length kept in a single
    // byte can count.
    f.files = {"/z.html", "/a.html", std::string(300, 'f')};
    f.domains = {"example.com"};
    f.codes = {404, 200};
    return f;
}

// Covers the fields of the classic block only; drill-down, host and visitor criteria have to be
// checked by the caller.
void expectSameStoredFields(const Filter& actual, const Filter& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.all, expected.all);
    EXPECT_EQ(actual.dateRange, expected.dateRange);
    EXPECT_EQ(actual.includeFiles, expected.includeFiles);
    EXPECT_EQ(actual.excludeFiles, expected.excludeFiles);
    EXPECT_EQ(actual.includeDomains, expected.includeDomains);
    EXPECT_EQ(actual.excludeDomains, expected.excludeDomains);
    EXPECT_EQ(actual.excludeImages, expected.excludeImages);
    EXPECT_EQ(actual.includeCodes, expected.includeCodes);
    EXPECT_EQ(actual.excludeCodes, expected.excludeCodes);
    EXPECT_EQ(actual.filesOnly, expected.filesOnly);
    EXPECT_EQ(actual.pagesOnly, expected.pagesOnly);
    EXPECT_EQ(actual.searchEngineOnly, expected.searchEngineOnly);
    EXPECT_EQ(actual.start, expected.start);
    EXPECT_EQ(actual.end, expected.end);
    EXPECT_EQ(actual.files, expected.files);
    EXPECT_EQ(actual.domains, expected.domains);
    EXPECT_EQ(actual.codes, expected.codes);
}

// The expected block is put together by hand with the writer's basic calls, which fixes the layout
// independently of store and load. A round trip alone would still succeed if both changed their
// order together, while files already written could no longer be read.
TEST(FilterArchiveTest, WrittenBlockFollowsTheFieldOrder) {
    const Filter f = everyFieldSet();
    ArchiveWriter expected;
    expected.writeText(f.name);
    for (bool flag : {f.all, f.dateRange, f.includeFiles, f.excludeFiles, f.includeDomains}) expected.writeBool32(flag);
    expected.writeDateTime(f.start);
    expected.writeDateTime(f.end);
    for (bool flag : {f.excludeDomains, f.excludeImages, f.includeCodes, f.excludeCodes}) expected.writeBool32(flag);
    writeTexts(expected, f.files);
    writeTexts(expected, f.domains);
    writeNumbers(expected, f.codes);
    for (bool flag : {f.pagesOnly, f.filesOnly, f.searchEngineOnly}) expected.writeBool32(flag);

    ArchiveWriter out;
    f.store(out);
    EXPECT_EQ(out.bytes(), expected.bytes());
}

TEST(FilterArchiveTest, StoredFilterLoadsBackWithoutItsDrillDownCriteria) {
    Filter stored = everyFieldSet();
    stored.ipAddressFlag = true;
    stored.ipAddresses = {"10.0.0.1"};
    stored.exitPageFlag = true;
    ArchiveWriter out;
    stored.store(out);

    // Loading starts once from a new filter and once from a full one. The second shows that lists
    // are replaced and not appended to: files holds three entries before and after, where
    // appending would give six.
    for (const Filter& original : {Filter(), everyFieldSet()}) {
        Filter loaded = original;
        ArchiveReader in(out.bytes());
        loaded.load(in);
        expectSameStoredFields(loaded, stored);
        EXPECT_FALSE(loaded.ipAddressFlag);
        EXPECT_FALSE(loaded.exitPageFlag);
        EXPECT_TRUE(loaded.ipAddresses.empty());
        EXPECT_TRUE(in.atEnd());
    }
}

// What a block of an older version holds, field by field, as the version
// history of the file describes it.
struct OldLayout {
    double version;
    bool hasName;
    bool hasExcludeFiles;
    bool listsTwice;  // domains and codes each followed by a replacing list
    bool hasPagesAndFilesOnly;
    bool hasSearchEngineOnly;
};

// Fields a version lacks are left out, not written as blanks, so nothing in the bytes marks the
// gap. A loader that reads one field too many or too few takes the later values from the wrong
// place.
std::string oldBlock(const OldLayout& layout) {
    ArchiveWriter out;
    if (layout.hasName) out.writeText("Old set");
    out.writeBool32(false);  // all
    out.writeBool32(true);   // dateRange
    out.writeBool32(true);   // includeFiles
    if (layout.hasExcludeFiles) out.writeBool32(true);
    out.writeBool32(true);  // includeDomains
    out.writeDateTime(at(3, 3, 2003, 1, 2, 3));
    out.writeDateTime(at(4, 4, 2003, 4, 5, 6));
    out.writeBool32(true);   // excludeDomains
    out.writeBool32(false);  // excludeImages
    out.writeBool32(true);   // includeCodes
    out.writeBool32(true);   // excludeCodes
    writeTexts(out, {"/old.html"});
    // The first list of each pair must be read and dropped. For domains it has two entries and its
    // replacement one, so appending would give three entries and keeping the first list two, where
    // the test expects just second.example.
    if (layout.listsTwice) {
        writeTexts(out, {"first.example", "replaced.example"});
        writeTexts(out, {"second.example"});
        writeNumbers(out, {500, 501});
        writeNumbers(out, {301});
    } else {
        writeTexts(out, {"second.example"});
        writeNumbers(out, {301});
    }
    if (layout.hasPagesAndFilesOnly) {
        out.writeBool32(true);  // pagesOnly
        out.writeBool32(true);  // filesOnly
    }
    if (layout.hasSearchEngineOnly) out.writeBool32(true);
    return out.bytes();
}

TEST(FilterArchiveTest, OlderVersionsAreReadWithTheFieldsTheyHold) {
    // The rows lie on both sides of each change: the name appears at 1.002, excludeFiles comes and
    // the doubled lists go at 1.003, pagesOnly and filesOnly come at 1.012, searchEngineOnly at
    // 1.021. For example, 1.011 and 1.012 differ only by those two flags, which pins the version
    // test to that step.
    const OldLayout layouts[] = {
        {1.0, false, false, true, false, false},
        {1.001, false, false, true, false, false},
        {1.002, true, false, true, false, false},
        {1.003, true, true, false, false, false},
        {1.011, true, true, false, false, false},
        {1.012, true, true, false, true, false},
        {1.02, true, true, false, true, false},
        {1.021, true, true, false, true, true},
        {1.04, true, true, false, true, true},
        {1.5, true, true, false, true, true},  // a later version is read as the current layout
    };
    for (const OldLayout& layout : layouts) {
        SCOPED_TRACE(layout.version);
        const std::string bytes = oldBlock(layout);
        ArchiveReader in(bytes);
        in.fileVersion = layout.version;
        Filter f;
        // A name that is neither General nor Old set. Versions 1.0 and 1.001 hold no name, so load
        // has to write General itself; keeping the previous name would fail.
        f.name = "Replaced";
        f.load(in);

        EXPECT_TRUE(in.atEnd()) << in.remaining() << " bytes left unread";
        EXPECT_EQ(f.name, layout.hasName ? "Old set" : "General");
        EXPECT_FALSE(f.all);
        EXPECT_TRUE(f.dateRange);
        EXPECT_EQ(f.excludeFiles, layout.hasExcludeFiles);
        EXPECT_EQ(f.start, at(3, 3, 2003, 1, 2, 3));
        EXPECT_EQ(f.end, at(4, 4, 2003, 4, 5, 6));
        EXPECT_FALSE(f.excludeImages);
        EXPECT_EQ(f.files, std::vector<std::string>{"/old.html"});
        EXPECT_EQ(f.domains, std::vector<std::string>{"second.example"});
        EXPECT_EQ(f.codes, std::vector<uint32_t>{301});
        EXPECT_EQ(f.pagesOnly, layout.hasPagesAndFilesOnly);
        EXPECT_EQ(f.filesOnly, layout.hasPagesAndFilesOnly);
        EXPECT_EQ(f.searchEngineOnly, layout.hasSearchEngineOnly);
    }
}

TEST(FilterArchiveTest, TruncatedBlockThrowsAndLeavesTheFilterAlone) {
    ArchiveWriter out;
    everyFieldSet().store(out);
    const std::string& bytes = out.bytes();
    // Tries each proper prefix, from no bytes to one byte short, so the cut falls inside fields as
    // well as between them. The full length is left out because that block loads.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        Filter f;
        ArchiveReader in(std::string_view(bytes).substr(0, length));
        EXPECT_THROW(f.load(in), ArchiveError);
        // The filter must still equal a new one after the exception, so load may not let any value
        // it has read show until the whole block is in.
        expectSameStoredFields(f, Filter());
    }
}

TEST(FilterArchiveTest, ListCountsLargerThanTheBytesLeftAreRefused) {
    struct {
        const char* list;
        int position;  // 0 files, 1 domains, 2 codes
    } const cases[] = {{"files", 0}, {"domains", 1}, {"codes", 2}};
    for (const auto& c : cases) {
        // EXPECT_THROW asks for ArchiveError itself. A loader that first reserved memory for
        // 268435456 or 4294967295 entries could end in bad_alloc or length_error instead, which
        // fails here, so the count has to be checked against the bytes left before it is used.
        for (uint32_t count : {0x10000000u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(std::string(c.list) + " count " + std::to_string(count));
            ArchiveWriter out;
            out.writeText("Hostile");
            for (int i = 0; i < 5; ++i) out.writeBool32(false);
            out.writeDateTime({});
            out.writeDateTime({});
            for (int i = 0; i < 4; ++i) out.writeBool32(false);
            for (int list = 0; list < c.position; ++list) out.writeU32(0);
            out.writeU32(count);
            for (int i = 0; i < 8; ++i) out.writeU32(0);  // far fewer bytes than the count claims
            Filter f;
            ArchiveReader in(out.bytes());
            EXPECT_THROW(f.load(in), ArchiveError);
        }
    }
}

// The host and visitor criteria a filter set keeps from version 2.2 on.
Filter withNewCriteria() {
    // Built on everyFieldSet so that both have the same classic part, which lets the tests below
    // use that filter's block as the expected front of this one's.
    Filter f = everyFieldSet();
    f.excludeHosts = true;
    f.virtualHosts = {"", "shop.example"};
    f.visitors.crawlersOnly = true;
    f.visitors.includeCountries = {"DE", "Private network"};
    f.visitors.excludeCountries = {"fr"};
    f.visitors.includeClasses = {AgentClass::AiCrawler, AgentClass::Crawler};
    f.visitors.excludeClasses = {AgentClass::Unknown};
    return f;
}

// The criteria switch sits on the writer, not on the filter: with false, store drops the host and
// visitor criteria without an error.
std::string storedWith(const Filter& f, bool criteria) {
    ArchiveWriter out;
    out.filterCriteria = criteria;
    f.store(out);
    return out.bytes();
}

TEST(FilterArchiveTest, NewCriteriaFollowTheClassicFieldsInVersion2_2Only) {
    const Filter f = withNewCriteria();
    EXPECT_TRUE(f.holdsNewCriteria());
    EXPECT_FALSE(everyFieldSet().holdsNewCriteria());
    // Without the 2.2 layout the block is the classic one, byte for byte.
    EXPECT_EQ(storedWith(f, false), storedWith(everyFieldSet(), false));

    ArchiveWriter expected;
    expected.writeBytes(storedWith(everyFieldSet(), false));
    expected.writeBool32(false);  // include hosts
    expected.writeBool32(true);   // exclude hosts
    writeTexts(expected, {"", "shop.example"});
    expected.writeBool32(false);  // exclude crawlers
    expected.writeBool32(true);   // crawlers only
    writeTexts(expected, {"DE", "Private network"});
    writeTexts(expected, {"fr"});
    // Agent classes are stored by name, not by number. Reordering the enum leaves files readable,
    // but renaming a class changes what is written.
    writeTexts(expected, {"AI Crawler", "Crawler"});
    writeTexts(expected, {"Unknown"});
    EXPECT_EQ(storedWith(f, true), expected.bytes());
}

TEST(FilterArchiveTest, NewCriteriaLoadBackAndOlderBlocksLeaveThemUnset) {
    const Filter stored = withNewCriteria();
    const std::string bytes = storedWith(stored, true);
    ArchiveReader in(bytes);
    in.fileVersion = 2.2;
    // The reader needs this switch just as the writer did; the block has no mark of its own to say
    // that a tail follows.
    in.filterCriteria = true;
    Filter loaded;
    loaded.load(in);
    EXPECT_TRUE(in.atEnd());
    expectSameStoredFields(loaded, stored);
    EXPECT_EQ(loaded.includeHosts, stored.includeHosts);
    EXPECT_EQ(loaded.excludeHosts, stored.excludeHosts);
    EXPECT_EQ(loaded.virtualHosts, stored.virtualHosts);
    EXPECT_EQ(loaded.visitors.excludeCrawlers, stored.visitors.excludeCrawlers);
    EXPECT_EQ(loaded.visitors.crawlersOnly, stored.visitors.crawlersOnly);
    EXPECT_EQ(loaded.visitors.includeCountries, stored.visitors.includeCountries);
    EXPECT_EQ(loaded.visitors.excludeCountries, stored.visitors.excludeCountries);
    EXPECT_EQ(loaded.visitors.includeClasses, stored.visitors.includeClasses);
    EXPECT_EQ(loaded.visitors.excludeClasses, stored.visitors.excludeClasses);

    // A 2.10 block has none of them: a fresh set keeps none.
    const std::string classic = storedWith(stored, false);
    ArchiveReader older(classic);
    older.fileVersion = 2.1;
    Filter fresh;
    fresh.load(older);
    EXPECT_TRUE(older.atEnd());
    EXPECT_FALSE(fresh.holdsNewCriteria());
}

// A hostile or damaged tail of new criteria is refused, and the set that was
// being read over stays as it was.
TEST(FilterArchiveTest, DamagedNewCriteriaAreRefusedLeavingTheSetAlone) {
    const std::string classic = storedWith(everyFieldSet(), false);
    // Builds a valid classic block with a tail whose fields can be spoiled one at a time, so a
    // refusal must come from the tail. countryCount is written as a bare number, apart from the
    // texts, so that it can claim more than follows.
    const auto tail = [&](bool includeHosts, bool excludeHosts, bool noCrawlers, bool onlyCrawlers,
                          const std::vector<std::string>& classes, uint32_t countryCount) {
        ArchiveWriter out;
        out.writeBytes(classic);
        out.writeBool32(includeHosts);
        out.writeBool32(excludeHosts);
        writeTexts(out, {"a.example"});
        out.writeBool32(noCrawlers);
        out.writeBool32(onlyCrawlers);
        out.writeU32(countryCount);
        if (countryCount < 100) {
            for (uint32_t i = 0; i < countryCount; ++i) out.writeText("DE");
        }
        writeTexts(out, {});
        writeTexts(out, classes);
        writeTexts(out, {});
        return out.bytes();
    };
    // Each message is the part of the error text that names the broken rule or the list. The last
    // case keeps 9 bytes of the tail: the two 32-bit flags take 8, so the data ends one byte into
    // the count of the virtual hosts.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {tail(true, true, false, false, {}, 0), "both includes and excludes its virtual hosts"},
        {tail(false, false, true, true, {}, 0), "both excludes crawlers and keeps only crawlers"},
        {tail(false, false, false, false, {"Robot"}, 0), "agent class \"Robot\""},
        {tail(false, false, false, false, {}, 0xFFFFFFF0u), "filter countries to include"},
        {storedWith(withNewCriteria(), true).substr(0, classic.size() + 9), "filter virtual hosts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ArchiveReader in(c.bytes);
        in.fileVersion = 2.2;
        in.filterCriteria = true;
        // The set starts with a name the blocks do not hold, theirs being Search traffic, so a
        // load that copied part of its result before failing would be seen below.
        Filter f = withNewCriteria();
        f.name = "Kept";
        // EXPECT_THROW checks just the type; catching the error lets its text be checked too, so a
        // case cannot succeed by failing for some other reason.
        try {
            f.load(in);
            ADD_FAILURE() << "loaded";
        } catch (const ArchiveError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(f.name, "Kept");
        EXPECT_TRUE(f.visitors.crawlersOnly);
        EXPECT_EQ(f.virtualHosts, withNewCriteria().virtualHosts);
    }
}

}  // namespace
}  // namespace trawlex
