// Help > Open Sample Database: the month of generated traffic shipped beside
// the help book opens as a new untitled database, its views and bars fill,
// and saving it asks for a name, leaving the shipped file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxText.h"
#include "desktop/list/MainList.h"
#include "desktop/list/PercentBars.h"
#include "support/UiHarness.h"
#include "views/BuiltInViews.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string fileBytes(const std::string& path) {
    // Binary mode keeps line ends as they are, so two results are equal only if the files match
    // byte for byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command numbers follow the order of the built-in names, so the view at index 2 has the
// command BuiltInViewFirst + 2. An unknown name is recorded as a failure, but a valid command is
// still returned because the function must give a value.
int builtInViewCommand(const std::string& name) {
    const auto names = builtInViewNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].name == name) return cmd::BuiltInViewFirst + static_cast<int>(i);
    }
    ADD_FAILURE() << "no built-in view " << name;
    return cmd::BuiltInViewFirst;
}

class SampleDatabase : public testing::Test {
protected:
    void SetUp() override {
        sample = fromWx(CMainFrame::findSampleDatabase());
        ASSERT_FALSE(sample.empty()) << "the build puts the sample beside this test program";
        // Taken before any command runs, to be compared with the file after the save.
        shipped = fileBytes(sample);
        // Starts from a small database of three hits, so that it is plain whether the sample has
        // replaced it.
        ASSERT_TRUE(openDatabase(makeDatabase("own.twx", pageHits(3, 1))));
    }

    std::string sample;
    std::string shipped;
};

TEST_F(SampleDatabase, OpensAsAnUntitledMonthOfTraffic) {
    postCommand(cmd::OpenSampleDatabase);
    EXPECT_GT(book().records.size(), 20000u);
    EXPECT_LT(book().records.size(), 50000u);
    // With no file name, the document has no path to save to, which is why Save must ask for one.
    EXPECT_EQ(fromWx(doc().GetFilename()), "");
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(fromWx(frame().GetTitle()), "Untitled - Trawlex");
    EXPECT_NE(statusText(0).find("untitled copy"), std::string::npos) << statusText(0);

    postCommand(builtInViewCommand("Days"));
    EXPECT_EQ(book().rows.size(), 30u);  // April
    postCommand(builtInViewCommand("Browsers"));
    EXPECT_GE(book().rows.size(), 3u);
}

TEST_F(SampleDatabase, TheHoursShowABarOfEachHoursShare) {
    postCommand(cmd::OpenSampleDatabase);
    postCommand(builtInViewCommand("Hours of the Day"));
    ASSERT_EQ(book().rows.size(), 24u);
    const auto columns = headings();
    const auto at = std::find(columns.begin(), columns.end(), "% Hits");
    ASSERT_NE(at, columns.end());
    // The column is found by its heading, so the test does not depend on where the view places it.
    const long percent = at - columns.begin();
    int widest = 0;
    // Items 0 to 23 are the hours; the totals row checked at the end is item 25, not 24.
    for (long item = 0; item < 24; ++item) {
        // The image number is the length of the bar in steps, from 1 to PercentBarSteps, and -1
        // means no image.
        const int bar = list().OnGetItemColumnImage(item, percent);
        EXPECT_GE(bar, 1) << item;  // every hour of a month has hits
        EXPECT_LE(bar, PercentBarSteps) << item;
        widest = std::max(widest, bar);
        EXPECT_EQ(list().OnGetItemColumnImage(item, 0), -1) << item;
    }
    // The busiest hour fills its cell.
    EXPECT_EQ(widest, PercentBarSteps);
    // The totals row has no bar.
    EXPECT_EQ(list().OnGetItemColumnImage(25, percent), -1);
}

TEST_F(SampleDatabase, SaveAsksForANameAndLeavesTheShippedFileAlone) {
    postCommand(cmd::OpenSampleDatabase);
    // Stands in for an edit, so that there is a change to save.
    doc().Modify(true);
    const std::string kept = (std::filesystem::path(scratchFolder()) / "my-sample.twx").string();
    wxTEST_DIALOG(postCommand(wxID_SAVE), ChooseFile(kept));
    EXPECT_TRUE(std::filesystem::is_regular_file(kept));
    EXPECT_EQ(fromWx(doc().GetFilename()), kept);
    EXPECT_EQ(fileBytes(sample), shipped);
}

TEST_F(SampleDatabase, ChangesToTheOpenDatabaseAreAskedAboutFirst) {
    doc().Modify(true);
    const std::size_t before = book().records.size();
    // Cancelling the question must stop the command before anything is replaced: the records stay
    // and the document is still marked as changed.
    wxTEST_DIALOG(postCommand(cmd::OpenSampleDatabase), wxExpectModal<wxMessageDialog>(wxCANCEL));
    EXPECT_EQ(book().records.size(), before);
    EXPECT_TRUE(doc().IsModified());
}

}  // namespace
}  // namespace trawlex
