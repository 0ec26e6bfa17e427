/*
 * Exercises an options form that copies the process-wide options when built, is edited through its
 * fields and writes them back in apply(). The Changes that apply() returns go to afterOptions(),
 * which picks a refresh, a redraw or nothing. The options, domainLevel and the extension lists are
 * shared globals, so the fixture resets the process state before and after a test. Questions and
 * messages are scripted: a test queues the expected text with its answer before the call that
 * raises it.
 */
#include "commands/OptionsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "who/GeoSetting.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedMessages.h"

namespace trawlex {
namespace {

// Binary mode keeps the stored bytes, line ends included. A file that cannot be opened gives an
// empty string, not an error.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class OptionsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        // Written after the reset so the path is in place when the test body starts. The file is
        // real because the browse tests copy it.
        options().searchEngineFile = folder.writeFile("engines.txt", "www.finder.example.com,q=\n");
    }
    void TearDown() override { resetProcessState(); }

    testing::ScratchFolder folder;
    ScriptedMessages script;
    // Declared after script because it is built from it; members are destroyed in reverse order,
    // so script outlives the installation.
    InstalledMessages installed{script};
};

TEST_F(OptionsFormTest, OpensWithEveryOption) {
    options().dateFormat = 2;
    options().checkViewQuestion = true;
    options().pageExtensions = "htm";
    options().imageExtensions = "png";
    options().domainResolution = 1;
    const OptionsForm form;
    EXPECT_EQ(form.dateFormat, 2);
    EXPECT_TRUE(form.checkViewQuestion);
    EXPECT_EQ(form.pageExtensions, "htm");
    EXPECT_EQ(form.imageExtensions, "png");
    EXPECT_EQ(form.searchEngineFile, folder.file("engines.txt"));
    EXPECT_EQ(form.domainResolution, 1);
}

TEST_F(OptionsFormTest, OkStoresTheFieldsAndReportsWhatChanged) {
    // One edit to a freshly built form and the two flags apply() should then report. The edits are
    // lambdas without captures, which is why a plain function pointer can hold them.
    struct Case {
        const char* what;
        void (*edit)(OptionsForm&);
        bool extensions;
        bool resolution;
    };
    // The white-space row types the reset page list with blanks and a tab added. Stripped, it
    // equals the stored text, so no change of extensions is reported.
    const std::vector<Case> cases = {
        {"nothing", [](OptionsForm&) {}, false, false},
        {"page list", [](OptionsForm& f) { f.pageExtensions = "htm, php"; }, true, false},
        {"image list", [](OptionsForm& f) { f.imageExtensions = "png"; }, true, false},
        {"white space only", [](OptionsForm& f) { f.pageExtensions = " htm,php,cgi,\tphp,php3,phtml,pl "; }, false,
         false},
        {"date format", [](OptionsForm& f) { f.dateFormat = 1; }, false, false},
        {"large-view question", [](OptionsForm& f) { f.checkViewQuestion = true; }, false, false},
        {"search-engine file", [](OptionsForm& f) { f.searchEngineFile = "/elsewhere.txt"; }, false, false},
        {"resolution", [](OptionsForm& f) { f.domainResolution = 2; }, false, true},
        {"both", [](OptionsForm& f) { f.imageExtensions = "gif"; f.domainResolution = 1; }, true, true},
    };
    for (const Case& c : cases) {
        resetOptions();
        // The resolution row leaves the level at 2, so it goes back to 0 here; a later row is then
        // not judged by what an earlier one left.
        domainLevel = 0;
        OptionsForm form;
        c.edit(form);
        const OptionsForm::Changes changes = form.apply();
        EXPECT_EQ(changes.extensions, c.extensions) << c.what;
        EXPECT_EQ(changes.resolution, c.resolution) << c.what;
        // The page list is stored without white space, so the expected text is stripped the same
        // way: "htm, php" must be stored as "htm,php". The image list needs no such step because
        // no row puts white space in it.
        std::string page = form.pageExtensions;
        page.erase(std::remove_if(page.begin(), page.end(), ::isspace), page.end());
        EXPECT_EQ(options().pageExtensions, page) << c.what;
        EXPECT_EQ(options().imageExtensions, form.imageExtensions) << c.what;
        EXPECT_EQ(options().dateFormat, form.dateFormat) << c.what;
        EXPECT_EQ(options().checkViewQuestion, form.checkViewQuestion) << c.what;
        EXPECT_EQ(options().searchEngineFile, form.searchEngineFile) << c.what;
        EXPECT_EQ(options().domainResolution, form.domainResolution) << c.what;
        EXPECT_EQ(domainLevel, form.domainResolution) << c.what << ": the level in force follows";
    }
}

TEST_F(OptionsFormTest, TheCountryDatabaseIsStoredTrimmedAndRedrawsTheView) {
    OptionsForm form;
    EXPECT_EQ(form.geoDatabase, "");
    // The outer blanks are trimmed but the one inside the file name stays, unlike the page list,
    // which loses all its white space.
    form.geoDatabase = "  /data/GeoLite2 City.mmdb ";
    const OptionsForm::Changes changes = form.apply();
    EXPECT_TRUE(changes.geoDatabase);
    EXPECT_FALSE(changes.extensions);
    EXPECT_EQ(afterOptions(changes), AfterOptions::Redraw);
    EXPECT_EQ(geoDatabaseSetting(), "/data/GeoLite2 City.mmdb");
    EXPECT_EQ(OptionsForm().geoDatabase, "/data/GeoLite2 City.mmdb");
    EXPECT_FALSE(OptionsForm().apply().geoDatabase);  // unchanged: nothing to look up again
    storeGeoDatabaseSetting("");
}

