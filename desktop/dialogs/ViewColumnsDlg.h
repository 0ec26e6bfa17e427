// "Edit View": the name and the columns of one view definition. The rules
// live in ViewColumnsEditor; this class shows its lists and passes on the
// buttons.
#pragma once

#include <wx/dialog.h>

#include "views/ViewColumnsEditor.h"

class wxButton;
class wxListBox;
class wxTextCtrl;

namespace trawlex {

class ViewColumnsDlg : public wxDialog {
public:
    enum Id {
        IdType = 1024,
        IdName = 1023,
        IdAvailable = 1022,
        IdCurrent = 1014,
        IdAdd = 1012,
        IdRemove = 1013,
        IdMoveUp = 1020,
        IdMoveDown = 1021,
    };

    ViewColumnsDlg(wxWindow* parent, ViewType type, ViewPtr view);

    const ViewColumnsEditor& columns() const { return editor; }

private:
    void fillCurrent(int selection);
    void updateButtons();
    void onAdd(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onMove(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    ViewColumnsEditor editor;
    wxTextCtrl* nameBox = nullptr;
    wxListBox* availableList = nullptr;
    wxListBox* currentList = nullptr;
    wxButton* addButton = nullptr;
    wxButton* removeButton = nullptr;
    wxButton* upButton = nullptr;
    wxButton* downButton = nullptr;
};

}  // namespace trawlex
