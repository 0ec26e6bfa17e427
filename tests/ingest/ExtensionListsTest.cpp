/*
 * Checks how comma-separated option text becomes extension lists and how an extension is matched
 * against such a list. Splitting and matching are driven by tables of cases. The last two tests go
 * through the process-wide options into the two global lists, which is why the fixture resets the
 * process state before and after each test.
 */
#include "ingest/ExtensionLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "settings/Options.h"

namespace trawlex {
namespace {

using List = std::vector<std::string>;

class ExtensionListsTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

TEST_F(ExtensionListsTest, SplittingKeepsInnerEmptyPiecesOnly) {
    struct Case {
        std::string text;
        List want;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {"a,,", {"a", ""}},
        {",a", {"", "a"}},
        {",", {""}},
        {"htm, php", {"htm", " php"}},  // nothing is trimmed
        {"HTM,.php", {"HTM", ".php"}},  // nor changed
        {"htm,php,cgi,php,php3,phtml,pl", {"htm", "php", "cgi", "php", "php3", "phtml", "pl"}},
    };
    for (const Case& c : cases) {
        // The list starts filled to show that splitting replaces its contents. If it appended,
        // even the empty text would leave "left" and "over" behind.
        List list = {"left", "over"};
        splitExtensionText(c.text, list);
        EXPECT_EQ(list, c.want) << '"' << c.text << '"';
    }
}

TEST_F(ExtensionListsTest, AnEntryMatchesEveryExtensionItBegins) {
    struct Case {
        std::string extension;
        List list;
        bool want;
    };
    // An entry matches when the extension begins with it, letter case aside: "aspx" fails against
    // "gif" and then matches "asp". An empty list matches nothing, unlike a list holding an empty
    // entry.
    const std::vector<Case> cases = {
        {"htm", {"htm"}, true},
        {"html", {"htm"}, true},
        {"HTML", {"htm"}, true},
        {"htm", {"HTM"}, true},
        {"htm", {"html"}, false},  // the entry is longer than the extension
        {"xhtml", {"htm"}, false}, // a prefix, not a substring
        {"aspx", {"gif", "asp"}, true},
        {"css", {"gif", "jpg"}, false},
        {"css", {}, false},
        {"css", {"gif", ""}, true},  // an empty entry matches everything
        {"", {""}, true},
        {"", {"htm"}, false},
        {"5", {"htm"}, false},
        {"GIF?v=2", {"gif"}, true},
        {"[", {"{"}, false},  // only letters change case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesExtension(c.extension, c.list), c.want) << '"' << c.extension << '"';
    }
}

TEST_F(ExtensionListsTest, LoadingSplitsBothOptionTexts) {
    options().pageExtensions = "asp,,php";
    options().imageExtensions = "png,";
    // Stale entries make the test fail if loading adds to the lists instead of replacing them.
    pageExtensions = {"stale"};
    imageExtensions = {"stale"};
    loadExtensionLists();
    EXPECT_EQ(pageExtensions, (List{"asp", "", "php"}));
    EXPECT_EQ(imageExtensions, (List{"png"}));
}

TEST_F(ExtensionListsTest, DefaultOptionsGiveDefaultLists) {
    loadExtensionLists();
    EXPECT_EQ(pageExtensions, (List{"htm", "php", "cgi", "php", "php3", "phtml", "pl"}));
    EXPECT_EQ(imageExtensions, (List{"jpg", "jpeg", "gif", "bmp", "png", "ico"}));
}

}  // namespace
}  // namespace trawlex
