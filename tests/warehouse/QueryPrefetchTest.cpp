/*
 * Checks that queries sent ahead on connections of their own are each handed out once, and that
 * everything else goes to the live transport. Both sides are scripted and mark their answers
 * "ahead:" or "live:", so the text of an answer tells which way a query went. The connect function
 * given to PrefetchedTransport makes the ahead side, while the requests kept by the live transport
 * show what was left for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "warehouse/QueryPrefetch.h"
#include "warehouse/RecordingTransport.h"

namespace trawlex::warehouse {
namespace {

// The connections made for the queries sent ahead: each answers "ahead:" and
// the query, or fails on "bad"; every query any of them is sent is kept.
struct Connections {
    std::mutex lock;
    std::vector<std::string> sent;
    int made = 0;

    std::function<std::unique_ptr<HttpTransport>()> connect() {
        // The function and each transport it makes point back to this object, so a Connections
        // must outlive the PrefetchedTransport using it; the tests declare it first.
        return [this]() -> std::unique_ptr<HttpTransport> {
            const std::lock_guard<std::mutex> hold(lock);
            ++made;
            auto transport = std::make_unique<testing::RecordingTransport>();
            transport->answer = [this](const std::string& query) {
                // Throws before the query is recorded, so "bad" is never found in sent.
                if (query == "bad") throw WarehouseError("ClickHouse at host:1 refused the request (HTTP 500): no");
                const std::lock_guard<std::mutex> hold(lock);
                sent.push_back(query);
                return "ahead:" + query;
            };
            return transport;
        };
    }
};

testing::RecordingTransport liveTransport() {
    testing::RecordingTransport live;
    live.answer = [](const std::string& query) { return "live:" + query; };
    return live;
}

TEST(QueryPrefetch, AnswersEachQuerySentAheadOnceAndTheRestLive) {
    testing::RecordingTransport live = liveTransport();
    Connections connections;
    {
        PrefetchedTransport prefetched(live, {"A", "B", "C"}, 2, connections.connect());
        EXPECT_EQ(prefetched.post("C", ""), "ahead:C");
        EXPECT_EQ(prefetched.post("A", ""), "ahead:A");
        EXPECT_EQ(prefetched.post("D", ""), "live:D");
        // Asked again: the server is asked again, as without the prefetch.
        EXPECT_EQ(prefetched.post("A", ""), "live:A");
        // Rows to insert always go on the live connection.
        EXPECT_EQ(prefetched.post("B", "rows"), "live:B");
        EXPECT_EQ(prefetched.post("B", ""), "ahead:B");
    }
    // D, the second A and the B with rows, in the order they were asked.
    ASSERT_EQ(live.requests.size(), 3u);
    EXPECT_EQ(live.requests[0].query, "D");
    EXPECT_EQ(live.requests[1].query, "A");
    EXPECT_EQ(live.requests[2].body, "rows");
    // With up to two connections the order in which the queries arrive is not fixed, so they are
    // sorted before comparing.
    std::sort(connections.sent.begin(), connections.sent.end());
    EXPECT_EQ(connections.sent, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_GE(connections.made, 1);
    EXPECT_LE(connections.made, 2);
}

TEST(QueryPrefetch, AnErrorOfAQuerySentAheadIsThrownWhenItIsAsked) {
    testing::RecordingTransport live = liveTransport();
    Connections connections;
    // The failing query comes first on the only connection: it must neither keep "good" from being
    // answered nor surface before "bad" is posted.
    PrefetchedTransport prefetched(live, {"bad", "good"}, 1, connections.connect());
    EXPECT_EQ(prefetched.post("good", ""), "ahead:good");
    try {
        prefetched.post("bad", "");
        FAIL() << "the server's refusal was not thrown";
    } catch (const WarehouseError& error) {
        EXPECT_STREQ(error.what(), "ClickHouse at host:1 refused the request (HTTP 500): no");
    }
    // The refused query is not tried again on the live connection.
    EXPECT_TRUE(live.requests.empty());
}

TEST(QueryPrefetch, AConnectionThatCannotBeMadeIsThrownAtOnce) {
    testing::RecordingTransport live = liveTransport();
    const auto refused = []() -> std::unique_ptr<HttpTransport> {
        throw WarehouseError("cannot reach ClickHouse at host:1");
    };
    EXPECT_THROW(PrefetchedTransport(live, {"A"}, 4, refused), WarehouseError);
    // Nothing to send ahead: no connection is made.
    PrefetchedTransport none(live, {}, 4, refused);
    EXPECT_EQ(none.post("B", ""), "live:B");
}

TEST(QueryPrefetch, TheListingLeavesOutRepeatsAndInserts) {
    ListingTransport listing;
    EXPECT_EQ(listing.post("SELECT 1", ""), "");
    listing.post("INSERT INTO t FORMAT RowBinary", "rows");
    listing.post("SELECT 2", "");
    listing.post("SELECT 1", "");
    // The second SELECT 1 is dropped, and the first keeps its place in the order asked.
    EXPECT_EQ(listing.queries(), (std::vector<std::string>{"SELECT 1", "SELECT 2"}));
}

}  // namespace
}  // namespace trawlex::warehouse
