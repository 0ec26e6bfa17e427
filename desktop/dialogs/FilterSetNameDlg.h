// "Filter Set Name": asks for the name of a new or renamed filter set.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

namespace trawlex {

class FilterSetNameDlg : public wxDialog {
public:
    enum { IdName = 1023 };

    explicit FilterSetNameDlg(wxWindow* parent);

    // The text as entered, an empty one included.
    std::string name() const;
    void setName(const std::string& text);

private:
    wxTextCtrl* nameBox;
};

}  // namespace trawlex
