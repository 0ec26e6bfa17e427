// The Options command in the running program: the dialog, then what its two
// change reports lead to (the refresh offered after changed extension lists,
// the view drawn again after a changed resolution).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "book/RecordBook.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "commands/OptionsForm.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "support/ChangeDialogs.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// Finds a line of the view shown by its first cell and returns its second. A missing line gives a
// text naming it instead of an error, so the failed comparison says which line was not there.
std::string totalLine(const std::string& name) {
    for (long item = 0; item < list().GetItemCount(); ++item) {
        const std::vector<std::string> texts = itemTexts(item);
        if (!texts.empty() && texts[0] == name) return texts.at(1);
    }
    return "no line " + name;
}

// A log line without its newline, always of the same day, with status 200, 10 bytes and no
// referrer. Only address, time and file vary, and these are what the page and visit counts in this
// suite depend on.
std::string hitLine(const std::string& address, const std::string& time, const std::string& file) {
    return address + " - - [05/Jan/2004:" + time + " +0000] \"GET " + file + " HTTP/1.1\" 200 10 \"-\" \"A\"";
}

class OptionsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        resetOptionsToDefaults();
        doc().Modify(false);
        // 10.0.0.1 reads a .htm page, then a .php page 40 minutes later (two
        // visits); 10.0.0.2 reads one .htm page (one visit).
        const std::string site = makeDatabase(
            "options.twx", {hitLine("10.0.0.1", "10:00:00", "/a.htm"), hitLine("10.0.0.1", "10:40:00", "/b.php"),
                            hitLine("10.0.0.2", "10:05:00", "/c.htm"), hitLine("10.0.0.2", "10:06:00", "/c.gif")});
        ASSERT_TRUE(openDatabase(site));
        // Four hits make three pages, as /c.gif is not a page. The asserts fix this starting
        // point, so that a later change in the figures can only come from the test itself.
        ASSERT_EQ(totalLine("Pages"), "3");
        ASSERT_EQ(totalLine("Visits"), "3");
    }
    // The options are shared by the whole running program, so they are put back after each test as
    // well as before it; otherwise tests of other suites would run with the last values set here.
    void TearDown() override { resetOptionsToDefaults(); }

    static void resetOptionsToDefaults() {
        resetExtensions();
        // The lists used for reading hits are kept apart from the option texts, so they have to be
        // rebuilt once the texts are back at their defaults.
        rebuildExtensionLists();
        setDomainResolution(0);
        options().logLayout = "automatic";
        options().ownLogLayout.clear();
        options().timeZone = "as written";
        options().clientFromForwardedFor = false;
        options().virtualHostPatterns.clear();
    }
};

// Leaves out htm, which turns two of the three pages into plain hits. The space after the comma is
// there to show that it is removed when the text is stored.
void withoutHtm(OptionsDlg& dialog) { typeInto(dialog.pageField(), "php, cgi"); }

