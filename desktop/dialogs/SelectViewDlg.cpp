/*
 * Lets the user pick one view by name from a list. The caller reads the choice back as a name, not
 * as a position.
 */
#include "desktop/dialogs/SelectViewDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "desktop/app/WxText.h"

namespace trawlex {

SelectViewDlg::SelectViewDlg(wxWindow* parent, const std::vector<ViewChoice>& views)
    : wxDialog(parent, wxID_ANY, "Select View") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Select your view:"), 0, wxALL, 8);
    names = new wxListBox(this, IdViewList, wxDefaultPosition, wxSize(260, 200), 0, nullptr, wxLB_SINGLE);
    for (const ViewChoice& view : views) names->Append(toWx(view.name));
    // Preselects the first view so that OK works at once; an empty list has no item 0 to select.
    if (names->GetCount() > 0) names->SetSelection(0);
    column->Add(names, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    names->Bind(wxEVT_LISTBOX_DCLICK, &SelectViewDlg::onDoubleClick, this);
}

std::string SelectViewDlg::selectedName() const {
    const int at = names->GetSelection();
    // Without a selection, as with an empty list, the name is empty.
    return at == wxNOT_FOUND ? std::string() : fromWx(names->GetString(static_cast<unsigned>(at)));
}

// Double-clicking acts as OK; EndModal requires that the dialog was opened with ShowModal.
void SelectViewDlg::onDoubleClick(wxCommandEvent&) { EndModal(wxID_OK); }

}  // namespace trawlex
