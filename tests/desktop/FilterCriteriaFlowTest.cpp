// The Filter dialog's host and visitor criteria in the running program, its
// pickers kept across a change of set, the codes shown with their texts, and
// the built-in Crawlers view keeping to crawler hits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/listbox.h>

#include "book/BookFile.h"
#include "book/RecordBook.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/dialogs/FilterDlg.h"
#include "desktop/list/MainList.h"
#include "filters/FilterRules.h"
#include "support/DialogControls.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;
using D = FilterDlg;

const char* const Firefox = "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0";
const char* const Googlebot = "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)";
const char* const Curl = "curl/8.5.0";

std::string hit(const char* host, int minute, const char* agent, int month = 3) {
    return std::string(host) + " 10.0.0." + std::to_string(minute + 1) + " - - [0" + std::to_string(month) +
           "/Mar/2024:10:" + (minute < 10 ? "0" : "") + std::to_string(minute) + ":00 +0000] \"GET /p" +
           std::to_string(minute) + ".htm HTTP/1.1\" 200 500 \"-\" \"" + agent + "\"";
}

// shop: 3 people, 2 Googlebot; blog: 1 person, 1 curl.
std::vector<std::string> twoHosts() {
    return {hit("shop.example:443", 0, Firefox), hit("shop.example:443", 1, Firefox), hit("shop.example:443", 2, Firefox),
            hit("shop.example:443", 3, Googlebot), hit("shop.example:443", 4, Googlebot),
            hit("blog.example:80", 5, Firefox), hit("blog.example:80", 6, Curl)};
}

// A text typed as a user types it: the control sends its change event.
void enter(wxWindow* dialog, int id, const std::string& text) {
    if (auto* box = control<wxTextCtrl>(dialog, id)) box->SetValue(toWx(text));
}

std::string testDatabase() {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".twx";
}

long shownRows() { return list().GetItemCount() - 2; }  // less the blank line and the totals

class FilterCriteriaFlow : public ::testing::Test {
protected:
    void SetUp() override {
        doc().Modify(false);
        ASSERT_TRUE(openDatabase(makeDatabase(testDatabase(), twoHosts())));
        ASSERT_EQ(book().records.size(), 7u);
        wxTEST_DIALOG(postCommand(cmd::RecordView), ChooseView("Default Records"));
    }
};

// Hosts from those present, crawlers out, an agent class and a country: the
// set holds them, the list shows the hits they leave, and the database
// saved and opened again applies them alike.
TEST_F(FilterCriteriaFlow, HostAndVisitorCriteriaMakeASetThatSurvivesSaving) {
    wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([](D* d) {
                      EXPECT_EQ(items(d, D::IdHosts), (std::vector<std::string>{"blog.example", "shop.example"}));
                      EXPECT_FALSE(d->hostsList()->IsEnabled());
                      check(d, D::IdIncludeHosts, true);
                      EXPECT_FALSE(checked(d, D::IdAll));
                      EXPECT_TRUE(d->hostsList()->IsEnabled());
                      // Nothing picked yet: OK says so and the dialog stays.
                      EXPECT_EQ(press(d, wxID_OK), wxID_NONE);
                      pick(d, D::IdHosts, {"shop.example"});
                      check(d, D::IdCrawlersOnly, true);
                      check(d, D::IdExcludeCrawlers, true);  // clears Crawlers only
                      EXPECT_FALSE(checked(d, D::IdCrawlersOnly));
                      check(d, D::IdIncludeClassFirst + static_cast<int>(AgentClass::Person), true);
                      enter(d, D::IdIncludeCountries, "Private network");
                      return press(d, wxID_OK);
                  }),
                  ExpectMessage(wxOK, NoHostsText));
    const Filter& set = book().activeFilter();
    EXPECT_TRUE(set.includeHosts);
    EXPECT_EQ(set.virtualHosts, std::vector<std::string>{"shop.example"});
    EXPECT_TRUE(set.visitors.excludeCrawlers);
    EXPECT_EQ(set.visitors.includeClasses, std::vector<AgentClass>{AgentClass::Person});
    EXPECT_EQ(set.visitors.includeCountries, std::vector<std::string>{"Private network"});
    EXPECT_EQ(book().filteredRecords.size(), 3u);
    EXPECT_EQ(shownRows(), 3);
    EXPECT_TRUE(doc().IsModified());

    if (const char* shot = std::getenv("TRAWLEX_UI_SHOT")) {
        // The dialog as a user meets it, for a screenshot.
        wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([shot](D* d) {
                          d->Show();
                          for (int i = 0; i < 20; ++i) {
                              d->Update();
                              letEventsRun();
                              wxMilliSleep(20);
                          }
                          std::system(("import -window root '" + std::string(shot) + "'").c_str());
                          return wxID_CANCEL;
                      }));
    }

    const std::string path = scratchFolder() + "/" + testDatabase();
    saveBook(book(), path);
    doc().Modify(false);  // saved: opening another asks nothing
    ASSERT_TRUE(openDatabase(makeDatabase("other.twx", twoHosts())));
    ASSERT_TRUE(openDatabase(path));
    EXPECT_TRUE(book().activeFilter().holdsNewCriteria());
    EXPECT_EQ(book().filteredRecords.size(), 3u);

    // Shown again, the dialog holds what the set holds.
    wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([](D* d) {
                      EXPECT_TRUE(checked(d, D::IdExcludeCrawlers));
                      EXPECT_TRUE(checked(d, D::IdIncludeHosts));
                      EXPECT_TRUE(checked(d, D::IdIncludeClassFirst + static_cast<int>(AgentClass::Person)));
                      EXPECT_EQ(text(d, D::IdIncludeCountries), "Private network");
                      wxArrayInt picked;
                      d->hostsList()->GetSelections(picked);
                      EXPECT_EQ(picked.size(), 1u);
                      return wxID_CANCEL;
                  }));
}

