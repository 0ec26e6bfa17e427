// The Sort Order dialog's window.
#include "desktop/dialogs/SortOrderDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "views/ViewRules.h"
#include "desktop/dialogs/DialogEnd.h"
#include "desktop/dialogs/TextLists.h"

namespace trawlex {

// The editor takes over the view pointer before any control is made, because the Reverse box and
// the key list are both filled from it.
SortOrderDlg::SortOrderDlg(wxWindow* parent, ViewPtr view)
    : wxDialog(parent, wxID_ANY, "Sort Order"), editor(std::move(view)) {
    keyList = new wxListBox(this, IdKeys, wxDefaultPosition, wxSize(220, 260), wxArrayString(), wxLB_SINGLE);
    // Made in the order they lie from top to bottom, which Tab follows.
    upButton = new wxButton(this, IdMoveUp, "Move Up");
    downButton = new wxButton(this, IdMoveDown, "Move Down");
    reverseBox = new wxCheckBox(this, IdReverse, "Reverse");
    reverseBox->SetValue(editor.reverse);

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(upButton, 0, wxEXPAND | wxBOTTOM, 6);
    side->Add(downButton, 0, wxEXPAND | wxBOTTOM, 12);
    side->Add(reverseBox);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(keyList, 1, wxEXPAND | wxRIGHT, 10);
    row->Add(side);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND | wxALL, 10);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);

    // wxNOT_FOUND fails the range test in fill, so the dialog opens with no key selected.
    fill(wxNOT_FOUND);
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { updateButtons(); });
    Bind(wxEVT_BUTTON, &SortOrderDlg::onMove, this, IdMoveUp);
    Bind(wxEVT_BUTTON, &SortOrderDlg::onMove, this, IdMoveDown);
    Bind(wxEVT_BUTTON, &SortOrderDlg::onOk, this, wxID_OK);
}

// Set drops the list's old selection, so the caller names the row to select afterwards.
// SetSelection sends no wxEVT_LISTBOX, hence the direct call to updateButtons.
void SortOrderDlg::fill(int selection) {
    keyList->Set(toWxList(editor.headings()));
    if (selection >= 0 && static_cast<unsigned>(selection) < keyList->GetCount()) keyList->SetSelection(selection);
    updateButtons();
}

void SortOrderDlg::updateButtons() {
    const int chosen = keyList->GetSelection();
    upButton->Enable(canMoveUp(chosen));
    downButton->Enable(canMoveDown(chosen, editor.keys().size()));
}

void SortOrderDlg::onMove(wxCommandEvent& event) {
    const int chosen = keyList->GetSelection();
    // wxNOT_FOUND is negative and would become a huge index in the cast below.
    if (chosen == wxNOT_FOUND) return;
    const bool up = event.GetId() == IdMoveUp;
    const auto index = static_cast<std::size_t>(chosen);
    // The selection follows the moved key: moving row 2 up refills the list with row 1 selected,
    // so a second click carries the same key further. When the editor reports no move, the list
    // stays as it is.
    if (up ? editor.moveUp(index) : editor.moveDown(index)) fill(up ? chosen - 1 : chosen + 1);
}

// The box is read only here, and before confirm, so that the editor confirms with its present
// state. Cancel does not come this way.
void SortOrderDlg::onOk(wxCommandEvent&) {
    editor.reverse = reverseBox->GetValue();
    editor.confirm();
    endDialog(*this, wxID_OK);
}

}  // namespace trawlex
