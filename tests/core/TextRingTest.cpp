// The ring of recent cell texts: a text stays valid for the calls after it
// and the ring does not grow however many texts pass through.
#include <gtest/gtest.h>

#include <string>

#include "core/TextRing.h"

namespace trawlex {
namespace {

TEST(TextRing, ATextStaysValidUntilTheRingComesRound) {
    TextRing ring(3);
    const std::string& first = ring.hold("first");
    ring.hold("second");
    ring.hold("third");
    EXPECT_EQ(first, "first");
    ring.hold("fourth");  // reuses the oldest slot
    EXPECT_EQ(first, "fourth");
}

TEST(TextRing, MillionsOfTextsReuseTheSameSlots) {
    TextRing ring(16);
    const std::string* slot0 = &ring.hold("x");
    for (int i = 1; i < 1000000; ++i) ring.hold(std::to_string(i));
    // 1,000,000 holds: slot 0 comes round again on the next one.
    EXPECT_EQ(&ring.hold("again"), slot0);
    EXPECT_EQ(ring.size(), 16u);
}

TEST(TextRing, TheCellRingKeepsAWholeRowOfTexts) {
    // A row has at most 24 cells; each must survive the rest of its row.
    const std::string& date = recentText("05/01/04-13:55:36");
    for (int i = 0; i < 23; ++i) recentText(std::to_string(i));
    EXPECT_EQ(date, "05/01/04-13:55:36");
}

}  // namespace
}  // namespace trawlex
