/*
 * Checks how a table that numbers texts from 1 hands out ids, finds them again and carries them
 * through its stored block. The helpers build blocks straight from ArchiveWriter calls, so loading
 * is tested on bytes the table didn't produce and storing is compared with bytes built separately.
 * Many tests load pairs with chosen ids and then intern new texts to see which ids come next.
 * Where a load is refused, the table must still hold its earlier contents. The global tables are
 * shared state, so the tests that use them run in a fixture that resets them.
 */
#include "core/IdStringMap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace trawlex;

namespace {

using Pairs = std::vector<std::pair<StringId, std::string>>;

// A string-table block as the database file holds it, with u16 ids (the
// 1.04 layout) or u32 ids (the wider one). The ids are written as given.
std::string tableBlock(const Pairs& pairs, bool wide = false) {
    ArchiveWriter out;
    // The count comes first and covers each given pair, also the repeated, zero or reserved ids
    // that some tests put in on purpose.
    out.writeU32(static_cast<uint32_t>(pairs.size()));
    for (const auto& [id, text] : pairs) {
        if (wide) {
            out.writeU32(id);
        } else {
            // Keeps only the low 16 bits, so ids above 65535 need the wide form.
            out.writeU16(static_cast<uint16_t>(id));
        }
        out.writeText(text);
    }
    return out.bytes();
}

void loadPairs(IdStringMap& table, const Pairs& pairs, bool wide = false) {
    const std::string bytes = tableBlock(pairs, wide);
    ArchiveReader in(bytes);
    // The block carries no mark of its id width, so the reader has to be told before load starts.
    in.wideIds = wide;
    table.load(in);
    // The whole block must be used up, skipped pairs included, or whatever follows the table in a
    // file would be read from the wrong place.
    EXPECT_TRUE(in.atEnd());
}

std::string storedBytes(const IdStringMap& table, bool wide) {
    ArchiveWriter out;
    out.wideIds = wide;
    table.store(out);
    return out.bytes();
}

Pairs contents(const IdStringMap& table) {
    Pairs pairs;
    // Copies the texts behind the returned pointers. The pairs come in the order of their texts,
    // not of their ids, so the expected lists in the tests are written that way too.
    for (const auto& [id, text] : table.entriesByText()) pairs.emplace_back(id, *text);
    return pairs;
}

class StringTables : public ::testing::Test {
protected:
    // The tables are globals, so texts left by one test would shift the ids in the next.
    void TearDown() override { resetStringTables(); }
};

}  // namespace

TEST(IdStringMap, GivesDenseIdsFromOneAndTheSameIdForTheSameText) {
    IdStringMap table;
    EXPECT_EQ(table.intern("a"), 1);
    EXPECT_EQ(table.intern("b"), 2);
    EXPECT_EQ(table.intern("a"), 1);
    EXPECT_EQ(table.intern("Index.html"), 3);
    EXPECT_EQ(table.intern("index.html"), 4);  // case matters
    // The empty text is a text like any other and takes an id of its own.
    EXPECT_EQ(table.intern(""), 5);
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(table.lookup(3), "Index.html");
    EXPECT_EQ(table.lookup(5), "");
    EXPECT_EQ(table.find("index.html"), 4);
    EXPECT_EQ(table.find("INDEX.HTML"), IdStringMap::NoId);
    EXPECT_TRUE(table.contains(2));
    EXPECT_FALSE(table.contains(6));
}

TEST(IdStringMap, LookupOfAnAbsentIdIsUnknownId) {
    IdStringMap table;
    table.intern("a");
    // Covers the id below the first, the one just past the last, a distant one, the value reserved
    // in narrow blocks and the missing id itself.
    for (StringId id : {StringId(0), StringId(2), StringId(1000), StringId(65535), IdStringMap::NoId}) {
        EXPECT_EQ(table.lookup(id), "Unknown ID") << id;
        EXPECT_FALSE(table.contains(id)) << id;
    }
}

