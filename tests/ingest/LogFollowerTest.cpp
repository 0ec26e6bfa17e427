// The follower hands out every line written to a log exactly once, across the
// ways a log is rotated, cut and replaced, and waits for a line's end.
#include "ingest/LogFollower.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/ScratchFolder.h"

namespace trawlex {
namespace {

using namespace std::chrono_literals;

class LogFollowerTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the bytes are written and the file closed before the call
    // returns, and the next look can see them. Append mode also creates the file when the name is
    // free, which is how the tests produce the new log after a rename or a removal.
    void append(const std::string& bytes, const std::string& name = "access.log") const {
        std::ofstream(folder.file(name), std::ios::binary | std::ios::app) << bytes;
    }
    // Truncating rewrites the same file under the same name, so the follower meets a file cut in
    // place and not a rotation.
    void replace(const std::string& bytes, const std::string& name = "access.log") const {
        std::ofstream(folder.file(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string log() const { return folder.file("access.log"); }

    // Everything one look hands out.
    static std::string look(LogFollower& follower, FollowEvents* events = nullptr) {
        // The text starts empty for each look, so what is returned was handed out by this one
        // call, and a line given twice would show up in the next comparison.
        std::string lines;
        const FollowEvents seen = follower.readNew(lines);
        if (events) *events = seen;
        return lines;
    }

    testing::ScratchFolder folder;
};

TEST_F(LogFollowerTest, AtEndHandsOutOnlyWhatIsWrittenLaterFromTheNextWholeLine) {
    // The log ends in the middle of a line when following starts. The rest of that line, " ends
    // here", is written later but belongs to an old line, so it is passed over.
    append("old 1\nold 2\nhalf of old 3");
    LogFollower follower(log(), FollowStart::AtEnd);
    EXPECT_EQ(look(follower), "");
    append(" ends here\nnew 1\n");
    EXPECT_EQ(look(follower), "new 1\n");
}

TEST_F(LogFollowerTest, FromStartHandsOutEverything) {
    append("a\nb\n");
    LogFollower follower(log(), FollowStart::FromStart);
    EXPECT_EQ(look(follower), "a\nb\n");
    EXPECT_EQ(look(follower), "");
}

TEST_F(LogFollowerTest, ALineWithoutItsEndWaitsForIt) {
    LogFollower follower(log(), FollowStart::FromStart);
    append("first\nsec");
    EXPECT_EQ(look(follower), "first\n");
    // The piece "sec" has already been seen but not handed out. It must be kept, or read again,
    // until the newline comes, so that "second" appears once and in one piece.
    append("ond");
    EXPECT_EQ(look(follower), "");
    append("\nthird\n");
    EXPECT_EQ(look(follower), "second\nthird\n");
}

TEST_F(LogFollowerTest, AMissingLogIsWaitedForAndReadFromItsStart) {
    // AtEnd only concerns a file that exists when following starts. One that appears later is new
    // as a whole, so its first lines must not be skipped.
    LogFollower follower(log(), FollowStart::AtEnd);
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "");
    EXPECT_TRUE(events.missing);
    append("written before the first look\n");
    EXPECT_EQ(look(follower, &events), "written before the first look\n");
    EXPECT_TRUE(events.appeared);
}

TEST_F(LogFollowerTest, RotationByRenameReadsTheOldFileToItsEndThenTheNewOne) {
    append("1\n");
    // With no grace time the old file is left at the first look that finds a new one under the
    // name. Until then the follower stays with the file it has open, whatever that is called now,
    // so "3" is still read after the rename.
    LogFollower follower(log(), FollowStart::FromStart, 0ms);
    EXPECT_EQ(look(follower), "1\n");
    append("2\n");
    std::filesystem::rename(log(), folder.file("access.log.1"));
    append("3\n", "access.log.1");  // the writer has not reopened the name yet
    EXPECT_EQ(look(follower), "2\n3\n");
    append("4\n");  // the new file
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "4\n");
    EXPECT_TRUE(events.rotated);
    append("5\n");
    EXPECT_EQ(look(follower), "5\n");
}

TEST_F(LogFollowerTest, AFileRotatedAwayIsStillReadForTheGraceTime) {
    append("1\n");
    // Ten seconds is far longer than the test runs, so the old file is still being read after the
    // new one has handed out "2". Writers often keep a rotated file open for a moment.
    LogFollower follower(log(), FollowStart::FromStart, 10s);
    EXPECT_EQ(look(follower), "1\n");
    std::filesystem::rename(log(), folder.file("access.log.1"));
    append("2\n");
    EXPECT_EQ(look(follower), "2\n");
    append("late to the old file\n", "access.log.1");
    EXPECT_EQ(look(follower), "late to the old file\n");
}

TEST_F(LogFollowerTest, ALineCutByARotationIsHandedOutWhenItsFileIsLeft) {
    append("whole\ncut sho");
    LogFollower follower(log(), FollowStart::FromStart, 0ms);
    EXPECT_EQ(look(follower), "whole\n");
    std::filesystem::rename(log(), folder.file("access.log.1"));
    append("next\n");
    // No more of the cut line is expected once its file is left, so it is given a newline and
    // comes before the lines of the new file. Without that newline it would run into "next".
    EXPECT_EQ(look(follower), "cut sho\nnext\n");
}

TEST_F(LogFollowerTest, CopyAndTruncateIsReadAgainFromTheStart) {
    append("1\n2\n");
    LogFollower follower(log(), FollowStart::FromStart);
    EXPECT_EQ(look(follower), "1\n2\n");
    std::filesystem::copy_file(log(), folder.file("access.log.1"));
    // The follower stands at byte 4 and the file then holds 2 bytes, so its position lies beyond
    // the end.
    std::filesystem::resize_file(log(), 0);
    append("3\n");
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "3\n");
    EXPECT_TRUE(events.truncated);
}

TEST_F(LogFollowerTest, ATruncationGrownPastThePositionBetweenTwoLooksIsSeen) {
    append("10.0.0.1 first line of the first file\n");
    LogFollower follower(log(), FollowStart::FromStart);
    EXPECT_EQ(look(follower), "10.0.0.1 first line of the first file\n");
    // The position is byte 38 and the new content is longer, so the size alone looks like ordinary
    // growth. The difference has to be found in the content, which already differs in the eighth
    // character, .1 against .2.
    replace("10.0.0.2 a longer first line of the second file\n10.0.0.3 and more\n");
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "10.0.0.2 a longer first line of the second file\n10.0.0.3 and more\n");
    EXPECT_TRUE(events.truncated);
}

