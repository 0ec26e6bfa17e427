/*
 * Checks how a referrer becomes a domain, two shorter forms of it and a search string. Text
 * helpers cut out the host, resolve it and decode a query value; setReferrer brings these steps
 * together, interns the results in global tables and picks a search definition by the domain at
 * the level in force. Matching is cached between calls, so several tests change the definitions,
 * the level or the tables between equal referrers and expect fresh answers. A slow, plain matcher
 * serves as the reference for the default definitions.
 */
#include "ingest/Referrer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "ingest/SearchEngines.h"

using namespace trawlex;

namespace {

constexpr StringId NoId = IdStringMap::NoId;

class ReferrerTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    // Runs before and after each test, because the tables, definitions and level are global and
    // would otherwise carry over. Level 0 selects the unshortened domain.
    static void clean() {
        resetStringTables();
        setSearchEngines({});
        domainLevel = 0;
    }

    // The result depends on the definitions and the level at the moment of the call, so a test
    // sets both first.
    static Record withReferrer(std::string_view referrer) {
        Record r;
        r.setReferrer(referrer);
        return r;
    }

    // The search string of a referrer, or "(none)".
    static std::string searchOf(std::string_view referrer) {
        // A value that decodes to nothing leaves the id at NoId, so it reads the same here as a
        // referrer that matched no definition.
        const Record r = withReferrer(referrer);
        return r.searchStringId == NoId ? "(none)" : searchStrings.lookup(r.searchStringId);
    }
};

// The plain reading of the rule, one substring search per definition, to hold
// the cached matching against.
std::string naiveSearch(const Record& r) {
    const std::string& domain = domainNames.lookup(r.domainIdAt(domainLevel));
    const std::string& referrer = r.referrer.str();
    for (const SearchEngine& e : searchEngines) {
        if (domain.find(e.host) == std::string::npos) continue;
        const std::size_t at = referrer.find(e.queryKey);
        if (at == std::string::npos) continue;
        const std::size_t start = at + e.queryKey.size();
        const std::string decoded = decodeSearchValue(referrer.substr(start, referrer.find('&', start) - start));
        return decoded.empty() ? "(none)" : decoded;
    }
    return "(none)";
}

// Takes the default lines through the reader, so the tests get the definitions a default file
// would give.
std::vector<SearchEngine> defaultDefinitions() {
    std::stringstream file;
    for (const std::string& line : defaultSearchEngineLines()) file << line << '\n';
    return readSearchEngines(file);
}

}  // namespace

struct DomainCase {
    std::string referrer;
    std::string domain;
};

TEST(ReferrerDomain, IsTheHostAfterHttpWithoutTrailingPunctuation) {
    const std::vector<DomainCase> cases = {
        {"http://www.example.com/", "www.example.com"},
        {"http://www.example.com", "www.example.com"},
        {"http://www.example.com./x", "www.example.com"},
        {"http://www.example.com.:/x", "www.example.com"},
        {"http://-/", "-"},  // the last character is never removed
        {"http://a-/", "a"},
        {"http://", ""},
        {"http:///path", ""},
        {"http://WWW.Example.COM/Page", "WWW.Example.COM"},
        {"http://www.example.com:8080/x", "www.example.com:8080"},
        {"http://127.0.0.1:8088/admin", "127.0.0.1:8088"},
        {"http://[::1]/", "[::1]"},  // the closing bracket belongs to the address
        {"http://[2001:db8::17]:8443/x", "[2001:db8::17]:8443"},
        {"http://[::1]./", "[::1]"},
        {"http://user@example.com/", "user@example.com"},
        {"http://www.example.com?q=1", "www.example.com?q=1"},
        {"see http://example.org/a/b", "example.org"},
        {"-", NoReferrerDomain},
        {"", NoReferrerDomain},
        {"https://secure.example.com/", "secure.example.com"},
        {"https://secure.example.com", "secure.example.com"},
        {"https://www.example.com.:443/x", "www.example.com.:443"},
        {"see https://example.org/a then http://other.org/", "example.org"},  // the first of either
        {"see http://example.org/a then https://other.org/", "example.org"},
        {"httpx://example.org/", NoReferrerDomain},
        {"https:/example.org/", NoReferrerDomain},
        {"HTTP://www.example.com/", NoReferrerDomain},
        {"HTTPS://www.example.com/", NoReferrerDomain},
    };
    for (const DomainCase& c : cases) EXPECT_EQ(referrerDomainText(c.referrer), c.domain) << c.referrer;
}

