// "Select View": choose one named view of a type. Lists the views in their
// list order with the first selected; a double-click acts as OK.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "views/ViewDetails.h"

class wxListBox;

namespace trawlex {

class SelectViewDlg : public wxDialog {
public:
    enum { IdViewList = 1018 };

    SelectViewDlg(wxWindow* parent, const std::vector<ViewPtr>& views);

    // The chosen name (empty when the list is empty).
    std::string selectedName() const;
    wxListBox* viewList() const { return names; }

private:
    void onDoubleClick(wxCommandEvent& event);
    wxListBox* names;
};

}  // namespace trawlex
