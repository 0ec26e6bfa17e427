/*
 * Checks helpers that compare text without regard to case, squeeze or skip white space and put
 * commas into numbers. Most tests walk a table of cases in one loop and print the failing case
 * with the message. Comparisons are judged by their sign, or only by being zero, so the size of a
 * nonzero result may change freely. The tests share no state and can run in any order.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace trawlex;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that a table can state the order alone: sign(32)
// is 1 - 0 = 1 and sign(-5) is 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(CompareNoCase, OrdersByUpperCasedBytesThenLength) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign of the result
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"ABC", "abc", 0},
        {"ab", "ABC", -1},
        {"apple", "Banana", -1},
        {"Banana", "cherry", -1},
        {"a_", "A[", 1},      // '_' 95 is above '[' 91 once 'a' is upper-cased
        {"Z", "a", 1},        // 'a' upper-cases to 'A'
        {"[", "a", 1},        // 'a' reads as 'A' (65), below '[' (91)
        {"\xE9", "\xC9", 1},  // bytes above 127 are not letters and compare unsigned
        {"\x80", "z", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.expected) << "'" << c.a << "' vs '" << c.b << "'";
        // Swapping the arguments must turn the sign round, which sorting relies on. For equal
        // texts the expected -0 is still 0.
        EXPECT_EQ(sign(compareNoCase(c.b, c.a)), -c.expected) << "'" << c.b << "' vs '" << c.a << "'";
    }
}

TEST(CompareNoCase, SortsAListTheWayAUserExpects) {
    std::vector<std::string> names{"cherry", "Banana", "apple", "Apple2", "banana1"};
    // The test must be "< 0" and not "<= 0": the standard sorts need an ordering in which equal
    // items are not less than each other. Comparing plain bytes would put "Banana" before "apple",
    // since 'B' is 66 and 'a' is 97.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Apple2", "Banana", "banana1", "cherry"}));
}

TEST(CompareNoCasePart, MatchesAnExtensionAgainstEachListEntry) {
    struct Case {
        const char* a;
        // start counts from 0, so 6 is the first character after the dot in "index.HTML". length
        // may reach past the end of the text: from 6 for 4 in "index.htm" leaves just "htm", which
        // is not "html".
        std::size_t start, length;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"index.HTML", 6, 3, "htm", true},
        {"index.HTML", 6, 4, "html", true},
        {"index.HTML", 6, 5, "htmlx", false},
        {"index.HTML", 6, 2, "htm", false},
        {"index.htm", 6, 4, "html", false},
        {"photo.JPG", 6, 3, "jpg", true},
        {"index.", 6, 3, "htm", false},  // start at the very end: an empty part
        {"index.", 6, 0, "", true},
        {"abc", 10, 3, "", true},  // a start past the end reads as an empty part
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareNoCasePart(c.a, c.start, c.length, c.b) == 0, c.equal)
            << "'" << c.a << "' from " << c.start << " for " << c.length << " vs '" << c.b << "'";
    }
}

TEST(CollapseWhiteSpace, ReplacesOrRemovesEachRun) {
    struct Case {
        const char* text;
        // '\0' stands for removal, so no NUL is put into the text. Any other character replaces a
        // whole run once: the space and tab before the last comma become a single '_'.
        char replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"  htm, html \t,asp ", '\0', "htm,html,asp"},
        {"  htm, html \t,asp ", '_', "_htm,_html_,asp_"},
        {"", '_', ""},
        {" \t\n\v\f\r", '_', "_"},
        {" \t\n\v\f\r", '\0', ""},
        {"no-space", ' ', "no-space"},
        {"a  b", ' ', "a b"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::string& result = collapseWhiteSpace(text, c.replacement);
        // The change is made in place and the caller's own string comes back. Comparing addresses
        // shows this, where equal contents would not.
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.expected) << "'" << c.text << "'";
    }
}

TEST(SkipWhiteSpace, LeavesTheFirstOtherCharacterToBeRead) {
    std::istringstream in("   \t\n# x");
    EXPECT_EQ(&skipWhiteSpace(in), &in);
    std::string rest;
    // The newline must have been skipped as white space too, or getline would stop at it and give
    // an empty line. That '#' is still there shows it was looked at but not taken.
    std::getline(in, rest);
    EXPECT_EQ(rest, "# x");

    std::istringstream blank("    ");
    skipWhiteSpace(blank);
    EXPECT_TRUE(blank.eof());
    EXPECT_EQ(blank.get(), std::char_traits<char>::eof());

    std::istringstream none("x");
    skipWhiteSpace(none);
    EXPECT_EQ(none.get(), 'x');
}

TEST(GroupThousands, PutsACommaBeforeEachGroupOfThreeDigits) {
    struct Case {
        unsigned long long value;
        const char* expected;
    };
    // The first group has one to three digits and the others three: 12345678 has 8 = 2 + 3 + 3
    // digits. The last value is the largest that 64 bits hold, 2^64 - 1.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {12345678, "12,345,678"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) EXPECT_EQ(groupThousands(c.value), c.expected) << c.value;
}

TEST(GroupThousands, RoundsARealToTheNearestWholeNumberFirst) {
    struct Case {
        double value;
        const char* expected;
    };
    // Rounding has to come before grouping: 999.5 becomes 1000 and gains a comma. -0.4 rounds to
    // zero and shows no minus sign, and 1e30, too large for 64 bits, is held at 2^64 - 1.
    const Case cases[] = {
        {999.5, "1,000"},  {999.49, "999"},    {0.4, "0"},          {1234567.5, "1,234,568"},
        {-1234.6, "-1,235"}, {-0.4, "0"},      {1e30, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) EXPECT_EQ(groupThousands(c.value), c.expected) << c.value;
}
