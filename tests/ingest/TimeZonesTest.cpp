/*
 * Checks how the times of log lines are turned into the zone chosen for display. A test sets that
 * zone with setShownZone, scans a line and compares the date and time left in the fields with the
 * expected local time. The zone is state of the whole process, so the fixture resets it around
 * each test, and the zone has to be set before the scan. The last tests cover names and zone data
 * that must be refused with std::invalid_argument.
 */
#include "ingest/TimeZones.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "ingest/LineParser.h"
#include "ingest/LogLayout.h"

namespace trawlex {
namespace {

class TimeZonesTest : public ::testing::Test {
protected:
    // Without the reset a zone set by one test would still convert the times of the next, and the
    // tests that start from times as written would depend on the order they run in.
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    // The time scanLine gives a combined line written at `stamp`.
    static DateTime readAt(const std::string& stamp, const DateTime& start = {}, const DateTime& end = {},
                           LineResult expected = LineResult::Accepted) {
        const std::string line = "1.2.3.4 - - [" + stamp + R"(] "GET / HTTP/1.1" 200 1 "-" "A")";
        LineFields fields;
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void. The stamp is printed because all callers share this line.
        EXPECT_EQ(scanLine(line, fields, start, end), expected) << stamp;
        return fields.dateTime;
    }
};

DateTime at(int day, int month, int year, int h, int m, int s) {
    DateTime dt;
    // The order is day, month, year, and set reports whether it took the date, so a mistyped
    // expected date fails here and not as a puzzling mismatch later.
    EXPECT_TRUE(dt.date.set(day, month, year));
    dt.time.set(h, m, s);
    return dt;
}

TEST_F(TimeZonesTest, AsWrittenKeepsTheTimeAndUtcTakesOffTheOffset) {
    EXPECT_EQ(readAt("05/Jan/2024:13:55:36 +0100"), at(5, 1, 2024, 13, 55, 36));
    setShownZone("UTC");
    EXPECT_EQ(readAt("05/Jan/2024:13:55:36 +0100"), at(5, 1, 2024, 12, 55, 36));
    // An offset is subtracted, so a negative one moves the time on: 13:55:36 plus 5:30 is
    // 19:25:36.
    EXPECT_EQ(readAt("05/Jan/2024:13:55:36 -0530"), at(5, 1, 2024, 19, 25, 36));
    EXPECT_EQ(readAt("01/Jan/2024:00:30:00 +0100"), at(31, 12, 2023, 23, 30, 0)) << "into the day before";
    EXPECT_EQ(shownZoneSetting(), "UTC");
}

// Berlin moves its clocks on at 01:00 UTC on 31 March 2024 and back at
// 01:00 UTC on 27 October; lines written in UTC and in New York land on
// either side of each change.
TEST_F(TimeZonesTest, NamedZoneFollowsDaylightSavingChanges) {
    setShownZone("Europe/Berlin");
    struct Case {
        std::string stamp;
        DateTime shown;
    };
    // In spring 00:59:59 UTC shows as 01:59:59 and one second later as 03:00:00. In autumn
    // 00:59:59 UTC shows as 02:59:59 and one second later as 02:00:00, so the shown time goes back
    // while real time goes on. 21:00 at -0400 is 01:00 UTC the next day, the moment of the change
    // itself.
    const std::vector<Case> cases = {
        {"31/Mar/2024:00:59:59 +0000", at(31, 3, 2024, 1, 59, 59)},
        {"31/Mar/2024:01:00:00 +0000", at(31, 3, 2024, 3, 0, 0)},
        {"30/Mar/2024:21:00:00 -0400", at(31, 3, 2024, 3, 0, 0)},
        {"27/Oct/2024:00:59:59 +0000", at(27, 10, 2024, 2, 59, 59)},
        {"27/Oct/2024:01:00:00 +0000", at(27, 10, 2024, 2, 0, 0)},
        {"15/Jul/2024:12:00:00 +0200", at(15, 7, 2024, 12, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(readAt(c.stamp), c.shown) << c.stamp;
}

// The read range is typed in the zone shown, so it is compared after the
// conversion.
TEST_F(TimeZonesTest, TheReadRangeIsInTheShownZone) {
    setShownZone("UTC");
    const DateTime start = at(5, 1, 2024, 0, 0, 0);
    // 00:30 at +0100 is 23:30 UTC on 4 January, before the start, while 01:30 is 00:30 UTC on the
    // 5th. As written both would lie after the start, so only a comparison made after the
    // conversion tells them apart. The empty end sets no upper limit.
    readAt("05/Jan/2024:00:30:00 +0100", start, {}, LineResult::OutsideRange);
    readAt("05/Jan/2024:01:30:00 +0100", start, {}, LineResult::Accepted);
}

// Layouts other than scanLine's convert the same way, W3C's UTC included.
TEST_F(TimeZonesTest, OtherLayoutsConvertToo) {
    setShownZone("America/New_York");
    const auto json = makeLayout(LayoutPreset::JsonLines);
    LineFields f;
    ASSERT_EQ(json->scan(R"({"time_iso8601":"2024-07-01T12:00:00+02:00","status":200})", f, {}, {}),
              LineResult::Accepted);
    // 12:00 at +02:00 is 10:00 UTC, and New York is four hours behind in July. The January line
    // below is five hours behind, so 12:00 UTC becomes 07:00.
    EXPECT_EQ(f.dateTime, at(1, 7, 2024, 6, 0, 0));
    const auto w3c = makeLayout(LayoutPreset::W3c);
    // The #Fields line names the columns for the lines after it, so the same layout object has to
    // scan it before the data line.
    w3c->scan("#Fields: date time c-ip", f, {}, {});
    ASSERT_EQ(w3c->scan("2024-01-05 12:00:00 10.0.0.1", f, {}, {}), LineResult::Accepted);
    EXPECT_EQ(f.dateTime, at(5, 1, 2024, 7, 0, 0));
}

TEST_F(TimeZonesTest, NamesThatAreNoZonesAreRefused) {
    // A zone name must not work as a free path: absolute names and names with ".." are refused,
    // even "Europe/../Europe/Berlin", which as a path would lead to a real zone.
    for (const char* name : {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Europe/../Europe/Berlin", "a b"}) {
        EXPECT_THROW(setShownZone(name), std::invalid_argument) << name;
    }
    EXPECT_EQ(shownZoneMode(), ZoneMode::AsWritten) << "a refused name changes nothing";
}

TEST_F(TimeZonesTest, DamagedZoneFilesAreRefused) {
    EXPECT_THROW(ZoneRules::fromTzif(""), std::invalid_argument);
    EXPECT_THROW(ZoneRules::fromTzif("TZif2" + std::string(10, '\0')), std::invalid_argument);
    // A complete 44-byte header: the magic, 16 zero bytes and six counts of four bytes, each at
    // its largest value, with no data behind them. The counts have to be checked against the size
    // of the data before they are used. The two cases above stop before the header is complete.
    std::string huge = "TZif" + std::string(16, '\0');
    for (int i = 0; i < 6; ++i) huge += std::string("\xff\xff\xff\xff", 4);
    EXPECT_THROW(ZoneRules::fromTzif(huge), std::invalid_argument);
}

}  // namespace
}  // namespace trawlex
