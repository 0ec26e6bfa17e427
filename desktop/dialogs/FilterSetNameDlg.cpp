/*
 * Builds a dialog with one text field and converts its contents to and from std::string; the
 * standard OK and Cancel buttons end it, and the entry is not checked here.
 */
#include "desktop/dialogs/FilterSetNameDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/app/WxText.h"

namespace trawlex {

FilterSetNameDlg::FilterSetNameDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Filter Set Name") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Enter name for Filter Set"), 0, wxALL, 8);
    nameBox = new wxTextCtrl(this, IdName, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    column->Add(nameBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    // Lets the user type the name at once.
    nameBox->SetFocus();
}

std::string FilterSetNameDlg::name() const { return fromWx(nameBox->GetValue()); }

// Sends no text event, unlike typing.
void FilterSetNameDlg::setName(const std::string& text) { nameBox->ChangeValue(toWx(text)); }

}  // namespace trawlex
