// "View Manager": the view definitions of every type, with New, Edit and
// Delete. The rules live in ViewManagerEditor; Edit View edits one
// definition.
#pragma once

#include <wx/dialog.h>

#include "commands/ViewManagerEditor.h"

class wxButton;
class wxChoice;
class wxListBox;

namespace trawlex {

class RecordBook;

class ViewManagerDlg : public wxDialog {
public:
    enum Id { IdType = 1024, IdNames = 1018, IdNew = 1020, IdEdit = 1021, IdDelete = 1022 };

    ViewManagerDlg(wxWindow* parent, RecordBook& book);

    const ViewManagerEditor& views() const { return editor; }

private:
    void fillNames();
    void updateButtons();
    void onType(wxCommandEvent& event);
    void onName(wxCommandEvent& event);
    void onNew(wxCommandEvent& event);
    void onEdit(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    RecordBook& book;
    ViewManagerEditor editor;
    wxChoice* typeChoice = nullptr;
    wxListBox* nameList = nullptr;
    wxButton* newButton = nullptr;
    wxButton* editButton = nullptr;
    wxButton* deleteButton = nullptr;
};

}  // namespace trawlex
