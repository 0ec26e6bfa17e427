// The built-in views' menu and keeping the view shown as one's own.
#include <wx/textdlg.h>

#include <string>

#include "core/Messages.h"
#include "desktop/app/CommandIds.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "views/BuiltInViews.h"
#include "views/ViewRules.h"

namespace trawlex {

void CTrawlexView::onBuiltInView(wxCommandEvent& event) {
    const auto names = builtInViewNames();
    const auto index = static_cast<std::size_t>(event.GetId() - cmd::BuiltInViewFirst);
    if (index >= names.size()) return;
    storeColumnWidths();
    if (names[index].type == ViewType::Record && !checkLargeView(false)) return;
    showView(names[index].type, names[index].name, true, true);
    fillList();
}

// A copy of the view shown (built in or not) under a name the user gives,
// stored with the database from the next save on.
void CTrawlexView::onKeepAsOwnView(wxCommandEvent&) {
    RecordBook& current = book();
    if (!current.currentView) return;
    const ViewType type = current.currentViewType;
    const wxString typed = wxGetTextFromUser("Name of your copy of the view:", "Keep as Own View",
                                             toWx(current.currentView->name), GetFrame());
    if (typed.empty()) return;  // cancelled
    const std::string name = fromWx(typed);
    if (auto refusal = keepViewRefusal(type, current.viewsByType[static_cast<std::size_t>(type)], name)) {
        messages().tell(*refusal);
        return;
    }
    current.keepAsOwnView(type, *current.currentView, name);
    doc().SetModifiedFlag(true);
    storeColumnWidths();
    showView(type, name, true, true);
    fillList();
}

void CTrawlexView::onUpdateKeepAsOwnView(wxUpdateUIEvent& event) {
    event.Enable(book().currentViewType != ViewType::TotalSummary);
}

}  // namespace trawlex
