// The fields of one hit as the Record Details dialog shows them.
#include <gtest/gtest.h>

#include "support/BookFixture.h"
#include "core/StatusText.h"
#include "views/RecordDetails.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

// The base fixture belongs to the book tests; makeHit here takes the time as text, unlike the one
// in TestRecords.h.
class RecordDetailsTest : public testing::BookTest {};

TEST_F(RecordDetailsTest, ShowsEveryFieldOfTheHit) {
    const RecordPtr hit = testing::makeHit({.when = "2024-03-05 14:07:09", .file = "/docs/a.htm", .ip = "10.1.2.3",
                                            .code = 404, .bytes = 1234567, .referrer = "http://www.example.com/x",
                                            .requestType = "POST", .userAgent = "Agent/1.0"});
    // The date order is passed as an argument: YearMonthDay gives 5 March 2024 as 24/03/05.
    const RecordDetails details = recordDetails(*hit, YearMonthDay);
    EXPECT_EQ(details.dateTime, "24/03/05-14:07:09");
    EXPECT_EQ(details.ipAddress, "10.1.2.3");
    EXPECT_EQ(details.page, "/docs/a.htm");
    EXPECT_EQ(details.referrer, "http://www.example.com/x");
    // The hit above names no domain; the expected text is the host part of its referrer.
    EXPECT_EQ(details.domain, "www.example.com");
    EXPECT_EQ(details.request, "POST");
    EXPECT_EQ(details.userAgent, "Agent/1.0");
    EXPECT_EQ(details.code, "404");
    EXPECT_EQ(details.bytes, "1,234,567");

    // recordDetails reads this process-wide switch when it is called, so the same hit now gives
    // the status text where it gave "404" before.
    showTextCodes = true;
    EXPECT_EQ(recordDetails(*hit, DayMonthYear).code, statusText(404));
    EXPECT_EQ(recordDetails(*hit, DayMonthYear).dateTime, "05/03/24-14:07:09");
}

}  // namespace
}  // namespace trawlex
