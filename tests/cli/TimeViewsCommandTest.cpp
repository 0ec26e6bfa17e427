// End to end: the built-in views of when people visit in `show`, `views`,
// `view add --from` and `chart`.
#include <gtest/gtest.h>

#include <string>

#include "book/ProcessState.h"
#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// Two days: a visit across midnight, one client with two agents, an image.
const char* const AcrossMidnightLog =
    "10.0.0.1 - - [01/Mar/2024:23:50:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"\n"
    "10.0.0.1 - - [01/Mar/2024:23:55:00 +0000] \"GET /logo.gif HTTP/1.0\" 200 2048 \"-\" \"Firefox\"\n"
    "10.0.0.1 - - [02/Mar/2024:00:10:00 +0000] \"GET /news.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"\n"
    "10.0.0.2 - - [02/Mar/2024:09:00:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"\n"
    "10.0.0.2 - - [02/Mar/2024:09:01:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Chrome\"\n"
    "10.0.0.2 - - [02/Mar/2024:11:00:00 +0000] \"GET /index.htm HTTP/1.0\" 200 1024 \"-\" \"Firefox\"\n";

class TimeViewsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.write("access.log", AcrossMidnightLog);
        const CliRun read = sandbox.run({"read", sandbox.path("access.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }
    // GoogleTest calls this after a failed ASSERT too, so the reset is not skipped.
    void TearDown() override { resetProcessState(); }

    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

TEST_F(TimeViewsCommand, OneCommandShowsVisitsAndVisitorsPerDay) {
    const CliRun run = sandbox.run({"show", db, "--view", "Days", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Day,Hits,Visits,Visitors,Total KBytes,Order\n"
              "01/03/2024,2,1,1,3,2\n"
              "02/03/2024,4,2,3,4,1\n");
}

// Weekday and Hour are those of the visit's start, so the visit across midnight appears under
// Friday 23. Hits counts visits here: that row shows 1 although the visit has more than one
// request.
TEST_F(TimeViewsCommand, AVisitsViewCanShowTheDayAndSortsByTime) {
    const CliRun run = sandbox.run({"show", db, "--type", "visits", "--columns", "Weekday,Hour", "--sort",
                                    "Weekday,Hour", "--format", "tsv"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Weekday\tHour\tHits\tOrder\n"
              "Friday\t23\t1\t1\n"
              "Saturday\t09\t1\t1\n"
              "Saturday\t11\t1\t1\n");
}

TEST_F(TimeViewsCommand, ABuiltInViewSavedAsOnesOwnIsStoredAndCannotBeDeletedAsBuiltIn) {
    const std::string classic = sandbox.read("site.twx");
    CliRun run = sandbox.run({"view", "delete", "Days", "--db", db, "--type", "summary"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("'Days' is a built-in view"), std::string::npos) << run.err;
    EXPECT_EQ(sandbox.read("site.twx"), classic);

    // In `view add`, --from names the view to copy, here in lower case, whereas in `chart` it is a
    // start date.
    run = sandbox.run({"view", "add", "My Days", "--db", db, "--type", "summary", "--from", "days"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = sandbox.run({"views", db});
    EXPECT_NE(run.out.find("  My Days\n      columns: Day, Hits, Visits, Visitors, Total KBytes, Order\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  Days (built in)\n"), std::string::npos);
    const std::string saved = sandbox.read("site.twx");
    // The length is given explicitly because the seventh byte is zero, where a plain C string
    // would end.
    EXPECT_EQ(saved.substr(0, 8), std::string("\x14\xAE\x47\xE1\x7A\x14\x00\x40", 8));  // 2.01

    run = sandbox.run({"view", "delete", "My Days", "--db", db, "--type", "summary"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Deleting the view brings back the earlier file byte for byte, its first eight bytes
    // included.
    EXPECT_EQ(sandbox.read("site.twx"), classic);
}

TEST_F(TimeViewsCommand, ChartsOfTheHoursAndOfVisitorsPerDay) {
    CliRun run = sandbox.run({"chart", db, "--view", "Hours of the Day", "--measure", "visitors", "-o",
                              sandbox.path("hours.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string hours = sandbox.read("hours.svg");
    EXPECT_NE(hours.find("Hours of the Day: Visitors"), std::string::npos);
    // The range from January to June has 182 days. Although --daily is asked for, the title below
    // says "per week", so over this range the visits are grouped by week.
    run = sandbox.run({"chart", db, "--type", "total", "--rows", "Hits", "--daily", "--from", "01/01/24", "--to",
                       "30/06/24", "--measure", "visits", "-o", sandbox.path("weeks.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(sandbox.read("weeks.svg").find("Total Summary: Visits per week"), std::string::npos);
    run = sandbox.run({"chart", db, "--view", "Days", "--measure", "people", "-o", sandbox.path("x.svg")});
    EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace trawlex::testing
