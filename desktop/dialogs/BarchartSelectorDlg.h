// The "Barchart Selector" dialog: what to chart (the selected rows, the first
// n rows, or a date range day by day) and whether bars measure hits or bytes.
// Its rules live in BarchartSelection; the dialog shows them.
#pragma once

#include <wx/dialog.h>

#include "charts/BarchartSelection.h"

class wxChoice;
class wxRadioButton;
class wxTextCtrl;

namespace trawlex {

class BarchartSelectorDlg : public wxDialog {
public:
    enum Id {
        DialogId = 145,
        SelectedRecordsId = 1041,
        FirstId = 1042,
        CountId = 1043,
        DateRangeId = 1027,
        MonthId = 1028,
        YearId = 1029,
        FromId = 1030,
        ToId = 1031,
        HitsId = 1045,
        BytesId = 1046,
        VisitsId = 1047,
        VisitorsId = 1048,
    };

    BarchartSelectorDlg(wxWindow* parent, std::size_t selectedRows, bool totalSummary, Date today, int dateOrder);

    // What OK does: reads the controls, shows the first problem and returns
    // false, or stores the settings and returns true (the dialog is not ended).
    bool accept();
    const BarchartSelection& selection() const { return chosen; }

    // For tests and keyboard users alike: the controls by their meaning.
    void chooseMode(ChartMode mode);
    void setCountText(const wxString& text);
    void setDateTexts(const wxString& from, const wxString& to);
    void chooseMonth(int month);
    void chooseYear(int year);
    void chooseBytes(bool bytes);
    void chooseMeasure(ChartMeasure measure);
    wxString fromText() const;
    wxString toText() const;
    bool modeEnabled(ChartMode mode) const;
    ChartMode shownMode() const;
    bool countBoxEnabled() const;
    bool dateBoxesEnabled() const;

private:
    void build();
    void showSelection();
    void enableControls();
    void readControls();
    void onMode(wxCommandEvent& event);
    void onMonth(wxCommandEvent& event);
    void onYear(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);
    wxRadioButton* modeButton(ChartMode mode) const;

    BarchartSelection chosen;
    Date today;
    int dateOrder;
    wxRadioButton* selectedButton = nullptr;
    wxRadioButton* firstButton = nullptr;
    wxRadioButton* rangeButton = nullptr;
    wxTextCtrl* countBox = nullptr;
    wxChoice* monthBox = nullptr;
    wxChoice* yearBox = nullptr;
    wxTextCtrl* fromBox = nullptr;
    wxTextCtrl* toBox = nullptr;
    wxRadioButton* hitsButton = nullptr;
    wxRadioButton* bytesButton = nullptr;
    wxRadioButton* visitsButton = nullptr;
    wxRadioButton* visitorsButton = nullptr;
    wxRadioButton* measureButton(ChartMeasure measure) const;
};

}  // namespace trawlex
