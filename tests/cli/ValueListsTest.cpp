// Lists typed on the command line: commas separate, "\," and "\\" escape.
#include <gtest/gtest.h>

#include "cli/ValueLists.h"

namespace trawlex::cli {
namespace {

using Texts = std::vector<std::string>;

TEST(ValueLists, SplitAtCommasThatAreNotEscaped) {
    const struct {
        Texts given;
        Texts values;
    } cases[] = {
        {{"404,500"}, {"404", "500"}},
        {{"404", "500,503"}, {"404", "500", "503"}},
        {{"Mozilla/5.0 (KHTML\\, like Gecko)"}, {"Mozilla/5.0 (KHTML, like Gecko)"}},
        {{"a\\\\,b"}, {"a\\", "b"}},
        {{"C:\\path"}, {"C:\\path"}},  // a backslash before anything else is itself
        {{""}, {""}},                  // the search string of a hit without one
        {{"a,,b"}, {"a", "", "b"}},
        {{" a , b "}, {" a ", " b "}},  // texts compare exactly, spaces and all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitValueList(c.given), c.values) << c.given.front();
    }
}

TEST(ValueLists, TrimmedListsLoseTheSpacesAroundEachValue) {
    EXPECT_EQ(splitTrimmedList({" Search String , Bytes", "Hits "}), (Texts{"Search String", "Bytes", "Hits"}));
}

}  // namespace
}  // namespace trawlex::cli
