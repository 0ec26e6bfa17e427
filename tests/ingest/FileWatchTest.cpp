// The wait ends for a change to a file named, not for one beside it, and a
// folder that is not there yet is looked at as often as polling would.
#include "ingest/FileWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FileWatchTest, WakesForTheFileNamedAndNotForAnotherInItsFolder) {
    testing::ScratchFolder folder;
    FileWatch watch({folder.file("access.log")});
    ASSERT_TRUE(watch.usesInotify());
    std::ofstream(folder.file("error.log")) << "busy\n";
    const auto before = Clock::now();
    EXPECT_FALSE(watch.wait(300ms).changed);
    EXPECT_GE(Clock::now() - before, 250ms);

    std::ofstream(folder.file("access.log")) << "line\n";
    EXPECT_TRUE(watch.wait(5s).changed);
}

TEST(FileWatchTest, AMissingFolderIsLookedAtEveryPollInterval) {
    testing::ScratchFolder folder;
    FileWatch watch({folder.file("not-yet/access.log")});
    const auto before = Clock::now();
    EXPECT_TRUE(watch.wait(10s).changed);
    EXPECT_LT(Clock::now() - before, 2s);
}

TEST(FileWatchTest, PollingSaysToLookAfterEachInterval) {
    testing::ScratchFolder folder;
    FileWatch watch({folder.file("access.log")}, FileWatch::Mode::Polling);
    EXPECT_FALSE(watch.usesInotify());
    EXPECT_TRUE(watch.wait(10s).changed);
}

}  // namespace
}  // namespace trawlex
