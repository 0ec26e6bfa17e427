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

}  // namespace
}  // namespace trawlex::cli
