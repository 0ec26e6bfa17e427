// The main list: a virtual report list that asks the view's rows for each
// cell it paints, so a view of a million rows shows at once.
#pragma once

#include <wx/listctrl.h>

namespace trawlex {

class ListRows;

class CMainList : public wxListCtrl {
public:
    CMainList(wxWindow* parent, const ListRows& rows);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    const ListRows& rows;
};

}  // namespace trawlex