TEST_F(OptionsFormTest, DefaultsChangeOnlyTheExtensionFieldsUntilOk) {
    options().pageExtensions = "htm";
    options().imageExtensions = "png";
    OptionsForm form;
    form.dateFormat = 1;
    form.setDefaultExtensions();
    // The default page list names php twice, and the duplicate stays both in the field and in the
    // stored option.
    EXPECT_EQ(form.pageExtensions, "htm,php,cgi,php,php3,phtml,pl");
    EXPECT_EQ(form.imageExtensions, "jpg,jpeg,gif,bmp,png,ico");
    EXPECT_EQ(form.dateFormat, 1);
    EXPECT_EQ(options().pageExtensions, "htm") << "cancel after Defaults keeps the stored texts";

    EXPECT_TRUE(form.apply().extensions);
    EXPECT_EQ(options().pageExtensions, "htm,php,cgi,php,php3,phtml,pl");
    EXPECT_EQ(options().imageExtensions, "jpg,jpeg,gif,bmp,png,ico");
}

TEST_F(OptionsFormTest, BrowsingToTheSameFileAsksNothing) {
    OptionsForm form;
    form.browsed(folder.file("engines.txt"));
    EXPECT_EQ(script.asked().size(), 0u);
    EXPECT_EQ(form.searchEngineFile, folder.file("engines.txt"));
}

TEST_F(OptionsFormTest, BrowsingElsewhereOffersACopyOfTheCurrentFile) {
    const std::string replaced = folder.writeFile("new.txt", "old contents\n");
    // No has to come first: it must find the old contents untouched, while Yes overwrites the same
    // file with the copy.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        OptionsForm form;
        script.expectAsk(CopySearchEngineFileQuestion, answer);
        form.browsed(replaced);
        EXPECT_EQ(form.searchEngineFile, replaced);
        EXPECT_EQ(contentsOf(replaced), answer == Answer::Yes ? "www.finder.example.com,q=\n" : "old contents\n");
        // The new path is the one known now: choosing it again asks nothing.
        form.browsed(replaced);
    }
    EXPECT_EQ(options().searchEngineFile, folder.file("engines.txt")) << "the option changes only on OK";
}

TEST_F(OptionsFormTest, AFailedCopyIsReportedNamingBothPathsAndKeepsTheFile) {
    OptionsForm form;
    const std::string from = folder.file("engines.txt");
    // The folder in this path does not exist, so the copy cannot create its target and the form
    // falls back to the path it had.
    const std::string to = folder.file("no-such-folder/engines.txt");
    script.expectAsk(CopySearchEngineFileQuestion, Answer::Yes)
        .expectTell("Could not copy the search engine file " + from + " to " + to +
                    ": No such file or directory.\nThe search engine file stays " + from + ".");
    form.browsed(to);
    EXPECT_EQ(form.searchEngineFile, from);
    EXPECT_FALSE(std::filesystem::exists(to));

    // Still unknown, so a second try asks again.
    script.expectAsk(CopySearchEngineFileQuestion, Answer::No);
    form.browsed(to);
    // Answering No takes the new path without copying, even though no file exists there.
    EXPECT_EQ(form.searchEngineFile, to);
}

TEST_F(OptionsFormTest, ChangedExtensionsRebuildTheListsAndOfferTheRefresh) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        // A stale entry, so that a list that was not rebuilt would show.
        pageExtensions = {"old"};
        options().pageExtensions = "asp,htm";
        script.expectAsk(RefreshAfterExtensionsQuestion, answer);
        // Both flags are set to show that extensions win: after No the result is Nothing, although
        // a changed resolution alone gives Redraw.
        const AfterOptions next = afterOptions({.extensions = true, .resolution = true});
        EXPECT_EQ(next, answer == Answer::Yes ? AfterOptions::Refresh : AfterOptions::Nothing);
        EXPECT_EQ(pageExtensions, (std::vector<std::string>{"asp", "htm"})) << "rebuilt whatever the answer";
    }
}

TEST_F(OptionsFormTest, AChangedResolutionAloneRedrawsTheView) {
    EXPECT_EQ(afterOptions({.extensions = false, .resolution = true}), AfterOptions::Redraw);
    EXPECT_EQ(afterOptions({}), AfterOptions::Nothing);
    EXPECT_EQ(script.asked().size(), 0u);
}

// The host-by-file-name field: good patterns are stored on OK; a bad one is
// told with its entry and reason, and the option keeps what it held.
TEST_F(OptionsFormTest, HostPatternsAreStoredOrRefusedWithTheEntry) {
    options().virtualHostPatterns = "old-*.log=old.example";
    OptionsForm form;
    EXPECT_EQ(form.virtualHostPatterns, "old-*.log=old.example");
    form.virtualHostPatterns = "shop-*.log";
    script.expectTell("The host patterns cannot be used: entry 1, 'shop-*.log': no '=' between the file-name "
                      "pattern and the host.");
    // valid() tells the message itself and counts entries from 1. It leaves the stored patterns as
    // they were.
    EXPECT_FALSE(form.valid());
    EXPECT_EQ(options().virtualHostPatterns, "old-*.log=old.example");

    form.virtualHostPatterns = "shop-*.log=shop.example; blog-*.log=blog.example";
    ASSERT_TRUE(form.valid());
    form.apply();
    EXPECT_EQ(options().virtualHostPatterns, "shop-*.log=shop.example; blog-*.log=blog.example");
    EXPECT_EQ(script.told().size(), 1u);
}

}  // namespace
}  // namespace trawlex
