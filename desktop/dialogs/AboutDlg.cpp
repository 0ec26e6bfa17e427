/*
 * Builds the About box and hands the download address to a replaceable function when its button is
 * pressed. That function is shared by all instances of the dialog, so a replacement stays in force
 * until the next one is set.
 */
#include "desktop/dialogs/AboutDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "settings/ProgramVersion.h"
#include "desktop/app/ProgramIcon.h"

#ifndef TRAWLEX_DOWNLOAD_URL
// Only a default: a build that defines the macro itself keeps its own address.
#define TRAWLEX_DOWNLOAD_URL "https://www.pellwick.com/trawlex/download"
#endif

namespace trawlex {

namespace {

// Returned by reference so that setBrowserOpener can assign to the same object that onCheckNow
// calls. The local static is created on first use, so it does not depend on the order in which
// globals are initialised.
AboutDlg::BrowserOpener& opener() {
    static AboutDlg::BrowserOpener open = [](const wxString& url) { return wxLaunchDefaultBrowser(url); };
    return open;
}

}  // namespace

// The function must not be empty: onCheckNow calls it without a test, and an empty std::function
// throws.
void AboutDlg::setBrowserOpener(BrowserOpener open) { opener() = std::move(open); }

wxString AboutDlg::downloadUrl() { return TRAWLEX_DOWNLOAD_URL; }

AboutDlg::AboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Trawlex") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, programIcons().GetIcon(48)), 0, wxALL, 8);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    version = new wxStaticText(this, IdVersion, "Trawlex Version " + wxString(versionText()));
    texts->Add(version, 0, wxBOTTOM, 8);
    texts->Add(new wxStaticText(this, wxID_ANY, "For the latest version visit the Trawlex download page:"), 0);
    texts->Add(new wxStaticText(this, wxID_ANY, downloadUrl()), 0, wxTOP, 2);
    top->Add(texts, 1, wxALL, 8);
    column->Add(top, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IdCheckNow, "Check Now!"), 0, wxRIGHT, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &AboutDlg::onCheckNow, this, IdCheckNow);
}

// The dialog stays open after the page is asked for.
void AboutDlg::onCheckNow(wxCommandEvent&) { opener()(downloadUrl()); }

}  // namespace trawlex