// A month picked and then another set chosen is kept in the set it was
// picked for, which counts as changed.
TEST_F(FilterCriteriaFlow, AMonthPickedBeforeChoosingAnotherSetIsKept) {
    auto march = std::make_shared<Filter>();
    march->name = "Spring";
    march->all = false;
    march->excludeImages = false;
    march->dateRange = true;
    march->start.date.set(1, 3, 2024);
    march->end.date.set(31, 3, 2024);
    march->end.time.set(23, 59, 59);
    book().filterSets.push_back(march);
    book().currentFilter = 1;
    wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([](D* d) {
                      EXPECT_EQ(chosenText(d, D::IdSet), "Spring");
                      choose(d, D::IdYear, "23");
                      choose(d, D::IdMonth, "Apr");
                      EXPECT_TRUE(d->sets().modified());
                      choose(d, D::IdSet, "General");
                      choose(d, D::IdSet, "Spring");
                      EXPECT_EQ(text(d, D::IdFrom), "01/04/23");
                      EXPECT_EQ(text(d, D::IdTo), "30/04/23");
                      // A date typed counts as a change too.
                      enter(d, D::IdTo, "15/04/23");
                      EXPECT_TRUE(d->sets().modified());
                      choose(d, D::IdSet, "General");
                      choose(d, D::IdSet, "Spring");
                      EXPECT_EQ(text(d, D::IdTo), "15/04/23");
                      return press(d, wxID_OK);
                  }));
    const Filter& set = book().activeFilter();
    EXPECT_EQ(set.name, "Spring");
    EXPECT_EQ(set.start.date.month(), 4);
    EXPECT_EQ(set.start.date.year(), 2023);
    EXPECT_EQ(set.end.date.day(), 15);
    EXPECT_EQ(book().filteredRecords.size(), 0u);
}

// With codes shown as text the list shows the number beside the text.
TEST_F(FilterCriteriaFlow, CodesShownAsTextKeepTheirNumbers) {
    const bool before = showTextCodes;
    showTextCodes = true;
    wxTEST_DIALOG(postCommand(cmd::Filter), Answer<D>([](D* d) {
                      const std::vector<std::string> codes = items(d, D::IdCodes);
                      EXPECT_EQ(codes.size(), offeredCodes().size());
                      EXPECT_NE(std::find(codes.begin(), codes.end(), "404 Not found"), codes.end());
                      EXPECT_EQ(codes.front(), "200 OK");
                      check(d, D::IdIncludeCodes, true);
                      pick(d, D::IdCodes, {"200 OK"});
                      return press(d, wxID_OK);
                  }));
    showTextCodes = before;
    EXPECT_EQ(book().activeFilter().codes, std::vector<uint32_t>{200});
}

// The built-in Crawlers view lists the crawler hits only, as the batch
// command's does; the File Summary after it counts every hit again.
TEST_F(FilterCriteriaFlow, TheCrawlersViewListsOnlyCrawlers) {
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("Crawlers"));
    ASSERT_EQ(shownRows(), 1);
    EXPECT_EQ(itemTexts(0)[0], Googlebot);
    EXPECT_EQ(itemTexts(0)[2], "2");
    wxTEST_DIALOG(postCommand(cmd::SummaryView), ChooseView("File Summary"));
    EXPECT_EQ(shownRows(), 7);
}

}  // namespace
}  // namespace trawlex
