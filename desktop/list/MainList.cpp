/*
 * Supplies the texts and bar images of a virtual list on demand from a ListRows it only refers to,
 * so the rows must outlive the control.
 */
#include "desktop/list/MainList.h"

#include "desktop/app/WxText.h"
#include "desktop/list/PercentBars.h"
#include "listing/ListRows.h"

namespace trawlex {

CMainList::CMainList(wxWindow* parent, const ListRows& source)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_THEME),
      rows(source) {
    AssignImageList(makePercentBars(), wxIMAGE_LIST_SMALL);
}

wxString CMainList::OnGetItemText(long item, long column) const {
    // Checked before the casts, which would turn a negative index into a huge one.
    if (item < 0 || column < 0) return wxString();
    return toWx(rows.cell(static_cast<std::size_t>(item), static_cast<std::size_t>(column)));
}

int CMainList::OnGetItemColumnImage(long item, long column) const {
    if (item < 0 || column < 0) return -1;
    const auto length = rows.barLength(static_cast<std::size_t>(item), static_cast<std::size_t>(column));
    // A cell without a bar length gets no image.
    return length ? barStep(*length, PercentBarSteps) : -1;
}

}  // namespace trawlex