struct ResolutionCase {
    std::string domain;
    std::string partial;
    std::string full;
};

TEST(ReferrerDomain, ResolvesToPartialAndFullForms) {
    const std::vector<ResolutionCase> cases = {
        {"www.example.com", "example.com", "example"},
        {"doit.example.com", "example.com", "example"},
        {"doit.example.co.uk", "example.co.uk", "example"},
        {"example.com", "example.com", "example"},
        {"a.b.example.com", "b.example.com", "b.example"},
        {"localhost", "localhost", "localhost"},
        {"- (no referrer)", "- (no referrer)", "- (no referrer)"},
        // An address is its own domain at every resolution, with or without
        // a port or a user part.
        {"10.1.2.3", "10.1.2.3", "10.1.2.3"},
        {"127.0.0.1:8088", "127.0.0.1:8088", "127.0.0.1:8088"},
        {"user@192.168.1.20:80", "user@192.168.1.20:80", "user@192.168.1.20:80"},
        {"[::1]", "[::1]", "[::1]"},
        {"[2001:db8::17]:8443", "[2001:db8::17]:8443", "[2001:db8::17]:8443"},
        {"[::ffff:10.0.0.1]", "[::ffff:10.0.0.1]", "[::ffff:10.0.0.1]"},
        // Names and near-addresses resolve as names do.
        {"256.1.2.3", "1.2.3", "1.2"},
        {"1.2.3.4.5", "2.3.4.5", "2.3.4"},
        {"10.1.2.3.example.com", "1.2.3.example.com", "1.2.3.example"},
        {"www.example.com:80", "example.com:80", "example"},
        {"[not:an:address]", "[not:an:address]", "[not:an:address]"},
        {"www.example.org.uk", "example.org.uk", "example"},
        {"www.example.de", "example.de", "example"},
        {"www.example.Com.uk", "example.Com.uk", "example.Com"},  // markers match case-sensitively
        {"www.example.com:8080", "example.com:8080", "example"},
        {"www.example.company.uk", "example.company.uk", "example.company"},  // and whole
        {"", "", ""},
    };
    for (const ResolutionCase& c : cases) {
        // Both outputs start with a text that is no valid answer, so a path that forgot to write
        // one would show, the empty domain included.
        std::string partial = "stale";
        std::string full = "stale";
        resolveDomainText(c.domain, partial, full);
        EXPECT_EQ(partial, c.partial) << c.domain;
        EXPECT_EQ(full, c.full) << c.domain;
    }
}

struct DecodeCase {
    std::string value;
    std::string decoded;
};

