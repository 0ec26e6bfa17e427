// An empty database explains itself in the list area: how to read a log, and
// the web server's own logs found in a fake /var/log tree, each read with
// one click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/button.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/EmptyBookHint.h"
#include "desktop/list/TrawlexView.h"
#include "support/ChangeDialogs.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// Checks that a new, empty database offers the log found under a made-up root folder and that
// pressing its button fills the book. The suite writes the log and points an environment variable
// at the root once, before any hint is built; the tests then create or open documents and look at
// the hint of the current view.
class EmptyHint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = (std::filesystem::path(scratchFolder()) / "root").string();
        std::filesystem::create_directories(root + "/var/log/nginx");
        std::string log;
        for (const std::string& line : pageHits(12, 3)) log += line + "\n";
        writeFile("root/var/log/nginx/access.log", log);
        // The variable must be set before a test creates a document, as the hint's offer depends
        // on it.
        setenv("TRAWLEX_LOG_ROOT", root.c_str(), 1);
    }
    // Removes the variable so later suites in the same process do not look in the scratch tree.
    static void TearDownTestSuite() { unsetenv("TRAWLEX_LOG_ROOT"); }
    static inline std::string root;
};

TEST_F(EmptyHint, AnEmptyDatabaseOffersTheServersLogAndOneClickReadsIt) {
    postCommand(wxID_NEW);
    EmptyBookHint& hint = *view().emptyHint();
    ASSERT_TRUE(hint.IsShown());
    const std::string log = root + "/var/log/nginx/access.log";
    // Exactly one log is offered, under its full path with the root in front; the same string is
    // the key to its button.
    ASSERT_EQ(hint.offeredLogs(), std::vector<std::string>{log});
    auto* button = dynamic_cast<wxButton*>(hint.buttonFor(log));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Read " + log);

    // The event loop runs inside the expectation, so the date dialog is answered even if it opens
    // only after the click handler returns.
    wxTEST_DIALOG(
        {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            letEventsRun();
        },
        EnterDates());
    EXPECT_EQ(book().records.size(), 12u);
    EXPECT_FALSE(view().emptyHint()->IsShown());
    // Reading the log changed the document; clearing the flag keeps a later test from meeting a
    // question about saving.
    doc().Modify(false);
}

TEST_F(EmptyHint, ADatabaseWithHitsShowsNoHint) {
    ASSERT_TRUE(openDatabase(makeDatabase("some.twx", pageHits(5, 1))));
    EXPECT_FALSE(view().emptyHint()->IsShown());
    // The hint follows the current document: a new one shows it again after a database with hits
    // had hidden it.
    postCommand(wxID_NEW);
    EXPECT_TRUE(view().emptyHint()->IsShown());
}

}  // namespace
}  // namespace trawlex
