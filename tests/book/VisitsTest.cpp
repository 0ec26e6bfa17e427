/*
 * Checks how processVisits() groups the page hits of an address into visits, by reading the
 * visitEntry and visitExit links it leaves on the records. Every test fills a fresh book before
 * running the pass, because the pass works on the records already there. A table of cases runs it
 * over whole books, with positions() turning the links into list indexes that can be compared. The
 * later tests run it from a given time after more hits were appended, or a second time after the
 * list of page extensions has changed. The test then still holds the records it added, so it can
 * see which links changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/RecordBook.h"
#include "support/BookFixture.h"

namespace trawlex {
namespace {

using testing::appendHits;
using testing::at;
using testing::BookTest;
using testing::Hit;

// Where the links of each hit point, as positions in the list of hits; -1 for
// a null link. Exits are checked on entry hits only, where they mean something.
std::vector<int> positions(const std::vector<RecordPtr>& hits, bool exits) {
    // Compares addresses of records, not their contents, so two hits with equal fields are still
    // told apart.
    auto positionOf = [&hits](const Record* r) {
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].get() == r) return static_cast<int>(i);
        }
        return r ? -2 : -1;  // -2: a record outside the list
    };
    std::vector<int> result;
    for (const RecordPtr& hit : hits) {
        if (!exits) {
            result.push_back(positionOf(hit->visitEntry));
        } else if (hit->visitEntry == hit.get()) {
            // Hits that enter no visit are skipped, so this list can be shorter than the list of
            // hits.
            result.push_back(positionOf(hit->visitExit));
        }
    }
    return result;
}

// One row of the table. For entries {0, 0, 2} the entry hits are at positions 0 and 2, so exits
// {1, 2} means the first visit ends at hit 1 and the second at its own entry.
struct VisitCase {
    const char* name;
    std::vector<Hit> hits;     // in list order
    std::vector<int> entries;  // per hit
    std::vector<int> exits;    // per entry hit, in list order
};

class VisitPassTest : public BookTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(VisitPassTest, LinksEachPageHitToItsVisit) {
    RecordBook book;
    std::vector<RecordPtr> hits;
    for (const Hit& hit : GetParam().hits) {
        hits.push_back(testing::makeHit(hit));
        // The test keeps its own pointer to each record, so positions refer to the order of the
        // table whatever order the book uses.
        book.addRecord(hits.back());
    }
    // An empty DateTime makes the pass cover the whole book.
    book.processVisits(DateTime{});
    EXPECT_EQ(positions(hits, false), GetParam().entries);
    EXPECT_EQ(positions(hits, true), GetParam().exits);
}

Hit page(const char* when, const char* ip = "10.0.0.1", const char* file = "/p.htm") {
    return Hit{.when = when, .file = file, .ip = ip};
}

// A visit goes on while the gap to the address's previous page is at most 1800 seconds: 10:00:00
// to 10:30:00 is exactly that, 10:30:00 to 11:00:01 is one more and starts a visit. Four pages 25
// minutes apart stay together though they span 75 minutes. An image at 10:20 does not bridge 10:00
// and 10:40, and its own link stays null. The name of each case becomes part of the test name, so
// it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisitPassTest,
    ::testing::Values(
        VisitCase{"GapOfExactly1800SecondsContinues",
                  {page("2024-03-01 10:00:00"), page("2024-03-01 10:30:00"), page("2024-03-01 11:00:01")},
                  {0, 0, 2},
                  {1, 2}},
        VisitCase{"VisitRunsPastMidnight",
                  {page("2024-03-01 23:50:00"), page("2024-03-02 00:10:00")},
                  {0, 0},
                  {1}},
        VisitCase{"GapCountsFromThePreviousPageNotTheEntry",
                  {page("2024-03-01 10:00:00"), page("2024-03-01 10:25:00"), page("2024-03-01 10:50:00"),
                   page("2024-03-01 11:15:00")},
                  {0, 0, 0, 0},
                  {3}},
        VisitCase{"ImagesNeitherJoinNorSplitVisits",
                  {page("2024-03-01 10:00:00"), Hit{.when = "2024-03-01 10:20:00", .file = "/i.gif"},
                   page("2024-03-01 10:40:00")},
                  {0, -1, 2},
                  {0, 2}},
        VisitCase{"AddressesAreIndependent",
                  {page("2024-03-01 10:00:00", "1.1.1.1"), page("2024-03-01 10:05:00", "2.2.2.2"),
                   page("2024-03-01 10:20:00", "1.1.1.1"), page("2024-03-01 11:00:00", "2.2.2.2")},
                  {0, 1, 0, 3},
                  {2, 1, 3}},
        VisitCase{"AHitEarlierThanTheLastPageStartsANewVisit",
                  {page("2024-03-01 09:00:00", "2.2.2.2"), page("2024-03-01 10:30:00"),
                   page("2024-03-01 10:00:00")},
                  {0, 1, 2},
                  {0, 1, 2}},
        VisitCase{"ANameWithoutExtensionIsAPage",
                  {page("2024-03-01 10:00:00", "10.0.0.1", "/"), page("2024-03-01 10:10:00")},
                  {0, 0},
                  {1}}),
    [](const ::testing::TestParamInfo<VisitCase>& info) { return std::string(info.param.name); });

using VisitsTest = BookTest;

TEST_F(VisitsTest, AnEmptyBookHasNothingToDo) {
    RecordBook book;
    book.processVisits(at("2024-03-01 10:00:00"));
    EXPECT_TRUE(book.records.empty());
}

TEST_F(VisitsTest, AppendingContinuesAnOpenVisitAndLeavesEarlierHitsAsTheyWere) {
    RecordBook book;
    auto first = appendHits(book, {page("2024-03-01 09:00:00", "2.2.2.2"), page("2024-03-01 10:00:00"),
                                   page("2024-03-01 10:05:00")});
    book.processVisits(DateTime{});
    // Earlier hits keep whatever an earlier pass made of them, even when a
    // pass over everything would group them otherwise.
    first[2]->visitEntry = first[2].get();
    // After these two changes the links say that the pages at 10:00 and 10:05 are separate visits,
    // which their five-minute gap alone would not give.
    first[1]->visitExit = first[1].get();

    auto later = appendHits(book, {page("2024-03-01 10:30:00"), page("2024-03-01 11:00:00", "2.2.2.2")});
    // Starts at the first appended hit. What came before is replayed to find the visits still
    // open, without being grouped anew.
    book.processVisits(later[0]->dateTime);

    EXPECT_EQ(first[0]->visitEntry, first[0].get());
    EXPECT_EQ(first[1]->visitEntry, first[1].get());
    EXPECT_EQ(first[1]->visitExit, first[1].get());
    EXPECT_EQ(first[2]->visitEntry, first[2].get());
    // 10:30 is 25 minutes after 10:05, so the hit joins. Its entry is the altered first[2] and not
    // first[1], which shows that the replay follows the stored links.
    EXPECT_EQ(later[0]->visitEntry, first[2].get()) << "joins the visit the replay found open";
    // The one link of an earlier hit that does change: the exit of an open visit moves on to its
    // newest page.
    EXPECT_EQ(first[2]->visitExit, later[0].get());
    EXPECT_EQ(later[1]->visitEntry, later[1].get()) << "two hours after the address's last page";
    EXPECT_EQ(first[0]->visitExit, first[0].get());
    EXPECT_EQ(later[1]->visitExit, later[1].get());
}

TEST_F(VisitsTest, AppendingAfterALongGapClosesTheEarlierVisitAtItsLastPage) {
    RecordBook book;
    auto first = appendHits(book, {page("2024-03-01 10:00:00"), page("2024-03-01 10:05:00")});
    book.processVisits(DateTime{});
    first[0]->visitExit = nullptr;  // as if the earlier pass had left it open

    auto later = appendHits(book, {page("2024-03-01 12:00:00")});
    book.processVisits(later[0]->dateTime);
    EXPECT_EQ(later[0]->visitEntry, later[0].get());
    // 12:00 is 115 minutes after 10:05, so a new visit begins, and the missing exit is filled in
    // with the last page before the gap.
    EXPECT_EQ(first[0]->visitExit, first[1].get());
}

TEST_F(VisitsTest, TheVisitPassTakesPagesFromTheExtensionListInForce) {
    RecordBook book;
    auto hits = appendHits(book, {page("2024-03-01 10:00:00", "10.0.0.1", "/a.txt"),
                                  page("2024-03-01 10:10:00", "10.0.0.1", "/b.txt")});
    book.processVisits(DateTime{});
    EXPECT_EQ(hits[1]->visitEntry, nullptr);

    pageExtensions.push_back("txt");
    // The second pass covers the same records again and has to decide anew which are pages; isPage
    // as set by the first pass would leave both out.
    book.processVisits(DateTime{});
    EXPECT_TRUE(hits[1]->isPage);
    EXPECT_EQ(hits[1]->visitEntry, hits[0].get());
    EXPECT_EQ(hits[0]->visitExit, hits[1].get());
}

}  // namespace
}  // namespace trawlex
