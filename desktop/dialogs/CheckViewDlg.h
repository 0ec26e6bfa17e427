// "Check View": the question before a record view of very many records.
// "Continue" is OK, "Switch to Summary View" is Cancel.
#pragma once

#include <cstddef>

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

namespace trawlex {

class CheckViewDlg : public wxDialog {
public:
    CheckViewDlg(wxWindow* parent, std::size_t recordCount);

    bool dontAskAgain() const;
    wxCheckBox* dontAskBox() const { return dontAsk; }
    wxTextCtrl* countBox() const { return count; }

private:
    wxTextCtrl* count;
    wxCheckBox* dontAsk;
};

}  // namespace trawlex