TEST_F(OptionsFlow, ChangedPageExtensionsOfferTheRefreshWhichRecountsPagesAndVisits) {
    wxTEST_DIALOG(postCommand(cmd::Options), EditOptions(withoutHtm),
                  ExpectMessage(wxYES, RefreshAfterExtensionsQuestion));
    EXPECT_EQ(options().pageExtensions, "php,cgi") << "white space is removed";
    // Only /b.php still counts as a page. Visits drop from three to one with it, since /a.htm,
    // /c.htm and /c.gif no longer make a visit, while all four hits remain.
    EXPECT_EQ(totalLine("Pages"), "1");
    EXPECT_EQ(totalLine("Visits"), "1");
    EXPECT_EQ(totalLine("Hits"), "4");
    // The refresh changed the flags kept with the hits, so the document now differs from its file.
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(OptionsFlow, DecliningTheRefreshStillRebuildsTheExtensionLists) {
    wxTEST_DIALOG(postCommand(cmd::Options), EditOptions(withoutHtm),
                  ExpectMessage(wxNO, RefreshAfterExtensionsQuestion));
    // These are the rebuilt lists, not the option text: answering No skips the recount of the hits
    // already there, but the new extensions are in force.
    EXPECT_EQ(pageExtensions, (std::vector<std::string>{"php", "cgi"}));
    EXPECT_EQ(totalLine("Pages"), "3") << "the hits keep their flags until a refresh";
    EXPECT_FALSE(doc().IsModified());

    // Refresh Database from the menu then applies the lists.
    postCommand(cmd::RefreshDatabase);
    EXPECT_EQ(totalLine("Pages"), "1");
    EXPECT_EQ(totalLine("Visits"), "1");
}

TEST_F(OptionsFlow, CancelAfterDefaultsLeavesTheOptionsAsTheyWere) {
    // A value unlike the default, so that a Defaults button writing straight to the options would
    // be noticed after Cancel.
    options().pageExtensions = "htm";
    // Defaults only fills the dialog's fields, and the options are written on OK. The false at the
    // end has the dialog left without OK.
    wxTEST_DIALOG(postCommand(cmd::Options),
                  EditOptions([](OptionsDlg& dialog) { press(&dialog, OptionsDlg::IdDefaults); }, false));
    EXPECT_EQ(options().pageExtensions, "htm");
}

TEST_F(OptionsFlow, DefaultsFillBothExtensionFields) {
    // Both options start with something other than the defaults, so a button that filled only one
    // field, or none, would fail the test.
    options().pageExtensions = "htm";
    options().imageExtensions = "png";
    std::string page;
    std::string image;
    wxTEST_DIALOG(postCommand(cmd::Options),
                  EditOptions(
                      [&](OptionsDlg& dialog) {
                          press(&dialog, OptionsDlg::IdDefaults);
                          // The fields are read inside the callback because they belong to the
                          // dialog, which is there only while the command runs. The captured
                          // strings carry the texts out to the checks.
                          page = dialog.pageField()->GetValue().ToStdString();
                          image = dialog.imageField()->GetValue().ToStdString();
                      },
                      false));
    EXPECT_EQ(page, "htm,php,cgi,php,php3,phtml,pl");
    EXPECT_EQ(image, "jpg,jpeg,gif,bmp,png,ico");
}

// The log-reading options: the layout, the user's own layout string, the
// zone and the proxy choice are stored on OK.
TEST_F(OptionsFlow, TheLogReadingOptionsAreStoredOnOk) {
    wxTEST_DIALOG(postCommand(cmd::Options), EditOptions([](OptionsDlg& dialog) {
                      // Entries are chosen by position: 6 is the one stored as "json", as the
                      // check below shows. A new entry placed before it would shift the number.
                      dialog.logLayoutChoice()->SetSelection(6);
                      // This text is stored although the layout chosen is json, so a user's own
                      // layout is not lost by picking another entry.
                      typeInto(dialog.ownLayoutField(), "$remote_addr [$time_local] \"$request\" $status");
                      dialog.timeZoneField()->SetValue("Europe/Berlin");
                      dialog.forwardedForBox()->SetValue(true);
                      typeInto(dialog.hostPatternsField(), "shop-*.log=shop.example");
                      // Only with this variable set: its value names the image file for a picture
                      // of the whole screen. The 20 rounds of 20 ms give the dialog about 0.4
                      // seconds to be drawn before the import program runs.
                      if (const char* shot = std::getenv("TRAWLEX_UI_SHOT")) {
                          dialog.Show();
                          for (int i = 0; i < 20; ++i) {
                              dialog.Update();
                              letEventsRun();
                              wxMilliSleep(20);
                          }
                          std::system(("import -window root '" + std::string(shot) + "'").c_str());
                      }
                  }));
    EXPECT_EQ(options().virtualHostPatterns, "shop-*.log=shop.example");
    EXPECT_EQ(options().logLayout, "json");
    EXPECT_EQ(options().ownLogLayout, "$remote_addr [$time_local] \"$request\" $status");
    EXPECT_EQ(options().timeZone, "Europe/Berlin");
    EXPECT_TRUE(options().clientFromForwardedFor);
}

// A layout string or zone that cannot be used is told with its reason, and
// the dialog stays open with the options unchanged.
TEST_F(OptionsFlow, AnUnusableLayoutOrZoneKeepsTheDialogOpen) {
    struct Case {
        int choice;
        std::string layout, zone, told;
    };
    // Choice 7 is the user's own layout and 0 the automatic one. In the first case "%h " takes
    // columns 1 to 3, so the unclosed brace item begins at column 4. An empty own layout is
    // refused with choice 7 only; the last two cases have one as well and are refused for their
    // zone and their host patterns.
    const std::vector<Case> cases = {
        {7, "%h %{Referer", "UTC", "%{Referer: no closing brace at column 4"},
        {7, "", "UTC", "the own log layout is empty"},
        {0, "", "Mars/Olympus", "Mars/Olympus is not a known time zone"},
        {0, "", "UTC", "entry 2, 'blog.log': no '=' between the file-name pattern and the host"},
    };
    for (const Case& c : cases) {
        wxTEST_DIALOG(postCommand(cmd::Options), EditOptions(
                                                     [&c](OptionsDlg& dialog) {
                                                         dialog.logLayoutChoice()->SetSelection(c.choice);
                                                         typeInto(dialog.ownLayoutField(), c.layout);
                                                         dialog.timeZoneField()->SetValue(c.zone);
                                                         // Only the last case gets host patterns: the first
                                                         // has a layout, the second choice 7 and the third
                                                         // another zone. Its first entry is well formed, so
                                                         // the message has to name entry 2.
                                                         typeInto(dialog.hostPatternsField(),
                                                                  c.zone == "UTC" && c.layout.empty() && c.choice == 0
                                                                      ? "shop.log=shop.example; blog.log"
                                                                      : "");
                                                         // Set to a value other than wxID_OK beforehand, so
                                                         // that finding wxID_OK after the press could only
                                                         // mean that the dialog had accepted the input.
                                                         dialog.SetReturnCode(0);
                                                         // The message box opens while the Options dialog is
                                                         // still being handled, so it needs an expectation of
                                                         // its own inside the outer one.
                                                         wxTEST_DIALOG(press(&dialog, wxID_OK),
                                                                       ExpectMessageContaining(wxID_OK, c.told));
                                                         EXPECT_NE(dialog.GetReturnCode(), wxID_OK) << c.told;
                                                     },
                                                     false));
        // Nothing is stored when one field is refused, not even the valid ones: the first two
        // cases chose another layout, and it stays "automatic".
        EXPECT_EQ(options().logLayout, "automatic") << c.told;
        EXPECT_EQ(options().timeZone, "as written") << c.told;
        EXPECT_EQ(options().virtualHostPatterns, "") << c.told;
    }
}

TEST_F(OptionsFlow, AChangedResolutionShowsTheViewAgainAtTheNewLevel) {
    // Two hosts of one domain: told apart at level 0, which SetUp has set, and both falling under
    // example.com at level 1.
    const std::string site = makeDatabase(
        "domains.twx",
        {"10.0.0.1 - - [05/Jan/2004:10:00:00 +0000] \"GET /a.htm HTTP/1.1\" 200 10 \"http://www.example.com/x\" \"A\"",
         "10.0.0.2 - - [05/Jan/2004:10:01:00 +0000] \"GET /a.htm HTTP/1.1\" 200 10 \"http://doit.example.com/y\" \"A\""});
    ASSERT_TRUE(openDatabase(site));
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("Domain Referrer Summary"));
    // Reads the first cell of each item from the list itself, so the comparison is about what the
    // user sees and not about the rows behind it.
    auto domainsShown = [] {
        std::vector<std::string> domains;
        for (long item = 0; item < list().GetItemCount(); ++item) domains.push_back(itemTexts(item).at(0));
        return domains;
    };
    const std::vector<std::string> before = domainsShown();
    wxTEST_DIALOG(postCommand(cmd::Options),
                  EditOptions([](OptionsDlg& dialog) { dialog.resolutionButton(1)->SetValue(true); }));
    EXPECT_EQ(options().domainResolution, 1);
    // No view command comes between OK and this reading, so the new names can only be there if the
    // program showed the view again by itself.
    const std::vector<std::string> after = domainsShown();
    EXPECT_NE(std::find(before.begin(), before.end(), "www.example.com"), before.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "example.com"), after.end());
    // The full host name has to be gone too; a list that merely added the shorter domain would
    // pass the check before this one.
    EXPECT_EQ(std::find(after.begin(), after.end(), "www.example.com"), after.end());
}

}  // namespace
}  // namespace trawlex
