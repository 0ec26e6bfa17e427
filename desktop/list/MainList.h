// The main list: a virtual report list that asks the view's rows for each
// cell it paints, so a view of a million rows shows at once. A "% Hits" or
// "% Bytes" cell of a row shows a small bar beside the number, the longest
// for the largest share shown.
#pragma once

#include <wx/listctrl.h>

namespace trawlex {

class ListRows;

class CMainList : public wxListCtrl {
public:
    CMainList(wxWindow* parent, const ListRows& rows);

    // The bar of a percent cell (an image of the list's), or -1 for none.
    int OnGetItemColumnImage(long item, long column) const override;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    const ListRows& rows;
};

}  // namespace trawlex
