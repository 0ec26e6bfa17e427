// "About Trawlex": the version, and "Check Now!" to open the download page.
#pragma once

#include <functional>

#include <wx/dialog.h>

class wxStaticText;

namespace trawlex {

class AboutDlg : public wxDialog {
public:
    enum { IdVersion = 1016, IdCheckNow = 1083 };

    explicit AboutDlg(wxWindow* parent);

    // How "Check Now!" opens a web page (the default browser); tests replace it.
    using BrowserOpener = std::function<bool(const wxString& url)>;
    static void setBrowserOpener(BrowserOpener opener);
    static wxString downloadUrl();

    wxStaticText* versionLabel() const { return version; }

private:
    void onCheckNow(wxCommandEvent& event);
    wxStaticText* version;
};

}  // namespace trawlex
