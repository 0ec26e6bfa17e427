// The dashboard's texts: a log text never takes more columns than it is
// given, wide characters counted as two and controls escaped, and the bar
// line scales to the busiest minute.
#include "cli/DashboardText.h"

#include <gtest/gtest.h>

#include <array>

#include "listing/TextEscaping.h"

namespace trawlex::cli {
namespace {

TEST(DashboardTextTest, FitsEachTextIntoItsColumns) {
    struct Case {
        std::string text;
        std::size_t width;
        bool unicode;
        std::string fitted;
    };
    const std::vector<Case> cases{
        {"/index.html", 20, true, "/index.html"},
        {"/index.html", 11, true, "/index.html"},
        {"/index.html", 6, true, "/inde\u2026"},
        {"/index.html", 6, false, "/inde~"},
        {"/index.html", 0, true, ""},
        {"/\xe4\xb8\xad\xe6\x96\x87/x", 5, true, "/\xe4\xb8\xad\u2026"},  // 中 takes two columns; 文 does not fit
        {"/\xe4\xb8\xad\xe6\x96\x87/x", 4, true, "/\xe4\xb8\xad\u2026"},
        {"/\xe4\xb8\xad\xe6\x96\x87/x", 3, true, "/\u2026"},
        {"\x1b[2J", 10, true, "\\x1b[2J"},
        {"a\xff", 10, true, "a\\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        const std::string out = fitted(c.text, c.width, c.unicode);
        EXPECT_EQ(out, c.fitted);
        EXPECT_LE(displayWidth(out), c.width);
    }
    EXPECT_EQ(fitted("ab", 5, true, true), "ab   ");
    EXPECT_EQ(displayWidth(fitted("/\xe4\xb8\xad\xe6\x96\x87/x", 4, true, true)), 4u);
}

TEST(DashboardTextTest, TheBarLineScalesToTheBusiestMinuteAndShowsEveryHit) {
    const std::array<uint64_t, 5> counts{0, 1, 50, 100, 99};
    EXPECT_EQ(barLine(counts.data(), counts.size(), true), " \u2581\u2584\u2588\u2588");
    EXPECT_EQ(barLine(counts.data(), counts.size(), false), " .=##");
    const std::array<uint64_t, 3> none{0, 0, 0};
    EXPECT_EQ(barLine(none.data(), none.size(), true), "   ");
}

// Referrers of one site differ at their end: the middle goes, the start (the
// host) and the end stay, and the cut texts stay apart.
TEST(DashboardTextTest, ACutInTheMiddleKeepsTheStartAndTheDistinguishingEnd) {
    struct Case {
        std::string text;
        std::size_t width;
        bool unicode;
        std::string fitted;
    };
    const std::vector<Case> cases{
        {"http://www.hillside-gear.com/forum/topic-12.htm", 47, true, "http://www.hillside-gear.com/forum/topic-12.htm"},
        {"http://www.hillside-gear.com/forum/topic-12.htm", 21, true, "http://www\u2026pic-12.htm"},
        {"http://www.hillside-gear.com/forum/topic-12.htm", 21, false, "http://www~pic-12.htm"},
        {"/\xe4\xb8\xad\xe6\x96\x87/\xe4\xb8\xad\xe6\x96\x87", 8, true, "/\xe4\xb8\xad\u2026\xe4\xb8\xad\xe6\x96\x87"},  // wide characters whole
        {"\x1b[2J/a-long-name-after-an-escape", 13, true, "\\x1b[2J/\u2026cape"},  // escaped before it is cut
        // The start up to two thirds of the width where that keeps the host whole.
        {"www.hillside-gear.com/forum/viewtopic.php?t=146", 36, true, "www.hillside-gear.com/\u2026pic.php?t=146"},
        {"/index.html", 2, true, "/\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        const std::string out = fittedMiddle(c.text, c.width, c.unicode);
        EXPECT_EQ(out, c.fitted);
        EXPECT_LE(displayWidth(out), c.width);
    }
    // A referrer too long for its place goes without "http://" first.
    EXPECT_EQ(fittedReferrer("http://www.a.example/x", 22, true), "http://www.a.example/x");
    EXPECT_EQ(fittedReferrer("http://www.a.example/x", 21, true), "www.a.example/x");
    EXPECT_EQ(fittedReferrer("http://www.hillside-gear.com/forum/viewtopic.php?t=146", 36, true),
              "www.hillside-gear.com/\u2026pic.php?t=146");
    EXPECT_EQ(fittedReferrer("https://www.a.example/x", 21, true), "https://ww\u2026.example/x");
    EXPECT_NE(fittedMiddle("http://www.hillside-gear.com/products/tents/alpine.htm", 30, true),
              fittedMiddle("http://www.hillside-gear.com/products/tents/summit.htm", 30, true));
}

}  // namespace
}  // namespace trawlex::cli
