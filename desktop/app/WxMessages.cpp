/*
 * Shows the engine's texts and questions as modal boxes over the top window and translates the
 * button pressed back into an Answer. The calls return only after the user has closed the box.
 */
#include "desktop/app/WxMessages.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

// Null before the application object exists; the box then has no parent.
wxWindow* owner() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

long styleOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return wxYES_NO | wxICON_QUESTION;
    case Buttons::YesNoCancel:
        return wxYES_NO | wxCANCEL | wxICON_QUESTION;
    case Buttons::Ok:
        break;
    }
    return wxOK | wxICON_INFORMATION;
}

}  // namespace

void showMessage(const std::string& text, long iconStyle) {
    wxMessageDialog dialog(owner(), toWx(text), "Trawlex", wxOK | iconStyle);
    dialog.ShowModal();
}

void WxMessages::tell(const std::string& text) {
    wxMessageDialog dialog(owner(), toWx(text), "Trawlex", styleOf(Buttons::Ok));
    dialog.ShowModal();
}

Answer WxMessages::ask(const std::string& text, Buttons buttons) {
    wxMessageDialog dialog(owner(), toWx(text), "Trawlex", styleOf(buttons));
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return Answer::Yes;
    case wxID_NO:
        return Answer::No;
    case wxID_CANCEL:
        // A Yes/No question has no cancel choice for the caller to handle, so a cancel result
        // counts as No.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    default:
        break;
    }
    // wxID_OK has no case of its own and arrives here, where an Ok box yields Answer::Ok.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

}  // namespace trawlex