TEST(IdStringMap, LookedUpTextsStayValidWhileTheTableGrows) {
    IdStringMap table;
    const std::string& first = table.lookup(table.intern("first"));
    for (int i = 0; i < 5000; ++i) table.intern("text " + std::to_string(i));
    // Compares addresses, not contents: callers may keep the returned reference, so growth by 5000
    // texts must not move a text already held.
    EXPECT_EQ(&table.lookup(1), &first);
    EXPECT_EQ(first, "first");
}

TEST(IdStringMap, StoresPairsInAscendingByteOrderOfTheTexts) {
    IdStringMap table;
    table.intern("b");
    table.intern("a");
    table.intern("\xE9");  // above every ASCII byte when compared unsigned
    table.intern("B");
    ArchiveWriter out;
    table.store(out);
    // A four-byte count, then for each pair a two-byte id with the low byte first, a length byte
    // and the text. Interning gave b=1, a=2, \xE9=3 and B=4, and the byte order of the texts is B,
    // a, b, \xE9. The literals are split so that a letter such as B isn't taken as part of the hex
    // escape before it, and the length of 20 is passed because the bytes contain zeros.
    const std::string expected("\x04\x00\x00\x00"
                               "\x04\x00\x01"
                               "B"
                               "\x02\x00\x01"
                               "a"
                               "\x01\x00\x01"
                               "b"
                               "\x03\x00\x01\xE9",
                               4 + 4 * 4);
    EXPECT_EQ(out.bytes(), expected);
}

TEST(IdStringMap, AnEmptyTableIsAZeroCount) {
    ArchiveWriter out;
    IdStringMap().store(out);
    EXPECT_EQ(out.bytes(), std::string(4, '\0'));
}

TEST(IdStringMap, LoadKeepsStoredIdsAndFillsTheirGapsFirst) {
    IdStringMap table;
    table.intern("before");
    loadPairs(table, {{1, "x"}, {3, "y"}});
    // Loading replaces the contents instead of adding to them.
    EXPECT_EQ(table.find("before"), IdStringMap::NoId);
    EXPECT_EQ(table.lookup(1), "x");
    EXPECT_EQ(table.lookup(3), "y");
    // Ids 1 and 3 are taken, so the gap at 2 is filled first and the next text goes past the
    // highest id, to 4.
    EXPECT_EQ(table.intern("z"), 2);
    EXPECT_EQ(table.intern("w"), 4);
}

