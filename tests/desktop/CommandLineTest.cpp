// A database named on the command line is opened at start and becomes the
// last document; the reopening of the last document does not load it again.
#include <gtest/gtest.h>

#include "book/RecordBook.h"
#include "settings/SettingsStore.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string& startPath() {
    static std::string path;
    return path;
}

const bool started = startWith([] {
    startPath() = makeDatabase("started.twx", pageHits(12, 3));
    return std::vector<std::string>{startPath()};
});

TEST(CommandLine, OpensTheNamedDatabase) {
    ASSERT_TRUE(started);
    EXPECT_EQ(fromWx(doc().GetFilename()), startPath());
    EXPECT_EQ(book().records.size(), 12u);
    EXPECT_FALSE(doc().IsModified());
    std::string last;
    ASSERT_TRUE(readText("LastDocPath", last));
    EXPECT_EQ(last, startPath());
    // One start, one view shown: the history holds exactly the view on screen.
    EXPECT_EQ(view().history().backSize(), 1u);
}

}  // namespace
}  // namespace trawlex
