/*
 * Answers the program's dialogs for the tests, and stops a log read while it runs. The OnInvoked
 * methods stand in for a modal loop: they fill in the fields, press OK through the dialog's own
 * handler and take the return code as the sign that it was accepted. StopTheRead works from a
 * timer instead, since it has to act while the read is under way.
 */
#include "support/ChangeDialogs.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace trawlex::uitest {

// A failed assertion leaves this helper only; the caller carries on with the field unchanged.
void typeInto(wxWindow* field, const std::string& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(field);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(wxString::FromUTF8(text));
}

void press(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

int EnterDates::OnInvoked(ReadLogDatesDlg* dialog) const {
    if (shown) {
        shown->boxEnabled = dialog->fromLastRecordBox()->IsEnabled();
        shown->boxChecked = dialog->fromLastRecordBox()->GetValue();
        shown->startEnabled = dialog->startField()->IsEnabled();
        shown->startText = dialog->startField()->GetValue().ToStdString();
    }
    // SetValue on a check box sends no event, so the toggle is sent by hand to let the dialog
    // react to it.
    if (box) {
        dialog->fromLastRecordBox()->SetValue(*box);
        wxCommandEvent toggled(wxEVT_CHECKBOX, ReadLogDatesDlg::IdFromLastRecord);
        toggled.SetEventObject(dialog->fromLastRecordBox());
        toggled.SetInt(*box ? 1 : 0);
        dialog->GetEventHandler()->ProcessEvent(toggled);
    }
    for (const Dates& dates : tries) {
        // An empty start keeps what the dialog filled in, while an empty end clears its field.
        if (!dates.start.empty()) typeInto(dialog->startField(), dates.start);
        typeInto(dialog->endField(), dates.end);
        // Zeroed before each try, so wxID_OK afterwards can only come from this press. A refused
        // pair leads to the next one, and Cancel is the answer when all are refused.
        dialog->SetReturnCode(0);
        press(dialog, wxID_OK);
        if (dialog->GetReturnCode() == wxID_OK) return wxID_OK;
    }
    return wxID_CANCEL;
}

int EditOptions::OnInvoked(OptionsDlg* dialog) const {
    if (edit) edit(*dialog);
    if (!ok) return wxID_CANCEL;
    dialog->SetReturnCode(0);
    press(dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK) << "the Options dialog did not close on OK";
    return dialog->GetReturnCode();
}

StopTheRead::StopTheRead(By by) : by(by) {
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
    timer.Start(2);
}

StopTheRead::~StopTheRead() { timer.Stop(); }

void StopTheRead::look() {
    ReadLogDlg* reading = ReadLogDlg::running();
    if (done || !reading) return;
    auto* processed = dynamic_cast<wxTextCtrl*>(reading->FindWindow(ReadLogDlg::IdProcessed));
    // Waits until the count has left "0", so the read is stopped partway and not before it has
    // begun.
    if (!processed || processed->GetValue() == "0") return;
    // Set before acting: closing the dialog may let events run, and another timer tick must not
    // stop the read twice.
    done = true;
    switch (by) {
        case By::StopButton:
            press(reading, wxID_CANCEL);
            break;
        case By::Escape: {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(reading);
            reading->GetEventHandler()->ProcessEvent(key);
            break;
        }
        case By::CloseBox:
            reading->Close();
            break;
    }
}

}  // namespace trawlex::uitest
