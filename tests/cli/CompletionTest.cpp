// The bash completion of trawlex-cli offers the names a command takes, read
// from the database on the command line wherever it is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

class Completion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sandbox.run({"read", fixture("combined.log"), "--db", db}).status, 0);
        ASSERT_EQ(sandbox.run({"filter", "add", "My Errors", "--db", db, "--include-codes", "404"}).status, 0);
    }
    // What the completion offers for the word at `cursor` of the words after
    // the program's name, one offer a line.
    std::string offers(const std::vector<std::string>& words, std::size_t cursor) {
        std::string script = std::string("source '") + TRAWLEX_COMPLETION + "'\nCOMP_WORDS=('" + TRAWLEX_CLI + "'";
        for (const std::string& word : words) script += " '" + word + "'";
        script += ")\nCOMP_CWORD=" + std::to_string(cursor + 1) +
                  "\n_trawlex_cli\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
        const CliRun run = sandbox.runProgram("bash", {"-c", script});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

TEST_F(Completion, OffersFilterSetNamesToSelectAndDelete) {
    EXPECT_EQ(offers({"filter", "select", "", "--db", db}, 2), "General\nMy\\ Errors\n");
    EXPECT_EQ(offers({"filter", "delete", "--db", db, "M"}, 4), "My\\ Errors\n");
}

TEST_F(Completion, OffersViewNamesToDeleteOfTheTypeGiven) {
    EXPECT_EQ(offers({"view", "delete", "", "--db", db, "--type", "visits"}, 2), "Entry\\ Pages\n");
    const std::string any = offers({"view", "delete", "--db", db, "F"}, 4);
    EXPECT_NE(any.find("File\\ Summary\n"), std::string::npos) << any;
    EXPECT_EQ(any.find("General"), std::string::npos) << any;
}

TEST_F(Completion, OffersNoNameOnceOneIsGiven) {
    EXPECT_EQ(offers({"filter", "select", "General", "--db", db, "M"}, 5).find("My"), std::string::npos);
}

}  // namespace
}  // namespace trawlex::testing