// Decoding is a single pass from left to right. In "%%41" the first percent sign has no two hex
// digits after it and stays, then "%41" gives "A". A plus made from "%2B" is not turned into a
// space afterwards, and "50%25" stops at "50%". The expected text for "%00" is built with a
// length, since a literal would end at the zero byte.
TEST(SearchValue, DecodesPercentEscapesAndPlusOnly) {
    const std::vector<DecodeCase> cases = {
        {"web+log%20tools", "web log tools"},
        {"50%25", "50%"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%4g", "%zz%4g"},
        {"%%41", "%A"},
        {"%c3%A9t%C3%a9", "\xc3\xa9t\xc3\xa9"},
        {"%00", std::string(1, '\0')},
        {"%2B+%2b", "+ +"},
        {"Mixed  Case++", "Mixed  Case  "},
        {"", ""},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(decodeSearchValue(c.value), c.decoded) << c.value;
    // Both digits must lie inside the value, even when the bytes after it are hex.
    const std::string_view buffer = "%4A%";
    // The first view ends at the 4 with an A next in memory, so a decoder that read past its end
    // would return "J", as the three-character view rightly does: hex 4A is 74, the code of J.
    EXPECT_EQ(decodeSearchValue(buffer.substr(0, 2)), "%4");
    EXPECT_EQ(decodeSearchValue(buffer.substr(0, 3)), "J");
}

TEST_F(ReferrerTest, SetReferrerFillsAllFourIds) {
    setSearchEngines({{"search.example.com", "q="}});
    const Record r = withReferrer("http://search.example.com/find?q=web+log%20tools&lang=en");
    EXPECT_EQ(domainNames.lookup(r.domainId), "search.example.com");
    EXPECT_EQ(domainNames.lookup(r.partialDomainId), "example.com");
    EXPECT_EQ(domainNames.lookup(r.fullDomainId), "example");
    ASSERT_NE(r.searchStringId, NoId);
    EXPECT_EQ(searchStrings.lookup(r.searchStringId), "web log tools");

    const Record none = withReferrer("-");
    // The placeholder text has no dot to split at, so it resolves to itself and the three ids are
    // equal.
    EXPECT_EQ(domainNames.lookup(none.domainId), NoReferrerDomain);
    EXPECT_EQ(none.partialDomainId, none.domainId);
    EXPECT_EQ(none.fullDomainId, none.domainId);
    EXPECT_EQ(none.searchStringId, NoId);
}

TEST_F(ReferrerTest, AnAddressReferrerIsItsOwnDomainAtEveryLevel) {
    // The loop variable is a std::string, made from each literal, because two literals cannot be
    // joined with a plus.
    for (const std::string host : {"127.0.0.1:8088", "10.1.2.3", "[::1]", "[2001:db8::17]:8443"}) {
        const Record r = withReferrer("http://" + host + "/page?x=1");
        EXPECT_EQ(domainNames.lookup(r.domainId), host);
        EXPECT_EQ(domainNames.lookup(r.partialDomainId), host);
        EXPECT_EQ(domainNames.lookup(r.fullDomainId), host);
    }
}

struct SearchCase {
    int level;
    std::string referrer;
    std::string search;  // "(none)" for no search string
};

// The two definitions overlap on purpose: "example" also lies inside "search.example.com", so
// their order and the fallback between them can be seen. At level 1 the referrer host
// "search.example.com" is reduced to "example.com", which no longer holds the first host but still
// holds the second. In "/faq=1" the key "q=" is found inside the path, as keys are sought in the
// whole referrer and not just behind a question mark.
TEST_F(ReferrerTest, SearchStringsFollowTheDomainAtTheLevelInForce) {
    setSearchEngines({{"search.example.com", "q="}, {"example", "query="}});
    const std::vector<SearchCase> cases = {
        {0, "http://search.example.com/find?q=web+log%20tools&lang=en", "web log tools"},
        {0, "http://search.example.com/?q=&x=1", "(none)"},  // an empty value
        {0, "http://search.example.com/faq=1", "1"},         // the key anywhere in the referrer
        {0, "http://search.example.com/?Q=upper", "(none)"}, // keys are case-sensitive
        {0, "http://SEARCH.example.com/?q=a", "(none)"},    // so are hosts
        {0, "http://other.net/?q=a&query=b", "(none)"},
        {0, "http://www.example.org/?query=b", "b"},
        {0, "http://www.example.org/?query=x%zz+y", "x%zz y"},
        {0, "http://www.example.org/?query=tail%2", "tail%2"},
        {0, "http://search.example.com/?query=b&q=a", "a"},  // the first definition wins
        {0, "http://search.example.com/?query=b", "b"},      // its key absent: the next one is tried
        {0, "http://search.example.com/?q=&query=b", "(none)"},  // its value empty: the search stops
        {0, "https://search.example.com/?q=a", "a"},
        {1, "http://www.search.example.com/?q=a", "a"},      // partial: search.example.com
        {1, "http://search.example.com/?q=a", "(none)"},     // partial: example.com
        {1, "http://search.example.com/?q=a&query=b", "b"},
        {2, "http://search.example.com/?q=a", "(none)"},     // full: example; a dotted host cannot match
        {2, "http://search.example.com/?q=a&query=b", "b"},
    };
    for (const SearchCase& c : cases) {
        // The level must be in place before searchOf, since the match is made while the referrer
        // is set.
        domainLevel = c.level;
        EXPECT_EQ(searchOf(c.referrer), c.search) << "level " << c.level << ": " << c.referrer;
    }
}

// A secure referrer counts as a plain one: the same host, at every level of
// resolution, and the same search string from the same definition.
TEST_F(ReferrerTest, HttpsAndHttpReferrersOfOneHostAgree) {
    setSearchEngines({{"duckduckgo.com", "q="}, {"search.example", "query="}});
    const std::vector<std::string> paths = {"duckduckgo.com/?q=web+log%20tools&t=h_", "www.search.example.co.uk/r?query=a%26b",
                                            "blog.example.org/post/7"};
    for (int level = 0; level <= 2; ++level) {
        domainLevel = level;
        for (const std::string& path : paths) {
            const Record plain = withReferrer("http://" + path);
            const Record secure = withReferrer("https://" + path);
            // Without this check the pair would also agree if neither scheme were recognised and
            // both fell back to the text for no referrer.
            EXPECT_NE(plain.domainId, domainNames.find(NoReferrerDomain)) << path;
            // Equal texts are interned under one id, so comparing ids is enough to compare domains
            // and search strings.
            EXPECT_EQ(secure.domainId, plain.domainId) << path;
            EXPECT_EQ(secure.partialDomainId, plain.partialDomainId) << path;
            EXPECT_EQ(secure.fullDomainId, plain.fullDomainId) << path;
            EXPECT_EQ(secure.searchStringId, plain.searchStringId) << "level " << level << ": " << path;
        }
    }
    // The loop leaves the level at 2, where the first host is reduced to "duckduckgo" and the
    // dotted definition cannot match. The second text shows that the value is cut at a raw "&"
    // before "%26" is decoded.
    domainLevel = 0;
    EXPECT_EQ(searchOf("https://duckduckgo.com/?q=web+log%20tools&t=h_"), "web log tools");
    EXPECT_EQ(searchOf("https://www.search.example.co.uk/r?query=a%26b"), "a&b");
}

TEST_F(ReferrerTest, NoDefinitionsMeansNoSearchStrings) {
    EXPECT_EQ(searchOf("http://www.google.com/search?q=logs"), "(none)");
    // Nothing is interned when no definition matches, not even an empty text.
    EXPECT_EQ(searchStrings.size(), 0u);
}

// The referrer carries both keys, so the answer tells which definition was used. A match
// remembered for this domain must be dropped whenever setSearchEngines is called, whatever the
// size or address of the list.
TEST_F(ReferrerTest, ReloadedDefinitionsTakeEffectAtOnce) {
    const std::string referrer = "http://find.example.net/?q=a&k=b";
    setSearchEngines({{"find.example.net", "q="}});
    EXPECT_EQ(searchOf(referrer), "a");
    setSearchEngines({{"find.example.net", "k="}});  // same size, possibly the same storage
    EXPECT_EQ(searchOf(referrer), "b");
    setSearchEngines({{"elsewhere", "k="}});
    EXPECT_EQ(searchOf(referrer), "(none)");
    // Edited in place and handed back: same storage, same size, new generation.
    searchEngines[0].host = "find.example";
    setSearchEngines(std::move(searchEngines));
    EXPECT_EQ(searchOf(referrer), "b");
}

TEST_F(ReferrerTest, AChangedLevelTakesEffectAtOnce) {
    // This host lies inside the domain at every level, so the three steps must all find the
    // search.
    setSearchEngines({{"www.example", "q="}});
    const std::string referrer = "http://a.www.example.com/?q=found";
    domainLevel = 0;  // a.www.example.com
    EXPECT_EQ(searchOf(referrer), "found");
    domainLevel = 2;  // www.example
    EXPECT_EQ(searchOf(referrer), "found");
    domainLevel = 1;  // www.example.com
    EXPECT_EQ(searchOf(referrer), "found");
    // "a.www" occurs just in the unshortened domain, so the answer now differs by level: none at
    // level 1, which is still set, then found at level 0. The miss must not be reused for the
    // other level.
    setSearchEngines({{"a.www", "q="}});
    EXPECT_EQ(searchOf(referrer), "(none)");
    domainLevel = 0;
    EXPECT_EQ(searchOf(referrer), "found");
}

// Matching results remembered by domain id alone would let "plain.example" take over the match of
// "engine.example" after the reset and return "second". The last step checks the opposite
// direction, a miss followed by a hit.
TEST_F(ReferrerTest, ADomainTableRefilledWithOtherTextsIsNotMistakenForTheOld) {
    setSearchEngines({{"engine.example", "q="}});
    EXPECT_EQ(searchOf("http://engine.example/?q=first"), "first");
    // The same ids now stand for other domains.
    resetStringTables();
    EXPECT_EQ(searchOf("http://plain.example/?q=second"), "(none)");
    resetStringTables();
    EXPECT_EQ(searchOf("http://engine.example/?q=third"), "third");
}

TEST_F(ReferrerTest, ResolvedIdsFollowARefilledDomainTable) {
    const Record before = withReferrer("http://www.example.com/");
    ASSERT_EQ(domainNames.lookup(before.partialDomainId), "example.com");
    // The domain keeps its id, but the texts of the resolved forms do not.
    resetStringTables();
    // The domain has to be the first text interned again to get its old id; if it did not, the
    // test would prove nothing, so it stops here.
    ASSERT_EQ(domainNames.intern("www.example.com"), before.domainId);
    // An extra entry shifts the ids handed out after it, so ids remembered for the two resolved
    // forms would name other texts. Both forms must be interned anew.
    domainNames.intern("squatter");
    const Record after = withReferrer("http://www.example.com/");
    EXPECT_EQ(after.domainId, before.domainId);
    EXPECT_EQ(domainNames.lookup(after.partialDomainId), "example.com");
    EXPECT_EQ(domainNames.lookup(after.fullDomainId), "example");
}

TEST_F(ReferrerTest, AFullDomainTableRefusesEveryLineAlike) {
    // The room is counted from the present size, because the table need not be empty after a
    // reset. The 200 distinct names use it up, and the next intern shows that the table is full.
    domainNames.setCapacity(domainNames.size() + 200);
    for (int i = 0; i < 200; ++i) domainNames.intern("d" + std::to_string(i));
    ASSERT_EQ(domainNames.intern("one.too.many"), NoId);
    for (int line = 0; line < 3; ++line) {
        domainNames.resetRefusedCount();
        const Record r = withReferrer("http://www.new.example/");
        EXPECT_EQ(r.domainId, NoId);
        EXPECT_EQ(r.partialDomainId, NoId);
        EXPECT_EQ(r.fullDomainId, NoId);
        EXPECT_EQ(domainNames.refusedCount(), 3u) << "line " << line;
    }
}

// The limit is exact: levels above it must find nothing, not merely be left untested.
struct EngineCase {
    std::string referrer;
    int lastLevel;  // the default file finds the search up to this level of resolution
};

// A result page of each engine a site sees today gives its search with the
// default file: bare names at every level, dotted hosts up to the partial
// domain, which still holds them.
TEST_F(ReferrerTest, TheDefaultFileKnowsTodaysEngines) {
    setSearchEngines(defaultDefinitions());
    const std::vector<EngineCase> cases = {
        {"https://duckduckgo.com/?q=web+logs&t=h_&ia=web", 2},
        {"https://www.bing.com/search?q=web+logs&form=QBLH&qs=n", 2},
        {"https://www.ecosia.org/search?method=index&q=web+logs", 2},
        {"https://search.brave.com/search?q=web+logs&source=web", 1},
        {"https://www.startpage.com/sp/search?query=web+logs", 2},
        {"https://www.startpage.com/do/search?q=web+logs", 2},
        {"https://www.qwant.com/?q=web+logs&t=web", 2},
        {"https://yandex.ru/search/?text=web+logs&lr=213", 2},
        {"https://ya.ru/search/?text=web+logs", 1},
        {"https://www.baidu.com/s?ie=utf-8&wd=web+logs", 2},
        {"https://m.baidu.com/s?word=web+logs", 2},
        {"https://m.search.naver.com/search.naver?where=m&query=web+logs", 2},
        {"https://search.yahoo.com/search?p=web+logs&fr=yfp-t", 2},
        {"https://www.ask.com/web?q=web+logs&qsrc=0&o=0", 1},
        {"https://www.google.co.jp/search?q=web+logs&hl=ja", 2},
        {"https://www.google.com.br/search?q=web+logs", 2},
    };
    for (const EngineCase& c : cases) {
        for (int level = 0; level <= 2; ++level) {
            domainLevel = level;
            // A limit of 1 belongs to a definition with a dotted host: "ya.ru" is still whole in
            // the partial domain, but the full form is just "ya". The other parameters in these
            // addresses make sure that the right key is picked, as with "ie=utf-8" before "wd=".
            EXPECT_EQ(searchOf(c.referrer), level <= c.lastLevel ? "web logs" : "(none)")
                << "level " << level << ": " << c.referrer;
        }
    }
}

TEST_F(ReferrerTest, CachedMatchingAgreesWithThePlainRuleOnTheDefaultFile) {
    setSearchEngines(defaultDefinitions());
    ASSERT_EQ(searchEngines.size(), 179u);
    // Every default host with its own key, with another definition's key,
    // and behind a subdomain, at every level.
    std::vector<std::string> referrers;
    for (std::size_t i = 0; i < searchEngines.size(); ++i) {
        const SearchEngine& e = searchEngines[i];
        // With 179 definitions, a prime number, the step of 7 reaches each index once, so every
        // definition also serves once as the other one. Index 0 is paired with 3, and index 26
        // with 185 - 179 = 6.
        const SearchEngine& other = searchEngines[(i * 7 + 3) % searchEngines.size()];
        referrers.push_back("http://" + e.host + "/s?" + e.queryKey + "term+" + std::to_string(i));
        referrers.push_back("http://www." + e.host + ".de/r?" + other.queryKey + "x%41&" + e.queryKey + "y");
        // Puts one host in front of the other, so the unshortened domain holds both and the order
        // of the definitions decides when both keys are present.
        referrers.push_back("http://" + other.host + "." + e.host + "/?" + other.queryKey + "z");
    }
    referrers.push_back("http://www.unknown.example/?q=nothing");
    std::size_t found = 0;
    // The passes lie inside the level loop, so the second one repeats the same domains at an
    // unchanged level.
    for (const int level : {0, 1, 2}) {
        domainLevel = level;
        for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the cache
            for (const std::string& referrer : referrers) {
                const Record r = withReferrer(referrer);
                // Compared at once, while the level is the one the record was matched with.
                const std::string expected = naiveSearch(r);
                EXPECT_EQ(r.searchStringId == NoId ? "(none)" : searchStrings.lookup(r.searchStringId), expected)
                    << "level " << level << ": " << referrer;
                // A true comparison adds one. There are 3 × 179 + 1 = 538 referrers, looked up in
                // three levels and two passes, which makes 3228 lookups; the sum over all of them
                // must be more than 538.
                found += expected != "(none)";
            }
        }
    }
    // The sample must exercise matches, not only misses, at each level.
    EXPECT_GT(found, referrers.size());
}
