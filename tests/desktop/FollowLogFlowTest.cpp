// Log > Follow Log... in the running program while this test writes the
// log: the new hits come into the view shown, its selection kept, and the
// status bar says what is followed; Stop Following ends it; a database that
// another program follows (holds locked) is not followed here too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include <wx/utils.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string hit(const std::string& time, const std::string& file) {
    return "10.0.0.1 - - [02/Mar/2024:" + time + " +0000] \"GET " + file + " HTTP/1.1\" 200 100 \"-\" \"A\"\n";
}

// Lets events run until the condition holds, for up to six seconds (the
// logs are read every two).
bool eventually(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        letEventsRun();
        wxMilliSleep(20);
    }
    return true;
}

class FollowLogFlow : public ::testing::Test {
protected:
    void SetUp() override {
        doc().Modify(false);
        database = makeDatabase("follow.twx", pageHits(3, 3));
        ASSERT_TRUE(openDatabase(database));
        log = scratchFolder() + "/growing.log";
        std::ofstream(log, std::ios::trunc) << hit("09:00:00", "/before.htm");  // there already: not added
    }
    void TearDown() override {
        if (commandEnabled(cmd::StopFollowing)) postCommand(cmd::StopFollowing);
    }
    void append(const std::string& lines) const { std::ofstream(log, std::ios::app) << lines; }

    std::string database;
    std::string log;
};

TEST_F(FollowLogFlow, NewHitsComeIntoTheViewShownWithItsSelectionKept) {
    wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    wxTEST_DIALOG(postCommand(cmd::FollowLog), ChooseFile(log));
    EXPECT_EQ(statusText(2), "Following 1 log");
    EXPECT_TRUE(commandEnabled(cmd::StopFollowing));
    list().SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const long itemsBefore = list().GetItemCount();

    append(hit("10:00:00", "/new1.htm") + hit("10:00:01", "/new2.htm"));
    ASSERT_TRUE(eventually([] { return book().records.size() == 5; })) << book().records.size();
    EXPECT_EQ(list().GetItemCount(), itemsBefore + 2);
    EXPECT_EQ(view().selectedRowIndices(), (std::vector<long>{1}));
    EXPECT_TRUE(doc().IsModified());
    EXPECT_TRUE(eventually([] { return statusText(2).rfind("Following 1 log, last line ", 0) == 0; })) << statusText(2);

    postCommand(cmd::StopFollowing);
    EXPECT_EQ(statusText(2), "");
    EXPECT_FALSE(commandEnabled(cmd::StopFollowing));
    append(hit("10:00:02", "/after.htm"));
    wxMilliSleep(2500);
    letEventsRun();
    EXPECT_EQ(book().records.size(), 5u);
}

TEST_F(FollowLogFlow, ADatabaseAnotherProgramFollowsIsNotFollowedHere) {
    const int fd = ::open(database.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running watch holds it
    wxTEST_DIALOG(postCommand(cmd::FollowLog), ChooseFile(log),
                  ExpectMessageContaining(wxOK, "is being followed by another program"));
    ::close(fd);
    EXPECT_FALSE(commandEnabled(cmd::StopFollowing));
    EXPECT_EQ(statusText(2), "");
}

TEST_F(FollowLogFlow, WhileFollowingTheDatabaseIsLockedAgainstOtherWriters) {
    wxTEST_DIALOG(postCommand(cmd::FollowLog), ChooseFile(log));
    const int fd = ::open(database.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    postCommand(cmd::StopFollowing);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

}  // namespace
}  // namespace trawlex
