// The Record Details dialog's window.
#include "desktop/dialogs/RecordDetailsDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/Options.h"
#include "views/RecordDetails.h"
#include "desktop/app/WxText.h"

namespace trawlex {

// Formats the record once, with the date format in force at that moment, and fills the boxes from
// the result; the record itself is not kept.
RecordDetailsDlg::RecordDetailsDlg(wxWindow* parent, const Record& record)
    : wxDialog(parent, wxID_ANY, "Record Details", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    // Has to outlive the table below, whose text members are references into it rather than
    // copies.
    const RecordDetails details = recordDetails(record, options().dateFormat);
    const struct {
        int id;
        const char* label;
        const std::string& text;
    } fields[] = {
        {IdDateTime, "Date/Time", details.dateTime}, {IdIpAddress, "IP Address", details.ipAddress},
        {IdPage, "Page", details.page},              {IdReferrer, "Referrer", details.referrer},
        {IdDomain, "Domain", details.domain},        {IdRequest, "Request", details.request},
        {IdUserAgent, "User Agent", details.userAgent}, {IdCode, "Code", details.code},
        {IdBytes, "Bytes", details.bytes},
    };
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    for (const auto& f : fields) {
        // The grid has two columns and fills row by row, so label and box must be added in turn.
        grid->Add(new wxStaticText(this, wxID_ANY, f.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(this, f.id, toWx(f.text), wxDefaultPosition, wxSize(460, -1)), 1, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 10);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);
}

wxString RecordDetailsDlg::field(int id) const {
    // An id that matches no window, or a window that is not a text box, gives a null pointer here
    // and so an empty string.
    const auto* box = dynamic_cast<const wxTextCtrl*>(FindWindow(id));
    return box ? box->GetValue() : wxString();
}

}  // namespace trawlex
