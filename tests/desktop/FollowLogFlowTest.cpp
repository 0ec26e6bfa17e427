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
#include "core/FileLock.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxText.h"
#include "desktop/list/TrawlexView.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string hit(const std::string& time, const std::string& file) {
    return "10.0.0.1 - - [02/Mar/2024:" + time + " +0000] \"GET " + file + " HTTP/1.1\" 200 100 \"-\" \"A\"\n";
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

// Saving while following writes the database the program holds itself, and
// the lock stays on the file the save wrote.
TEST_F(FollowLogFlow, SaveWhileFollowingWritesTheFileAndKeepsItLocked) {
    wxTEST_DIALOG(postCommand(cmd::FollowLog), ChooseFile(log));
    append(hit("10:00:00", "/new1.htm"));
    ASSERT_TRUE(eventually([] { return book().records.size() == 4; }));
    const FileIdentity before = identityOf(database);
    postCommand(wxID_SAVE);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_NE(identityOf(database), before);
    const int fd = ::open(database.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the saved file is not held";
    postCommand(cmd::StopFollowing);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// A database a watch follows opens read-only: the title and the status bar
// say so, and Save asks for another name, leaving the watch's file alone.
TEST(FollowedDatabase, OpensReadOnlyAndSaveGoesToSaveAs) {
    doc().Modify(false);
    const std::string database = makeDatabase("followed.twx", pageHits(3, 3));
    const int fd = ::open(database.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running watch holds it
    ASSERT_TRUE(openDatabase(database));
    EXPECT_TRUE(doc().isReadOnly());
    EXPECT_NE(fromWx(frame().GetTitle()).find("followed.twx (read-only)"), std::string::npos)
        << fromWx(frame().GetTitle());
    EXPECT_EQ(statusText(0).rfind("Read-only: ", 0), 0u) << statusText(0);
    EXPECT_NE(statusText(0).find("process " + std::to_string(::getpid())), std::string::npos) << statusText(0);

    const std::string before = fileBytes(database);
    const std::string elsewhere = scratchFolder() + "/mine.twx";
    doc().Modify(true);
    wxTEST_DIALOG(postCommand(wxID_SAVE), ChooseFile(elsewhere));
    EXPECT_EQ(fileBytes(database), before);
    EXPECT_EQ(fileBytes(elsewhere), before);
    EXPECT_EQ(fromWx(doc().GetFilename()), elsewhere);
    EXPECT_FALSE(doc().isReadOnly());
    ::close(fd);
}

}  // namespace
}  // namespace trawlex
