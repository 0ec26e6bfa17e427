// "Sort Order": the current view's sort keys and its Reverse setting.
#pragma once

#include <wx/dialog.h>

#include "views/SortOrderEditor.h"

class wxButton;
class wxCheckBox;
class wxListBox;

namespace trawlex {

class SortOrderDlg : public wxDialog {
public:
    enum Id { IdKeys = 1018, IdReverse = 1019, IdMoveUp = 1020, IdMoveDown = 1021 };

    SortOrderDlg(wxWindow* parent, ViewPtr view);

private:
    void fill(int selection);
    void updateButtons();
    void onMove(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    // Holds the keys that keyList shows; a move changes the editor first, then the list is
    // refilled from it.
    SortOrderEditor editor;
    // The controls are child windows, which the dialog destroys; these pointers do not own them.
    wxListBox* keyList = nullptr;
    wxCheckBox* reverseBox = nullptr;
    wxButton* upButton = nullptr;
    wxButton* downButton = nullptr;
};

}  // namespace trawlex
