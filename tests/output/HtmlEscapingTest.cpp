// Log text inside the report page: nothing in it may become markup.
#include <gtest/gtest.h>

#include "output/HtmlEscaping.h"

namespace trawlex {
namespace {

TEST(HtmlText, MakesEveryMarkupCharacterAReference) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"/index.html", "/index.html"},
        {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"\"><img src=x onerror=y>", "&quot;&gt;&lt;img src=x onerror=y&gt;"},
        {"it's & co", "it&#39;s &amp; co"},
        {"&amp;", "&amp;amp;"},
        {"a\tb\nc\x1b[2J", "a b c [2J"},
        {"caf\xe9", "caf\xc3\xa9"},                        // not UTF-8: read as Latin-1
        {"caf\xc3\xa9", "caf\xc3\xa9"},                    // UTF-8 kept
        {"a\xe2\x80\xae" "b", "a&lt;U+202E&gt;b"},         // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "&lt;U+2066&gt;x&lt;U+2069&gt;"},  // isolates
        {"\xe2\x80\x94", "\xe2\x80\x94"},                  // an em dash is no control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(htmlText(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace trawlex
