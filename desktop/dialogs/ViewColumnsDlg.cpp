// The Edit View dialog's window.
#include "desktop/dialogs/ViewColumnsDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/Messages.h"
#include "views/ViewRules.h"
#include "desktop/app/WxText.h"
#include "desktop/dialogs/DialogEnd.h"

namespace trawlex {

namespace {

// Keeps the order of the columns, so row i of a list box stands for columns[i]. The handlers rely
// on this when they pass a row number to the editor as an index.
wxArrayString headingsOf(const std::vector<ColumnId>& columns) {
    wxArrayString headings;
    for (ColumnId column : columns) headings.Add(toWx(columnInfo(column).heading));
    return headings;
}

// The label keeps its height and the control takes the remaining room. The caller adds the
// returned sizer to another one, which then owns it.
wxSizer* labelled(wxWindow* parent, const char* label, wxWindow* control) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxBOTTOM, 2);
    column->Add(control, 1, wxEXPAND);
    return column;
}

}  // namespace

ViewColumnsDlg::ViewColumnsDlg(wxWindow* parent, ViewType type, ViewPtr view)
    : wxDialog(parent, wxID_ANY, "Edit View"), editor(type, std::move(view)) {
    auto* top = new wxFlexGridSizer(2, wxSize(8, 6));
    top->Add(new wxStaticText(this, wxID_ANY, "View Type: "), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxTextCtrl(this, IdType, editor.typeText(), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY));
    top->Add(new wxStaticText(this, wxID_ANY, "View Name:"), 0, wxALIGN_CENTER_VERTICAL);
    nameBox = new wxTextCtrl(this, IdName, toWx(editor.initialName()), wxDefaultPosition, wxSize(300, -1));
    top->Add(nameBox, 1, wxEXPAND);

    // Filled once, here: no handler refills this list, so its rows keep matching the indexes
    // passed to editor.add, and a column stays listed after it has been added.
    availableList = new wxListBox(this, IdAvailable, wxDefaultPosition, wxSize(200, 300),
                                  headingsOf(editor.available()), wxLB_SINGLE);
    // Made in the order they lie from left to right, which Tab follows.
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    addButton = new wxButton(this, IdAdd, ">>  Add  >>");
    removeButton = new wxButton(this, IdRemove, "<< Remove <<");
    upButton = new wxButton(this, IdMoveUp, "Move Up");
    downButton = new wxButton(this, IdMoveDown, "Move Down");
    currentList = new wxListBox(this, IdCurrent, wxDefaultPosition, wxSize(200, 300), wxArrayString(), wxLB_SINGLE);
    // This stretch spacer and the one after the buttons share the spare height, which keeps the
    // buttons centred beside the lists.
    buttons->AddStretchSpacer();
    for (wxButton* button : {addButton, removeButton, upButton, downButton}) {
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 6);
    }
    buttons->AddStretchSpacer();

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(labelled(this, "Available Columns", availableList), 1, wxEXPAND);
    lists->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    lists->Add(labelled(this, "Current Columns", currentList), 1, wxEXPAND);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 10);
    column->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);

    // Comes after all controls are made, since updateButtons reads both lists and sets all four
    // buttons.
    fillCurrent(wxNOT_FOUND);
    // Bound without an id, so a selection in either list refreshes the buttons.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { updateButtons(); });
    Bind(wxEVT_BUTTON, &ViewColumnsDlg::onAdd, this, IdAdd);
    Bind(wxEVT_BUTTON, &ViewColumnsDlg::onRemove, this, IdRemove);
    Bind(wxEVT_BUTTON, &ViewColumnsDlg::onMove, this, IdMoveUp);
    Bind(wxEVT_BUTTON, &ViewColumnsDlg::onMove, this, IdMoveDown);
    Bind(wxEVT_BUTTON, &ViewColumnsDlg::onOk, this, wxID_OK);
}

// Set clears the selection, so the row to select is passed in; an index outside the new list
// leaves none selected. The buttons are updated last because they depend on that selection.
void ViewColumnsDlg::fillCurrent(int selection) {
    currentList->Set(headingsOf(editor.current()));
    if (selection >= 0 && static_cast<unsigned>(selection) < currentList->GetCount()) currentList->SetSelection(selection);
    updateButtons();
}

// Add depends on the available list alone; the other three buttons depend on the current list. The
// column count comes from the editor, whose order the list mirrors.
void ViewColumnsDlg::updateButtons() {
    const int current = currentList->GetSelection();
    addButton->Enable(availableList->GetSelection() != wxNOT_FOUND);
    removeButton->Enable(current != wxNOT_FOUND);
    upButton->Enable(canMoveUp(current));
    downButton->Enable(canMoveDown(current, editor.current().size()));
}

void ViewColumnsDlg::onAdd(wxCommandEvent&) {
    const int chosen = availableList->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    // The argument is read before fillCurrent clears the list, so the same row number is selected
    // again after a column is added. If the editor adds nothing, the list is left alone.
    if (editor.add(static_cast<std::size_t>(chosen))) fillCurrent(currentList->GetSelection());
}

void ViewColumnsDlg::onRemove(wxCommandEvent&) {
    const int chosen = currentList->GetSelection();
    // The one-field rule holds even before anything is selected.
    if (editor.current().size() == 1) {
        messages().tell(LastFieldText);
        return;
    }
    if (chosen == wxNOT_FOUND) return;
    // remove gives back a text when it refuses, and nothing when it has removed the column. After
    // a refusal the list keeps its rows and its selection.
    if (auto refusal = editor.remove(static_cast<std::size_t>(chosen))) {
        messages().tell(*refusal);
        return;
    }
    // No row is selected after a removal, which disables Remove until the user picks another
    // column.
    fillCurrent(wxNOT_FOUND);
}

void ViewColumnsDlg::onMove(wxCommandEvent& event) {
    const int chosen = currentList->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    const bool up = event.GetId() == IdMoveUp;
    const auto index = static_cast<std::size_t>(chosen);
    // The selection goes with the moved column: moving row 0 down selects row 1 after the refill,
    // ready for the next click.
    if (up ? editor.moveUp(index) : editor.moveDown(index)) fillCurrent(up ? chosen - 1 : chosen + 1);
}

// The typed name reaches the editor only here. A refusal is shown and the dialog stays open with
// the user's entries, so a caller that gets wxID_OK knows the editor accepted the view.
void ViewColumnsDlg::onOk(wxCommandEvent&) {
    if (auto refusal = editor.confirm(fromWx(nameBox->GetValue()))) {
        messages().tell(*refusal);
        return;
    }
    endDialog(*this, wxID_OK);
}

}  // namespace trawlex
