// The built-in visitor views in the running program: offered after the
// database's own in Select View, shown with their derived columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/listbox.h>

#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "desktop/dialogs/OptionsDlg.h"
#include "support/ChangeDialogs.h"
#include "support/UiHarness.h"
#include "who/GeoSetting.h"

namespace trawlex {
namespace {

using namespace uitest;

std::string hit(int minute, const char* address, const char* agent) {
    return std::string(address) + " - - [01/Mar/2024:10:" + (minute < 10 ? "0" : "") + std::to_string(minute) +
           ":00 +0000] \"GET /a.htm HTTP/1.1\" 200 500 \"-\" \"" + agent + "\"";
}

const char* const Firefox = "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0";
const char* const GPTBot =
    "Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.0; +https://openai.com/gptbot)";

// Select View, checked for the names it offers, answered with one of them.
class OfferedViews : public wxExpectModalBase<SelectViewDlg> {
public:
    OfferedViews(std::vector<std::string>& names, std::string choice) : names(&names), choice(std::move(choice)) {}

protected:
    int OnInvoked(SelectViewDlg* dialog) const override {
        for (unsigned i = 0; i < dialog->viewList()->GetCount(); ++i)
            names->push_back(fromWx(dialog->viewList()->GetString(i)));
        const int at = dialog->viewList()->FindString(toWx(choice), true);
        if (at == wxNOT_FOUND) return wxID_CANCEL;
        dialog->viewList()->SetSelection(at);
        return wxID_OK;
    }

private:
    std::vector<std::string>* names;
    std::string choice;
};

TEST(VisitorViews, SummaryViewsOfferTheBuiltInOnesAndShowTheirColumns) {
    std::vector<std::string> lines;
    for (int m = 0; m < 6; ++m) lines.push_back(hit(m, "10.0.0.1", Firefox));
    for (int m = 6; m < 10; ++m) lines.push_back(hit(m, "10.0.0.2", GPTBot));
    ASSERT_TRUE(openDatabase(makeDatabase("visitors.twx", lines)));

    std::vector<std::string> offered;
    wxTEST_DIALOG(postCommand(cmd::SummaryView), OfferedViews(offered, "Browsers"));
    EXPECT_EQ(offered, (std::vector<std::string>{"File Summary", "Domain Referrer Summary", "Domain Summary by File",
                                                 "Days", "Hours of the Day", "Weekdays", "Months", "Browsers",
                                                 "Operating Systems", "Devices", "Crawlers", "Countries"}));
    EXPECT_EQ(headings(), (std::vector<std::string>{"Browser", "Hits", "Order", "Bytes"}));
    ASSERT_EQ(list().GetItemCount(), 4);  // two rows, a blank line, the totals
    EXPECT_EQ(itemTexts(0)[0], "Firefox 121");
    EXPECT_EQ(itemTexts(0)[1], "6");
    EXPECT_EQ(itemTexts(1)[0], "GPTBot 1");
    EXPECT_EQ(itemTexts(3)[1], "10");
    if (const char* shot = std::getenv("TRAWLEX_UI_SHOT")) {
        for (int i = 0; i < 20; ++i) {
            list().Refresh();
            list().Update();
            letEventsRun();
            wxMilliSleep(20);
        }
        std::system(("import -window root '" + std::string(shot) + "'").c_str());
    }

    offered.clear();
    wxTEST_DIALOG(postCommand(cmd::SummaryView), OfferedViews(offered, "Countries"));
    // Shown once, "Browsers" is still offered once, as a built-in view.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Browsers"), 1);
    EXPECT_EQ(itemTexts(0)[0], "Private network");
}

// The country database chosen in Options is stored, and the Country column
// looks the addresses up in it (a missing one is named once and reads "Unknown").
TEST(VisitorViews, TheOptionsCountryDatabaseIsStoredAndUsed) {
    ASSERT_TRUE(openDatabase(makeDatabase("places.twx", {hit(0, "10.0.0.1", Firefox)})));
    std::vector<std::string> offered;
    wxTEST_DIALOG(postCommand(cmd::SummaryView), OfferedViews(offered, "Countries"));
    const std::string missing = scratchFolder() + "/none.mmdb";
    wxTEST_DIALOG(postCommand(cmd::Options),
                  EditOptions([&](OptionsDlg& dialog) { dialog.geoDatabaseField()->SetValue(toWx(missing)); }),
                  // The Countries view is drawn again from the new database, which is not there.
                  wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(geoDatabaseSetting(), missing);
    EXPECT_EQ(headings()[0], "Country");
    ASSERT_GE(list().GetItemCount(), 1);
    EXPECT_EQ(itemTexts(0)[0], "Private network");  // private whatever the database
    storeGeoDatabaseSetting("");
}

}  // namespace
}  // namespace trawlex
