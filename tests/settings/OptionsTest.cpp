/*
 * Checks how the options move between the settings file and the one Options object held in memory.
 * A test writes raw lines or sets fields, and resetOptions() drops the copy in memory so that the
 * next options() call reads the file again. The options, the split extension lists and domainLevel
 * are shared by the whole process, so the fixture clears them, and deletes the settings file in
 * force, around each test.
 */
#include "settings/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "settings/SettingsStore.h"

namespace fs = std::filesystem;
using namespace trawlex;

namespace {

// Replaces the whole file, so a case never sees lines of the one before. The settings folder must
// already exist, since ofstream creates none. The stream closes at the end of the statement,
// before any later load.
void writeSettings(const std::string& contents) { std::ofstream(settingsFile(), std::ios::binary) << contents; }

// Leaves out blank lines and # lines, so the expected lists need not repeat the heading of the
// file. A missing file gives an empty list.
std::vector<std::string> valueLines() {
    std::ifstream in(settingsFile(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }

    static void clean() {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of SetUp or
        // TearDown.
        fs::remove(settingsFile(), ignored);
        resetOptions();
        // These globals are separate from the Options object; a level or list set by one test
        // would otherwise still be in force in the next.
        domainLevel = 0;
        pageExtensions.clear();
        imageExtensions.clear();
    }
};

}  // namespace

TEST_F(OptionsTest, AnEmptyStoreGivesEveryDefault) {
    const Options& o = options();
    EXPECT_EQ(o.dateFormat, 0);
    EXPECT_FALSE(o.checkViewQuestion);
    // The default text names php twice and is compared as it stands, so tidying the list breaks
    // this test and the one on saving.
    EXPECT_EQ(o.pageExtensions, "htm,php,cgi,php,php3,phtml,pl");
    EXPECT_EQ(o.imageExtensions, "jpg,jpeg,gif,bmp,png,ico");
    EXPECT_EQ(o.searchEngineFile, (settingsDirectory() / "search_engines.txt").string());
    EXPECT_EQ(o.domainResolution, 0);
}

TEST_F(OptionsTest, SavingWritesAllInOrderWhateverChanged) {
    options();
    // No field differs from its default here, so a save that wrote only changed values would leave
    // the list below empty.
    saveOptions();
    EXPECT_EQ(valueLines(), (std::vector<std::string>{
                                "number DateFormat=0",
                                "number CheckViewQuestion=0",
                                "text PageExtensions=htm,php,cgi,php,php3,phtml,pl",
                                "text ImageExtensions=jpg,jpeg,gif,bmp,png,ico",
                                "text SearchEngineFile=" + defaultSearchEngineFile(),
                                "number DomainResolution=0",
                                "text LogLayout=automatic",
                                "text OwnLogLayout=",
                                "text TimeZone=as written",
                                "number ClientFromForwardedFor=0",
                                "text VirtualHostPatterns=",
                            }));
}

TEST_F(OptionsTest, SavedOptionsLoadBack) {
    // Each field gets a value other than its default, so one that is not saved or not loaded shows
    // up as the default below.
    Options& o = options();
    o.dateFormat = 2;
    o.checkViewQuestion = true;
    o.pageExtensions = "html,asp";
    o.imageExtensions = "";
    o.searchEngineFile = "/srv/engines list.txt";
    o.domainResolution = 1;
    saveOptions();
    // Without this, options() would return the object just filled in, and the checks would pass
    // even if nothing had reached the file.
    resetOptions();
    const Options& loaded = options();
    EXPECT_EQ(loaded.dateFormat, 2);
    EXPECT_TRUE(loaded.checkViewQuestion);
    EXPECT_EQ(loaded.pageExtensions, "html,asp");
    EXPECT_EQ(loaded.imageExtensions, "");  // present but empty is not missing
    EXPECT_EQ(loaded.searchEngineFile, "/srv/engines list.txt");
    EXPECT_EQ(loaded.domainResolution, 1);
}

struct StoredCase {
    std::string settings;
    int dateFormat;
    bool checkViewQuestion;
    int domainResolution;
};

TEST_F(OptionsTest, StoredNumbersAreCheckedBeforeUse) {
    // Date format and domain resolution accept 0 to 2, and anything else falls back to 0.
    // 4294967295 is a readable number that would become -1 as an int, so an upper limit alone
    // would not stop it. A value stored under the wrong kind counts as missing. For the question,
    // any readable number but 0 means true.
    const std::vector<StoredCase> cases = {
        {"number DateFormat=1\nnumber DomainResolution=2\n", 1, false, 2},
        {"number DateFormat=3\nnumber DomainResolution=3\n", 0, false, 0},
        {"number DateFormat=4294967295\nnumber DomainResolution=7\n", 0, false, 0},
        {"number DateFormat=x\nnumber DomainResolution=-1\n", 0, false, 0},
        {"text DateFormat=2\ntext DomainResolution=1\n", 0, false, 0},
        {"number CheckViewQuestion=0\n", 0, false, 0},
        {"number CheckViewQuestion=5\n", 0, true, 0},
        {"number CheckViewQuestion=1\n", 0, true, 0},
        {"text CheckViewQuestion=1\n", 0, false, 0},
    };
    for (const StoredCase& c : cases) {
        writeSettings(c.settings);
        // The options are kept once loaded, so without a reset each later case would be checked
        // against the values of the first.
        resetOptions();
        const Options& o = options();
        EXPECT_EQ(o.dateFormat, c.dateFormat) << c.settings;
        EXPECT_EQ(o.checkViewQuestion, c.checkViewQuestion) << c.settings;
        EXPECT_EQ(o.domainResolution, c.domainResolution) << c.settings;
    }
}

TEST_F(OptionsTest, AQuestionStoredAsFiveIsWrittenBackAsOne) {
    writeSettings("number CheckViewQuestion=5\n");
    // The field is a bool: the 5 is reduced to true on loading, and true is saved as 1.
    ASSERT_TRUE(options().checkViewQuestion);
    saveOptions();
    uint32_t stored = 0;
    ASSERT_TRUE(readNumber("CheckViewQuestion", stored));
    EXPECT_EQ(stored, 1u);
}

TEST_F(OptionsTest, OptionsAreLoadedOnceUntilReset) {
    options();
    writeSettings("number DateFormat=2\n");
    // The file already says 2, but the copy loaded before the write still counts.
    EXPECT_EQ(options().dateFormat, 0);
    resetOptions();
    EXPECT_EQ(options().dateFormat, 2);
}

TEST_F(OptionsTest, StoredExtensionsAreSplitAsWritten) {
    writeSettings("text PageExtensions=htm, php\ntext ImageExtensions=GIF,,png,\n");
    // Nothing has called options() since the reset in SetUp, so the rebuild itself must bring in
    // the stored texts.
    rebuildExtensionLists();
    // Entries are neither trimmed nor changed in case, so the blank before php stays. In the image
    // text, two commas in a row give an empty entry, while the comma at the end adds none.
    EXPECT_EQ(pageExtensions, (std::vector<std::string>{"htm", " php"}));
    EXPECT_EQ(imageExtensions, (std::vector<std::string>{"GIF", "", "png"}));
}

TEST_F(OptionsTest, ResetExtensionsRestoresBothDefaultTexts) {
    options().pageExtensions = "asp";
    options().imageExtensions = "svg";
    // Changed only to show that resetting the extensions leaves the other options alone.
    options().searchEngineFile = "/elsewhere.txt";
    resetExtensions();
    EXPECT_EQ(options().pageExtensions, DefaultPageExtensions);
    EXPECT_EQ(options().imageExtensions, DefaultImageExtensions);
    EXPECT_EQ(options().searchEngineFile, "/elsewhere.txt");
}

TEST_F(OptionsTest, DomainResolutionAndTheLevelInForceChangeTogether) {
    // Counts down because 0 is already in force after clean(); tried first, it would pass even if
    // the call did nothing.
    for (const int level : {2, 1, 0}) {
        setDomainResolution(level);
        EXPECT_EQ(options().domainResolution, level);
        EXPECT_EQ(domainLevel, level);
    }
    // Starts from 1 so that keeping the old level can be told from falling back to 0, which is
    // what loading does with a bad number.
    setDomainResolution(1);
    for (const int refused : {-1, 3}) {
        setDomainResolution(refused);
        EXPECT_EQ(options().domainResolution, 1);
        EXPECT_EQ(domainLevel, 1);
    }
}

TEST_F(OptionsTest, TheProgramDirectoryIsTheSettingsFolder) {
    const std::string dir = programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Appending an empty name adds the final separator. Paths with and without one compare
    // unequal, so it is needed for the match.
    EXPECT_EQ(fs::path(dir), settingsDirectory() / "");
    EXPECT_EQ(defaultSearchEngineFile(), dir + "search_engines.txt");
}
