// The Tab key walks every dialog as it reads: top to bottom, and left to
// right along a row. Each dialog is shown, its focusable controls are taken
// in the order Tab visits them (the order of the window's children, depth
// first through panels and boxes; each notebook page on its own), and no
// control may lie wholly above the one before it, nor wholly to its left on
// the same row. A dialog laid out in columns (Filter, Options) reads each
// column down before the next: a step up into a column wholly to the right
// is the start of that column.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include "book/RecordBook.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/WxText.h"
#include "desktop/dialogs/AboutDlg.h"
#include "desktop/dialogs/BarchartSelectorDlg.h"
#include "desktop/dialogs/CheckViewDlg.h"
#include "desktop/dialogs/FilterDlg.h"
#include "desktop/dialogs/FilterSetNameDlg.h"
#include "desktop/dialogs/OptionsDlg.h"
#include "desktop/dialogs/ReadLogDatesDlg.h"
#include "desktop/dialogs/RecordDetailsDlg.h"
#include "desktop/dialogs/SelectViewDlg.h"
#include "desktop/dialogs/SortOrderDlg.h"
#include "desktop/dialogs/ViewColumnsDlg.h"
#include "desktop/dialogs/ViewManagerDlg.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

void tabStops(wxWindow* parent, std::vector<wxWindow*>& stops, std::vector<wxBookCtrlBase*>& books) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
            stops.push_back(book);
            books.push_back(book);
        } else if (child->AcceptsFocus()) {
            stops.push_back(child);
        } else {
            tabStops(child, stops, books);
        }
    }
}

std::string named(wxWindow* window) {
    std::string label = fromWx(window->GetLabel());
    if (label.empty()) label = fromWx(window->GetName());
    return label + " (id " + std::to_string(window->GetId()) + ")";
}

// Whether Tab going from `a` to `b` runs against the reading order.
bool backwards(const wxRect& a, const wxRect& b) {
    if (b.GetBottom() < a.GetTop()) return b.GetLeft() <= a.GetRight();  // above, unless a new column
    if (b.GetTop() > a.GetBottom()) return false;  // b below: a new row
    return b.GetRight() < a.GetLeft();             // same row, b wholly left
}

std::vector<std::string> outOfOrder(wxWindow* window) {
    std::vector<wxWindow*> stops;
    std::vector<wxBookCtrlBase*> books;
    tabStops(window, stops, books);
    std::vector<std::string> found;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (backwards(stops[i - 1]->GetScreenRect(), stops[i]->GetScreenRect())) {
            found.push_back(named(stops[i - 1]) + " -> " + named(stops[i]));
        }
    }
    for (wxBookCtrlBase* book : books) {
        for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
            book->SetSelection(page);
            letEventsRun();
            for (const std::string& pair : outOfOrder(book->GetPage(page))) {
                found.push_back(fromWx(book->GetPageText(page)) + ": " + pair);
            }
        }
    }
    return found;
}

struct DialogCase {
    const char* name;
    std::function<wxDialog*(wxWindow*)> make;
};

TEST(TabOrder, EveryDialogIsWalkedTopToBottom) {
    ASSERT_TRUE(openDatabase(makeDatabase("site.twx", pageHits(20, 3))));
    ASSERT_FALSE(book().records.empty());
    const RecordPtr record = book().records.front();
    const ViewPtr summary = book().viewsByType[static_cast<std::size_t>(ViewType::Summary)].front();
    Date today;
    today.set(30, 12, 2026);
    const DialogCase cases[] = {
        {"About", [](wxWindow* p) { return new AboutDlg(p); }},
        {"Barchart", [&](wxWindow* p) { return new BarchartSelectorDlg(p, 2, false, today, 0); }},
        {"Check View", [](wxWindow* p) { return new CheckViewDlg(p, 10000); }},
        {"Filter", [](wxWindow* p) { return new FilterDlg(p, book()); }},
        {"Filter Set Name", [](wxWindow* p) { return new FilterSetNameDlg(p); }},
        {"Options", [](wxWindow* p) { return new OptionsDlg(p); }},
        {"Read Log Dates", [](wxWindow* p) { return new ReadLogDatesDlg(p, DateTime{}, true); }},
        {"Record Details", [&](wxWindow* p) { return new RecordDetailsDlg(p, *record); }},
        {"Select View",
         [](wxWindow* p) { return new SelectViewDlg(p, {{"Own View", false}, {"File Summary", true}}); }},
        {"Sort Order", [&](wxWindow* p) { return new SortOrderDlg(p, summary); }},
        {"Edit View", [&](wxWindow* p) { return new ViewColumnsDlg(p, ViewType::Summary, summary); }},
        {"Manage Views", [](wxWindow* p) { return new ViewManagerDlg(p, book()); }},
    };
    for (const DialogCase& c : cases) {
        wxDialog* dialog = c.make(&frame());
        dialog->Show();
        letEventsRun();
        for (const std::string& pair : outOfOrder(dialog)) ADD_FAILURE() << c.name << ": Tab goes " << pair;
        dialog->Destroy();
        letEventsRun();
    }
}

}  // namespace
}  // namespace trawlex
