/*
 * Asks for the start and end of a log read, while a rules object decides what may be edited and
 * whether the typed dates are accepted. The window copies the state of the rules into its
 * controls, passes the check box and the typed text back to them, and ends with OK only after they
 * accept.
 */
#include "desktop/dialogs/ReadLogDatesDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/Messages.h"
#include "settings/Options.h"

namespace trawlex {

ReadLogDatesDlg::ReadLogDatesDlg(wxWindow* parent, const DateTime& lastRecord, bool noLastRecord)
    : wxDialog(parent, 135, "Read Log Date Range"), rules(lastRecord, noLastRecord, options().dateFormat) {
    layOut();
    fromLastBox->Enable(rules.boxAvailable());
    // Needs the controls that layOut() creates; their pointers are null before it.
    showRules();
    Bind(wxEVT_CHECKBOX, &ReadLogDatesDlg::onFromLastRecord, this, IdFromLastRecord);
    Bind(wxEVT_BUTTON, &ReadLogDatesDlg::onOk, this, wxID_OK);
}

void ReadLogDatesDlg::layOut() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->AddSpacer(12);
    // The last line names the date format the typed dates follow.
    for (const std::string& line : readLogDatesExplanation(options().dateFormat)) {
        top->Add(new wxStaticText(this, wxID_ANY, line), 0, wxLEFT | wxRIGHT, 12);
    }
    top->AddSpacer(10);

    auto* fields = new wxFlexGridSizer(2, 6, 8);
    startText = new wxTextCtrl(this, IdStart);
    endText = new wxTextCtrl(this, IdEnd);
    fields->Add(new wxStaticText(this, wxID_ANY, "Start"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(startText, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "End"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(endText, 1, wxEXPAND);
    fields->AddGrowableCol(1);
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);

    fromLastBox = new wxCheckBox(this, IdFromLastRecord, "From last current record");
    top->Add(fromLastBox, 0, wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
}

void ReadLogDatesDlg::showRules() {
    fromLastBox->SetValue(rules.fromLastRecord());
    startText->Enable(rules.startEditable());
    // ChangeValue sends no text event, unlike SetValue. It also overwrites whatever was typed in
    // Start, so toggling the box replaces that text with the text from the rules.
    startText->ChangeValue(rules.startText());
}

void ReadLogDatesDlg::onFromLastRecord(wxCommandEvent&) {
    rules.setFromLastRecord(fromLastBox->GetValue());
    showRules();
}

void ReadLogDatesDlg::onOk(wxCommandEvent&) {
    // An empty string means the dates were accepted. The event is not skipped, so wxDialog's own
    // OK handling does not close the window after a refusal.
    const std::string refusal =
        rules.accept(startText->GetValue().ToStdString(), endText->GetValue().ToStdString());
    if (!refusal.empty()) {
        messages().tell(refusal);  // the dialog stays open with the fields as typed
        return;
    }
    // EndDialog also closes a dialog shown without a modal loop of its own.
    SetReturnCode(wxID_OK);
    // Outside a modal loop this only hides the window, so the return code has to be set
    // beforehand.
    EndDialog(wxID_OK);
}

}  // namespace trawlex
