// "Select View": choose one named view of a type. Lists the database's views
// in their list order with the first selected, then the program's built-in
// views of the type (listing/ViewChoices); a double-click acts as OK.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "listing/ViewChoices.h"

class wxListBox;

namespace trawlex {

class SelectViewDlg : public wxDialog {
public:
    enum { IdViewList = 1018 };

    SelectViewDlg(wxWindow* parent, const std::vector<ViewChoice>& views);

    // The chosen name (empty when the list is empty).
    std::string selectedName() const;
    wxListBox* viewList() const { return names; }

private:
    void onDoubleClick(wxCommandEvent& event);
    wxListBox* names;
};

}  // namespace trawlex
