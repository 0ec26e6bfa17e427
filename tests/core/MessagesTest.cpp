/*
 * Checks the one place through which the program tells and asks its user things. Without an
 * installed implementation a silent default answers, and setMessages(nullptr) brings that default
 * back.
 */
#include "core/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trawlex;

namespace {

// Keeps what it receives and answers Yes, which the silent default doesn't give in these tests, so
// the answer shows who replied.
class Recording : public Messages {
public:
    void tell(const std::string& text) override { told.push_back(text); }
    Answer ask(const std::string& text, Buttons) override {
        asked.push_back(text);
        return Answer::Yes;
    }
    std::vector<std::string> told, asked;
};

class MessagesTest : public ::testing::Test {
protected:
    // The installed pointer is global and must not outlast the test whose local object it points
    // to.
    void TearDown() override { setMessages(nullptr); }
};

}  // namespace

TEST_F(MessagesTest, TheSilentDefaultGivesTheAnswerThatChangesNothing) {
    messages().tell("Nothing to see");
    EXPECT_EQ(messages().ask("Overwrite?", Buttons::YesNo), Answer::No);
    EXPECT_EQ(messages().ask("Save changes?", Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(messages().ask("Done.", Buttons::Ok), Answer::Ok);
}

TEST_F(MessagesTest, AnInstalledImplementationReceivesEverythingUntilRemoved) {
    Recording recording;
    setMessages(&recording);
    messages().tell("one");
    EXPECT_EQ(messages().ask("two?", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(recording.told, std::vector<std::string>{"one"});
    EXPECT_EQ(recording.asked, std::vector<std::string>{"two?"});

    setMessages(nullptr);
    messages().tell("three");
    EXPECT_EQ(messages().ask("four?", Buttons::YesNoCancel), Answer::Cancel);
    // Still one entry each: nothing reached the removed object.
    EXPECT_EQ(recording.told.size(), 1u);
    EXPECT_EQ(recording.asked.size(), 1u);
}
