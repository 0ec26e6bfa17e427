// "Read Log Date Range": the optional date range of a read. Its rules are in
// ReadLogDates; this is the window around them.
#pragma once

#include <wx/dialog.h>

#include "core/Date.h"
#include "ingest/ReadLogDates.h"

class wxCheckBox;
class wxTextCtrl;

namespace trawlex {

class ReadLogDatesDlg : public wxDialog {
public:
    enum { IdStart = 1015, IdEnd = 1016, IdFromLastRecord = 1017 };

    ReadLogDatesDlg(wxWindow* parent, const DateTime& lastRecord, bool noLastRecord);

    // After OK: null dates mean no limit on that side.
    const DateTime& start() const { return rules.start(); }
    const DateTime& end() const { return rules.end(); }

    wxTextCtrl* startField() const { return startText; }
    wxTextCtrl* endField() const { return endText; }
    wxCheckBox* fromLastRecordBox() const { return fromLastBox; }

private:
    void layOut();
    void showRules();
    void onFromLastRecord(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    ReadLogDates rules;
    wxTextCtrl* startText = nullptr;
    wxTextCtrl* endText = nullptr;
    wxCheckBox* fromLastBox = nullptr;
};

}  // namespace trawlex
