/*
 * Builds the warning shown ahead of a very large record view and reports whether its check box is
 * ticked. The two buttons carry the standard OK and Cancel ids, so wxDialog's own handling ends
 * the dialog and no handler is bound here.
 */
#include "desktop/dialogs/CheckViewDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace trawlex {

CheckViewDlg::CheckViewDlg(wxWindow* parent, std::size_t recordCount) : wxDialog(parent, wxID_ANY, "Check View") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxStaticText(this, wxID_ANY, "The current filter settings will give a full view with "), 0,
              wxALIGN_CENTER_VERTICAL);
    // Read-only rather than disabled, so the number can still be selected and copied. 250000
    // records show as plain digits, without separators.
    count = new wxTextCtrl(this, wxID_ANY, wxString::Format("%zu", recordCount), wxDefaultPosition, wxSize(90, -1),
                           wxTE_READONLY | wxTE_RIGHT);
    line->Add(count, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(line, 0, wxALL, 8);
    column->Add(new wxStaticText(this, wxID_ANY, "Records in it which may take several minutes"), 0,
                wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(this, wxID_ANY, "to draw depending on the speed of your system."), 0,
                wxLEFT | wxRIGHT, 8);
    dontAsk = new wxCheckBox(this, wxID_ANY, "Don't ask this question again");
    column->Add(dontAsk, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Continue"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Switch to Summary View"));
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(column);
}

// Reads the live control, so ask before the dialog object is destroyed; the tick can be read after
// either button.
bool CheckViewDlg::dontAskAgain() const { return dontAsk->GetValue(); }

}  // namespace trawlex
