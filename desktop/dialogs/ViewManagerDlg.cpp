// The View Manager's window.
#include "desktop/dialogs/ViewManagerDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

#include "book/RecordBook.h"
#include "core/Messages.h"
#include "desktop/dialogs/DialogEnd.h"
#include "desktop/dialogs/TextLists.h"
#include "desktop/dialogs/ViewColumnsDlg.h"

namespace trawlex {

// Keeps a reference to the book for onOk, so the book must outlive the dialog.
ViewManagerDlg::ViewManagerDlg(wxWindow* parent, RecordBook& edited)
    : wxDialog(parent, wxID_ANY, "View Manager"), book(edited), editor(edited) {
    typeChoice = new wxChoice(this, IdType);
    // Added in the order of the enum's values, so an entry's index is its ViewType. onType casts
    // the index back, and the constructor selects the first type shown the same way.
    for (int type = 0; type < ViewTypeCount; ++type) typeChoice->Append(viewTypeName(static_cast<ViewType>(type)));
    nameList = new wxListBox(this, IdNames, wxDefaultPosition, wxSize(260, 260), wxArrayString(), wxLB_SINGLE);
    newButton = new wxButton(this, IdNew, "New");
    editButton = new wxButton(this, IdEdit, "Edit");
    deleteButton = new wxButton(this, IdDelete, "Delete");

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, "View Type"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    typeRow->Add(typeChoice, 1);
    auto* side = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {newButton, editButton, deleteButton}) side->Add(button, 0, wxEXPAND | wxBOTTOM, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(nameList, 1, wxEXPAND | wxRIGHT, 10);
    row->Add(side);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(typeRow, 0, wxEXPAND | wxALL, 10);
    column->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);

    typeChoice->SetSelection(static_cast<int>(editor.type()));
    fillNames();
    Bind(wxEVT_CHOICE, &ViewManagerDlg::onType, this, IdType);
    Bind(wxEVT_LISTBOX, &ViewManagerDlg::onName, this, IdNames);
    // A double-click on a name runs the same handler as the Edit button.
    Bind(wxEVT_LISTBOX_DCLICK, &ViewManagerDlg::onEdit, this, IdNames);
    Bind(wxEVT_BUTTON, &ViewManagerDlg::onNew, this, IdNew);
    Bind(wxEVT_BUTTON, &ViewManagerDlg::onEdit, this, IdEdit);
    Bind(wxEVT_BUTTON, &ViewManagerDlg::onDelete, this, IdDelete);
    Bind(wxEVT_BUTTON, &ViewManagerDlg::onOk, this, wxID_OK);
}

// The editor, not the list, remembers which view is selected, so the selection survives the
// refill. A negative index means none.
void ViewManagerDlg::fillNames() {
    nameList->Set(toWxList(editor.names()));
    if (editor.selected() >= 0) nameList->SetSelection(editor.selected());
    updateButtons();
}

// The editor decides what is allowed, so its selection must be up to date before this is called.
void ViewManagerDlg::updateButtons() {
    newButton->Enable(editor.canNew());
    editButton->Enable(editor.canEdit());
    deleteButton->Enable(editor.canDelete());
}

// A change of type changes which names are listed, so the whole list is refilled.
void ViewManagerDlg::onType(wxCommandEvent& event) {
    editor.selectType(static_cast<ViewType>(event.GetSelection()));
    fillNames();
}

void ViewManagerDlg::onName(wxCommandEvent& event) {
    editor.select(event.GetSelection());
    updateButtons();
}

void ViewManagerDlg::onNew(wxCommandEvent&) {
    // Asked before Edit View opens, so the user does not fill in a definition that cannot be
    // added.
    if (auto refusal = editor.newRefusal()) {
        messages().tell(*refusal);
        return;
    }
    // The same object goes to the dialog and, after OK, to the editor. On Cancel it is never
    // added.
    auto view = std::make_shared<ViewDetails>();
    ViewColumnsDlg dialog(this, editor.type(), view);
    if (dialog.ShowModal() != wxID_OK) return;
    editor.addNew(view);
    fillNames();
}

void ViewManagerDlg::onEdit(wxCommandEvent&) {
    // The list's selection is passed on again before it is used, so the editor acts on the row the
    // user sees selected.
    editor.select(nameList->GetSelection());
    const ViewPtr view = editor.selectedView();
    // With no selected view there is nothing to edit, and the handler ends without a message.
    if (!view) return;
    ViewColumnsDlg dialog(this, editor.type(), view);
    if (dialog.ShowModal() != wxID_OK) return;
    // Called only after OK; the names are then read again, as the view may have been renamed.
    editor.edited();
    fillNames();
}

void ViewManagerDlg::onDelete(wxCommandEvent&) {
    editor.select(nameList->GetSelection());
    // A returned text means the deletion was refused, and the list is left as it was.
    if (auto refusal = editor.deleteSelected()) {
        messages().tell(*refusal);
        return;
    }
    fillNames();
}

void ViewManagerDlg::onOk(wxCommandEvent&) {
    editor.select(nameList->GetSelection());
    // The book is handed over for the commit only here; Cancel does not reach this call.
    editor.commit(book);
    endDialog(*this, wxID_OK);
}

}  // namespace trawlex
