// read --into without a server: how the lines of a log become batches, and
// which lines a re-read passes over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "book/ProcessState.h"
#include "ingest/LogReader.h"
#include "warehouse/HitTable.h"
#include "warehouse/ReadIntoTable.h"
#include "warehouse/TsvAnswer.h"
#include "warehouse/RecordingTransport.h"

namespace trawlex::warehouse {
namespace {

// Serves a log from memory through the LogSource interface: each read copies the next bytes and
// moves on, and once the text is used up it returns 0.
class TextSource : public LogSource {
public:
    explicit TextSource(std::string text) : text(std::move(text)) {}
    std::size_t read(char* buf, std::size_t n) override {
        // at never passes text.size(), so the subtraction cannot wrap below zero.
        const std::size_t count = std::min(n, text.size() - at);
        std::memcpy(buf, text.data() + at, count);
        at += count;
        return count;
    }
    uint64_t size() const override { return text.size(); }

private:
    std::string text;
    std::size_t at = 0;
};

// One log line with its newline. Only day and file vary, so the date alone decides the month of a
// hit.
std::string hit(const char* day, const char* file) {
    return std::string("10.0.0.1 - - [") + day + ":10:00:00 +0000] \"GET " + file + " HTTP/1.1\" 200 5 \"-\" \"a\"\n";
}

// Lines 1-2 in January, line 3 not a hit, lines 4-7 in February.
const std::string Log = hit("30/Jan/2024", "/1") + hit("31/Jan/2024", "/2") + "garbage\n" + hit("01/Feb/2024", "/4") +
                        hit("02/Feb/2024", "/5") + hit("03/Feb/2024", "/6") + hit("04/Feb/2024", "/7");

// The (first, last) batch lines of each row of each INSERT.
std::vector<std::vector<std::pair<std::string, std::string>>> batchesSent(const testing::RecordingTransport& transport) {
    std::vector<std::vector<std::pair<std::string, std::string>>> batches;
    for (const auto& insert : transport.inserts()) {
        // Every column named, in the order the rows hold them.
        std::string names;
        // The expected list is built from hitColumns() itself, so a column added there is followed
        // here without an edit.
        for (const HitColumn& column : hitColumns()) names += (names.empty() ? "" : ", ") + std::string(column.name);
        EXPECT_EQ(insert.query, "INSERT INTO web.hits (" + names + ") FORMAT TabSeparated");
        auto& rows = batches.emplace_back();
        for (const TsvRow& row : parseTsvAnswer(insert.body)) {
            EXPECT_EQ(row.size(), hitColumns().size());
            // The batch's first and last line are the last two columns, so they are taken from the
            // end, whatever comes before them.
            rows.emplace_back(row[row.size() - 2], row[row.size() - 1]);
        }
    }
    return batches;
}

class ReadIntoTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        address.database = "web";
        address.table = "hits";
    }
    WarehouseAddress address;
    testing::RecordingTransport transport;
};

TEST_F(ReadIntoTableTest, ABatchHoldsOneMonthAndAtMostTheRowsAsked) {
    HitTable table(transport, address);
    TextSource source(Log);
    const IntoTableCounts counts = readIntoTable(table, source, "/logs/a.log", DateTime{}, DateTime{}, 3);
    EXPECT_EQ(counts.hits, 6u);
    EXPECT_EQ(counts.notUnderstood, 1u);
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const auto batches = batchesSent(transport);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0], (Rows{{"1", "2"}, {"1", "2"}}));                    // January ends the first
    EXPECT_EQ(batches[1], (Rows{{"4", "6"}, {"4", "6"}, {"4", "6"}}));        // three rows at most
    EXPECT_EQ(batches[2], (Rows{{"7", "7"}}));
    // The held batches are asked for by the log's name, as a literal.
    EXPECT_NE(transport.requests.front().query.find("WHERE source_file = '/logs/a.log'"), std::string::npos);
}

TEST_F(ReadIntoTableTest, LinesOfTheBatchesHeldArePassedOver) {
    transport.answer = [](const std::string& query) {
        return query.find("DISTINCT batch_first_line") != std::string::npos ? std::string("4\t5\n1\t2\n") : std::string();
    };
    HitTable table(transport, address);
    TextSource source(Log);
    const IntoTableCounts counts = readIntoTable(table, source, "/logs/a.log", DateTime{}, DateTime{}, 100);
    EXPECT_EQ(counts.skipped, 4u);
    EXPECT_EQ(counts.hits, 2u);
    const auto batches = batchesSent(transport);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].size(), 2u);
    EXPECT_EQ(batches[0][0], std::make_pair(std::string("6"), std::string("7")));
}

TEST_F(ReadIntoTableTest, AFailedInsertStopsTheReadAtThatBatch) {
    int inserts = 0;
    transport.answer = [&](const std::string& query) -> std::string {
        if (query.rfind("INSERT", 0) == 0 && ++inserts == 2) throw WarehouseError("gone");
        return {};
    };
    HitTable table(transport, address);
    TextSource source(Log);
    EXPECT_THROW(readIntoTable(table, source, "/logs/a.log", DateTime{}, DateTime{}, 3), WarehouseError);
    EXPECT_EQ(inserts, 2);  // nothing sent after the failure
}

TEST(HeldLines, RangesAreInclusive) {
    const std::vector<BatchLines> held{{1, 3}, {10, 10}, {20, 25}};
    for (const uint64_t line : {1, 2, 3, 10, 20, 25}) EXPECT_TRUE(isHeld(held, line)) << line;
    for (const uint64_t line : {0, 4, 9, 11, 19, 26}) EXPECT_FALSE(isHeld(held, line)) << line;
}

}  // namespace
}  // namespace trawlex::warehouse
