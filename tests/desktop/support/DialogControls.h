// Working a dialog's controls as a user would while a test hook holds the
// dialog: each change goes through the control and sends the event the
// control itself would send, so the dialog's own handlers run.
//
//   wxTEST_DIALOG(postCommand(cmd::Filter),
//                 Answer<FilterDlg>([](FilterDlg* d) { check(d, FilterDlg::IdPagesOnly, true);
//                                                      return press(d, wxID_OK); }));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "desktop/app/WxText.h"

namespace trawlex::uitest {

// A dialog of the program's own, answered by `act`, which works its
// controls and returns the dialog's result.
template <typename Dialog>
class Answer : public wxExpectModalBase<Dialog, Answer<Dialog>> {
public:
    explicit Answer(std::function<int(Dialog*)> act) : act(std::move(act)) {}

protected:
    int OnInvoked(Dialog* dialog) const override { return act(dialog); }

private:
    std::function<int(Dialog*)> act;
};

template <typename Control>
Control* control(wxWindow* dialog, int id) {
    auto* found = dynamic_cast<Control*>(dialog->FindWindow(id));
    EXPECT_NE(found, nullptr) << "the dialog has no such control " << id;
    return found;
}

inline void send(wxWindow* from, wxCommandEvent& event) {
    event.SetEventObject(from);
    from->GetEventHandler()->ProcessEvent(event);
}

// Presses a button that must be enabled; returns the dialog's result code
// afterwards (wxID_NONE while it stays open).
inline int press(wxDialog* dialog, int id) {
    auto* button = control<wxButton>(dialog, id);
    if (button == nullptr) return wxID_CANCEL;
    EXPECT_TRUE(button->IsEnabled()) << "button " << fromWx(button->GetLabel()) << " is disabled";
    dialog->SetReturnCode(wxID_NONE);
    wxCommandEvent event(wxEVT_BUTTON, id);
    send(button, event);
    return dialog->GetReturnCode();
}

inline void check(wxWindow* dialog, int id, bool on) {
    auto* box = control<wxCheckBox>(dialog, id);
    if (box == nullptr) return;
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(on ? 1 : 0);
    send(box, event);
}

inline bool checked(wxWindow* dialog, int id) {
    auto* box = control<wxCheckBox>(dialog, id);
    return box != nullptr && box->GetValue();
}

// Chooses the item with exactly this text in a drop-down list.
inline void choose(wxWindow* dialog, int id, const std::string& text) {
    auto* choice = control<wxChoice>(dialog, id);
    if (choice == nullptr) return;
    const int at = choice->FindString(toWx(text), true);
    ASSERT_NE(at, wxNOT_FOUND) << "no item " << text;
    choice->SetSelection(at);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetInt(at);
    event.SetString(choice->GetString(at));
    send(choice, event);
}

inline std::string chosenText(wxWindow* dialog, int id) {
    auto* choice = control<wxChoice>(dialog, id);
    return choice != nullptr ? fromWx(choice->GetStringSelection()) : std::string();
}

// Selects the items with these texts in a list (and only those).
inline void pick(wxWindow* dialog, int id, std::initializer_list<std::string> texts) {
    auto* list = control<wxListBox>(dialog, id);
    if (list == nullptr) return;
    list->SetSelection(wxNOT_FOUND);
    int last = wxNOT_FOUND;
    for (const std::string& text : texts) {
        last = list->FindString(toWx(text), true);
        ASSERT_NE(last, wxNOT_FOUND) << "no item " << text;
        list->SetSelection(last);
    }
    wxCommandEvent event(wxEVT_LISTBOX, id);
    event.SetInt(last);
    send(list, event);
}

inline std::vector<std::string> items(wxWindow* dialog, int id) {
    std::vector<std::string> texts;
    if (auto* list = control<wxListBox>(dialog, id)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) texts.push_back(fromWx(list->GetString(i)));
    }
    return texts;
}

inline void type(wxWindow* dialog, int id, const std::string& text) {
    if (auto* box = control<wxTextCtrl>(dialog, id)) box->ChangeValue(toWx(text));
}

inline std::string text(wxWindow* dialog, int id) {
    auto* box = control<wxTextCtrl>(dialog, id);
    return box != nullptr ? fromWx(box->GetValue()) : std::string();
}

}  // namespace trawlex::uitest