TEST(IdStringMap, LoadSkipsPairsThatRepeatATextOrAnIdOrUseAReservedId) {
    struct Case {
        Pairs stored;
        Pairs kept;
    };
    // The first pair to use a text or an id wins. In the third case (5,e) and (2,b) are kept,
    // (5,b) repeats both an id and a text, and (9,e) repeats a text. In the second, 65535 is
    // reserved in a narrow block, and the pair after it still loads.
    const Case cases[] = {
        {{{1, "x"}, {2, "x"}, {1, "y"}}, {{1, "x"}}},
        {{{65535, "none"}, {7, "seven"}}, {{7, "seven"}}},
        {{{5, "e"}, {2, "b"}, {5, "b"}, {9, "e"}}, {{2, "b"}, {5, "e"}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        IdStringMap table;
        loadPairs(table, c.stored);
        EXPECT_EQ(contents(table), c.kept);
    }
}

// No table gives out the id 0: a file that holds it is damaged, and the
// table keeps what it held.
TEST(IdStringMap, LoadRefusesAPairWithTheIdZero) {
    IdStringMap table;
    table.intern("kept");
    // The valid pair with id 7 comes first, so the load fails halfway and must not leave that pair
    // behind.
    EXPECT_THROW(loadPairs(table, {{7, "seven"}, {0, "zero"}}), ArchiveError);
    EXPECT_EQ(contents(table), (Pairs{{1, "kept"}}));
}

// A wide table may hold ids up to 65,535 plus four per text it holds, no
// further: two texts allow ids up to 65,543. The edge itself loads, one past
// it is refused and the table keeps what it held.
TEST(IdStringMap, AWideTableMayReachItsIdLimitButNotPassIt) {
    const StringId limit = 65535 + 2 * 4;
    IdStringMap table;
    loadPairs(table, {{1, "a"}, {limit, "edge"}}, true);
    EXPECT_EQ(table.lookup(limit), "edge");
    EXPECT_EQ(table.highestId(), limit);

    IdStringMap refusing;
    refusing.intern("kept");
    EXPECT_THROW(loadPairs(refusing, {{1, "a"}, {limit + 1, "past"}}, true), ArchiveError);
    EXPECT_EQ(contents(refusing), (Pairs{{1, "kept"}}));
}

TEST(IdStringMap, NewTextsAfterLoadingTakeEveryGapInOrderThenContinue) {
    IdStringMap table;
    loadPairs(table, {{6, "f"}, {2, "b"}, {4, "d"}});
    std::vector<StringId> ids;
    for (const char* text : {"n1", "n2", "n3", "n4", "n5"}) ids.push_back(table.intern(text));
    // The loaded ids 2, 4 and 6 arrive out of order and leave 1, 3 and 5 free. Those go out from
    // the lowest up, then numbering continues at 7.
    EXPECT_EQ(ids, (std::vector<StringId>{1, 3, 5, 7, 8}));
}

TEST(IdStringMap, StoreAndLoadRoundTripWithGaps) {
    IdStringMap original;
    loadPairs(original, {{10, "ten"}, {3, "three"}, {65534, "last"}});
    original.intern("new");  // takes id 1
    ArchiveWriter out;
    original.store(out);

    IdStringMap copy;
    ArchiveReader in(out.bytes());
    copy.load(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(contents(copy), contents(original));
    // Id 1 went to "new" before storing, so the copy's lowest gap is 2. The block holds only
    // pairs, so the gaps have to be worked out again from the ids.
    EXPECT_EQ(copy.intern("next"), 2);
}

TEST(IdStringMap, ATruncatedBlockThrowsAndLeavesTheTableAsItWas) {
    const std::string whole = tableBlock({{1, "alpha"}, {2, "beta"}});
    // Tries each proper prefix of the 19-byte block, from no bytes at all. From a cut at 12 on,
    // the first pair is complete, yet it must not appear in the table.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        IdStringMap table;
        table.intern("kept");
        ArchiveReader in(std::string_view(whole).substr(0, cut));
        EXPECT_THROW(table.load(in), ArchiveError) << "cut at " << cut;
        EXPECT_EQ(contents(table), (Pairs{{1, "kept"}})) << "cut at " << cut;
    }
}

TEST(IdStringMap, AHostileCountIsRefusedBeforeAnythingIsRead) {
    ArchiveWriter out;
    out.writeU32(0xFFFFFFFF);
    out.writeU16(1);
    out.writeText("x");
    IdStringMap table;
    ArchiveReader in(out.bytes());
    try {
        table.load(in);
        FAIL() << "a count of 4294967295 pairs in 4 bytes was accepted";
    } catch (const ArchiveError& e) {
        // The message has to name the count. That tells a refusal of the count itself from an
        // error raised later, when the four bytes after it run out.
        EXPECT_NE(std::string(e.what()).find("4294967295"), std::string::npos) << e.what();
    }
}

TEST(IdStringMap, AFullTableRefusesNewTextsAndCountsThem) {
    IdStringMap table;
    constexpr std::size_t Texts = 300;
    // A small capacity makes the full state reachable without interning a huge number of texts.
    table.setCapacity(Texts);
    for (std::size_t i = 1; i <= Texts; ++i) {
        ASSERT_EQ(table.intern(std::to_string(i)), i);
    }
    EXPECT_EQ(table.intern("one too many"), IdStringMap::NoId);
    EXPECT_EQ(table.intern("another"), IdStringMap::NoId);
    // Both refused texts are counted, while the size checked next stays at 300.
    EXPECT_EQ(table.refusedCount(), 2u);
    EXPECT_EQ(table.size(), Texts);
    EXPECT_EQ(table.intern("300"), 300u);  // texts already held still resolve
    EXPECT_EQ(table.lookup(IdStringMap::NoId), "Unknown ID");
    table.resetRefusedCount();
    EXPECT_EQ(table.refusedCount(), 0u);
}

TEST(IdStringMap, ClearStartsIdsAgainFromOne) {
    IdStringMap table;
    loadPairs(table, {{5, "e"}});
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.lookup(5), "Unknown ID");
    // Loading id 5 left gaps from 1 to 4 and a highest id of 5. Clearing drops both, so numbering
    // starts afresh.
    EXPECT_EQ(table.intern("a"), 1);
    EXPECT_EQ(table.intern("b"), 2);
}

// Interning remembers recent texts; a table whose contents were replaced must
// answer from its new contents, never with an id the text had before.
TEST(IdStringMap, RecentlyInternedTextsFollowClearLoadAndSwap) {
    IdStringMap table;
    EXPECT_EQ(table.intern("a"), 1);
    EXPECT_EQ(table.intern("b"), 2);
    table.clear();
    // "b" had id 2 before the clear. An answer of 2 here would come from the remembered texts and
    // name an id the table doesn't hold yet.
    EXPECT_EQ(table.intern("b"), 1);

    loadPairs(table, {{7, "b"}, {3, "a"}});
    EXPECT_EQ(table.intern("b"), 7);
    EXPECT_EQ(table.intern("a"), 3);

    IdStringMap other;
    loadPairs(other, {{9, "a"}});
    table.swap(other);
    // Each side must answer from what it now holds: "a" is 9 here and 3 in the other table. A
    // memory left behind by the swap would give these the wrong way round.
    EXPECT_EQ(table.intern("a"), 9);
    EXPECT_EQ(other.intern("a"), 3);
}

TEST(IdStringMap, SwapExchangesContents) {
    IdStringMap a, b;
    a.intern("a1");
    a.intern("a2");
    loadPairs(b, {{4, "b4"}});
    a.swap(b);
    EXPECT_EQ(contents(a), (Pairs{{4, "b4"}}));
    EXPECT_EQ(contents(b), (Pairs{{1, "a1"}, {2, "a2"}}));
    EXPECT_EQ(a.intern("new"), 1);  // the gaps moved with the contents
    // These contents have no gaps, so the next id follows the highest one, 2.
    EXPECT_EQ(b.intern("new"), 3);
}

TEST_F(StringTables, TheFourTablesAreSeparateAndResetTogether) {
    // Each table numbers on its own, so the first text in each gets 1.
    EXPECT_EQ(fileNames.intern("/index.html"), 1);
    EXPECT_EQ(domainNames.intern("example.com"), 1);
    EXPECT_EQ(userAgents.intern("Mozilla"), 1);
    EXPECT_EQ(searchStrings.intern("cheap flights"), 1);
    EXPECT_EQ(fileNames.find("example.com"), IdStringMap::NoId);
    resetStringTables();
    for (IdStringMap* table : {&fileNames, &domainNames, &userAgents, &searchStrings}) {
        EXPECT_EQ(table->size(), 0u);
    }
}

TEST_F(StringTables, RefusalsAddUpOverTheFourTables) {
    searchStrings.setCapacity(50);
    userAgents.setCapacity(50);
    for (std::size_t i = 1; i <= 50; ++i) {
        searchStrings.intern(std::to_string(i));
        userAgents.intern(std::to_string(i));
    }
    searchStrings.intern("refused 1");
    userAgents.intern("refused 2");
    userAgents.intern("refused 3");
    // One refusal from the search strings and two from the user agents, added together.
    EXPECT_EQ(refusedStringCount(), 3u);
    resetRefusedStringCount();
    EXPECT_EQ(refusedStringCount(), 0u);
}

// Busy sites outgrow 16-bit ids: a table keeps handing out ids past 65534,
// and the missing id stays apart from all of them.
TEST(IdStringMap, IdsGoPastSixteenBits) {
    IdStringMap table;
    constexpr StringId Texts = 70000;
    // ASSERT stops at the first wrong id instead of reporting tens of thousands of failures that
    // follow from it.
    for (StringId i = 1; i <= Texts; ++i) ASSERT_EQ(table.intern("/page?id=" + std::to_string(i)), i);
    // In memory 65535 is an ordinary id. Only the narrow block reserves it.
    EXPECT_EQ(table.lookup(65535), "/page?id=65535");
    EXPECT_EQ(table.lookup(70000), "/page?id=70000");
    EXPECT_EQ(table.lookup(IdStringMap::NoId), "Unknown ID");
    EXPECT_EQ(table.highestId(), Texts);
    EXPECT_FALSE(table.fitsNarrowIds());
    EXPECT_EQ(table.refusedCount(), 0u);
}

TEST(IdStringMap, FitsNarrowIdsUpToTheLast16BitId) {
    IdStringMap table;
    EXPECT_TRUE(table.fitsNarrowIds());
    loadPairs(table, {{65534, "last"}});
    EXPECT_TRUE(table.fitsNarrowIds());
    // Needs the wide form, because a narrow load would skip the reserved id 65535 and leave the
    // table empty.
    loadPairs(table, {{65535, "beyond"}}, true);
    EXPECT_FALSE(table.fitsNarrowIds());
}

// The 1.04 block writes each id as two bytes; the wider one as four.
TEST(IdStringMap, StoresIdsInTheWidthOfTheLayout) {
    IdStringMap table;
    table.intern("b");
    table.intern("a");
    // The expected pairs are given in text order, since store sorts by text and tableBlock writes
    // them as they come.
    EXPECT_EQ(storedBytes(table, false), tableBlock({{2, "a"}, {1, "b"}}, false));
    EXPECT_EQ(storedBytes(table, true), tableBlock({{2, "a"}, {1, "b"}}, true));
}

TEST(IdStringMap, AWideTableRoundTripsIdsBeyondSixteenBits) {
    IdStringMap original;
    loadPairs(original, {{65538, "far"}, {3, "near"}, {65535, "edge"}}, true);
    // Sorted by text, so the ids look unordered. With three texts the id limit is 65535 + 3 * 4 =
    // 65547, which leaves room for 65538.
    EXPECT_EQ(contents(original), (Pairs{{65535, "edge"}, {65538, "far"}, {3, "near"}}));
    const std::string bytes = storedBytes(original, true);
    IdStringMap copy;
    ArchiveReader in(bytes);
    in.wideIds = true;
    copy.load(in);
    EXPECT_EQ(contents(copy), contents(original));
    EXPECT_EQ(copy.intern("new"), 1u);
}

// A 16-bit block cannot hold a larger id: storing one there is refused
// rather than cut to another id.
TEST(IdStringMap, ANarrowBlockRefusesAnIdItCannotHold) {
    IdStringMap table;
    loadPairs(table, {{65536, "wide"}}, true);
    ArchiveWriter out;
    // The writer is left at its narrow default. Cut to 16 bits, 65536 would become 0, an id that
    // load rejects as damage.
    EXPECT_THROW(table.store(out), ArchiveError);
}

// Each slot below the highest id costs memory, so a wide file may not claim
// ids far beyond the texts it holds.
TEST(IdStringMap, AWideBlockWithAnIdFarBeyondItsTextsIsRefused) {
    IdStringMap table;
    table.intern("kept");
    // Ten bytes that claim an id of four billion. One text allows ids up to 65539, so the block is
    // refused and the memory is never claimed.
    const std::string bytes = tableBlock({{4000000000u, "x"}}, true);
    ArchiveReader in(bytes);
    in.wideIds = true;
    EXPECT_THROW(table.load(in), ArchiveError);
    EXPECT_EQ(contents(table), (Pairs{{1, "kept"}}));
}