TEST_F(LogFollowerTest, AShrinkInPlaceGoesOnFromTheNewEndWithoutReadingAnythingTwice) {
    const std::string kept = "10.0.0.1 - - [05/Jan/2004:10:00:00 +0000] \"GET / HTTP/1.1\" 200 1 \"-\" \"x\"\n";
    append(kept + "2\n3\n");
    LogFollower follower(log(), FollowStart::FromStart);
    EXPECT_EQ(look(follower), kept + "2\n3\n");
    // The file gets shorter but its beginning is unchanged, so this is a shrink and not a
    // truncation. Starting over would hand out the kept line a second time and count its hit
    // twice.
    std::filesystem::resize_file(log(), kept.size());
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "");
    EXPECT_TRUE(events.shrunk);
    EXPECT_FALSE(events.truncated);
    append("4\n");
    EXPECT_EQ(look(follower), "4\n");
}

TEST_F(LogFollowerTest, ADeletedLogIsLetGoAndItsSuccessorReadFromItsStart) {
    append("1\npartial");
    LogFollower follower(log(), FollowStart::FromStart, 0ms);
    EXPECT_EQ(look(follower), "1\n");
    std::filesystem::remove(log());
    FollowEvents events;
    // With the name gone and no grace time, the unfinished line is handed out with a newline
    // added, and the file is then closed. The next look reports only that the log is missing.
    EXPECT_EQ(look(follower, &events), "partial\n");
    EXPECT_TRUE(events.deleted);
    EXPECT_FALSE(follower.isOpen());
    EXPECT_EQ(look(follower, &events), "");
    EXPECT_TRUE(events.missing);
    append("2\n");
    EXPECT_EQ(look(follower), "2\n");
}

TEST_F(LogFollowerTest, AFolderOrPipeUnderTheNameIsNotFollowed) {
    // A folder can exist under the name and even be opened on some platforms, so existence alone
    // must not count as a log.
    std::filesystem::create_directory(log());
    LogFollower follower(log(), FollowStart::FromStart);
    FollowEvents events;
    EXPECT_EQ(look(follower, &events), "");
    EXPECT_TRUE(events.missing);
    std::filesystem::remove(log());
    // Opening a pipe for reading normally blocks until a writer comes, so a follower that did not
    // guard against it would hang here and not merely fail.
    ASSERT_EQ(::mkfifo(log().c_str(), 0600), 0);
    EXPECT_EQ(look(follower, &events), "");
    EXPECT_TRUE(events.missing);
}

}  // namespace
}  // namespace trawlex
