// End to end: `show` of a log and of the database read from it, in one read
// or appended in two, print the same visits. The log's lines are out of the
// order the database keeps: hits of one second in another file order, and
// hits written a few seconds after later ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

std::string hit(const std::string& address, const std::string& when, const std::string& file) {
    return address + " - - [05/Jan/2004:" + when + " +0000] \"GET " + file + " HTTP/1.1\" 200 100 \"-\" \"A\"\n";
}

const std::string FirstPart = hit("10.0.0.1", "10:00:00", "/index.html") + hit("10.0.0.1", "10:00:00", "/") +
                              hit("10.0.0.1", "10:10:00", "/docs/") + hit("10.0.0.2", "10:20:05", "/b.html") +
                              hit("10.0.0.2", "10:20:02", "/a.html") + hit("10.0.0.2", "10:30:00", "/c.html");
const std::string SecondPart = hit("10.0.0.2", "12:00:09", "/x.html") + hit("10.0.0.2", "12:00:03", "/y.html");

class SameVisitsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.write("first.log", FirstPart);
        sandbox.write("second.log", SecondPart);
        sandbox.write("whole.log", FirstPart + SecondPart);
    }
    CliRun run(const std::vector<std::string>& args) {
        const CliRun r = sandbox.run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    // Every view that shows visits, as CSV.
    std::string visits(const std::string& input) {
        return run({"show", input, "--view", "Entry Pages", "--format", "csv"}).out +
               run({"show", input, "--type", "record", "--columns", "IP Address,Date,File,Entry Page,Exit Page",
                    "--format", "csv"})
                   .out +
               run({"show", input, "--format", "csv"}).out;
    }

    CliSandbox sandbox;
};

TEST_F(SameVisitsCommand, ALogAndItsDatabaseShowTheSameVisits) {
    const std::string ofLog = visits(sandbox.path("whole.log"));
    EXPECT_NE(ofLog.find("Entry Page,Hits,Order\n/,1,1\n/a.html,1,1\n/y.html,1,1\n"), std::string::npos) << ofLog;
    EXPECT_NE(ofLog.find("Visits,3,"), std::string::npos) << ofLog;

    run({"read", sandbox.path("whole.log"), "--db", sandbox.path("whole.twx")});
    EXPECT_EQ(visits(sandbox.path("whole.twx")), ofLog);

    // Read in two parts, the second appended after the last hit held.
    run({"read", sandbox.path("first.log"), "--db", sandbox.path("parts.twx")});
    run({"read", "--append", sandbox.path("second.log"), "--db", sandbox.path("parts.twx")});
    EXPECT_EQ(visits(sandbox.path("parts.twx")), ofLog);

    // Two logs on one command line.
    run({"read", sandbox.path("first.log"), sandbox.path("second.log"), "--db", sandbox.path("both.twx")});
    EXPECT_EQ(visits(sandbox.path("both.twx")), ofLog);
}

}  // namespace
}  // namespace trawlex::testing
