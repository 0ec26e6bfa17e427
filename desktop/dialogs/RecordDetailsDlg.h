// "Record Details": the fields of one hit. The boxes can be edited, but
// nothing is written back.
#pragma once

#include <wx/dialog.h>

#include "ingest/Record.h"

namespace trawlex {

class RecordDetailsDlg : public wxDialog {
public:
    enum Id {
        IdDateTime = 1065,
        IdIpAddress = 1041,
        IdPage = 1042,
        IdReferrer = 1043,
        IdDomain = 1044,
        IdRequest = 1045,
        IdUserAgent = 1046,
        IdCode = 1047,
        IdBytes = 1003,
    };

    RecordDetailsDlg(wxWindow* parent, const Record& record);
    // The text of the box with the id.
    wxString field(int id) const;
};

}  // namespace trawlex
