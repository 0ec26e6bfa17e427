// A database read from the combined fixture log by `trawlex-cli read`, and
// `show` on it: the starting point of the end-to-end tests of what is shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace trawlex::testing {

class FixtureDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        const CliRun read = sandbox.run({"read", fixture("combined.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }
    CliRun show(std::vector<std::string> args) {
        args.insert(args.begin(), {"show", db});
        return sandbox.run(args);
    }
    // The CSV of a show that must succeed without a word on standard error.
    std::string csv(std::vector<std::string> args) {
        args.insert(args.end(), {"--format", "csv"});
        const CliRun run = show(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

}  // namespace trawlex::testing
