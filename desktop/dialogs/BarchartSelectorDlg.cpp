/*
 * Lets the user choose which records a bar chart shows and what its bars measure. The choice lives
 * in `chosen`, and the controls are a view of it: showSelection and enableControls carry it to the
 * window, readControls brings typed texts and the measure back. Mode, month and year are not read
 * there; their own handlers keep them up to date. OK reads the controls, checks the choice and
 * stores it only when no problem is found.
 */
#include "desktop/dialogs/BarchartSelectorDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/app/WxText.h"

namespace trawlex {

namespace {

// The remainder is padded to two digits, so 1998 shows as "98" and 2005 as "05".
wxString twoDigits(int year) { return wxString::Format("%02d", year % 100); }

wxSizer* row(std::initializer_list<wxWindow*> windows) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows) sizer->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    return sizer;
}

}  // namespace

// The defaults are loaded before the controls are filled from them, and build must come before
// showSelection and enableControls, which use the control pointers it sets.
BarchartSelectorDlg::BarchartSelectorDlg(wxWindow* parent, std::size_t selectedRows, bool totalSummary, Date today_,
                                         int dateOrder_)
    : wxDialog(parent, DialogId, "Barchart Selector"),
      chosen(selectedRows, totalSummary),
      today(today_),
      dateOrder(dateOrder_) {
    chosen.loadDefaults(today, dateOrder);
    build();
    showSelection();
    enableControls();
}

void BarchartSelectorDlg::build() {
    auto* records = new wxStaticBoxSizer(wxVERTICAL, this, "Records Charted");
    wxStaticBox* box = records->GetStaticBox();
    // wxRB_GROUP starts a group that the next two buttons join, so choosing one clears the others.
    // The measure buttons start a second group of their own further down.
    selectedButton = new wxRadioButton(box, SelectedRecordsId, "Selected records", wxDefaultPosition, wxDefaultSize,
                                       wxRB_GROUP);
    firstButton = new wxRadioButton(box, FirstId, "First");
    rangeButton = new wxRadioButton(box, DateRangeId, "Date range");
    countBox = new wxTextCtrl(box, CountId, "", wxDefaultPosition, wxSize(60, -1));
    monthBox = new wxChoice(box, MonthId);
    for (int month = 1; month <= 12; ++month) monthBox->Append(toWx(monthName(month, true)));
    yearBox = new wxChoice(box, YearId);
    // The years are added without gaps, so an entry's index is its year less FirstYear;
    // showSelection, onYear and chooseYear count on this.
    for (int year = BarchartSelection::FirstYear; year <= BarchartSelection::lastYear(today); ++year) {
        yearBox->Append(twoDigits(year));
    }
    fromBox = new wxTextCtrl(box, FromId, "", wxDefaultPosition, wxSize(90, -1));
    toBox = new wxTextCtrl(box, ToId, "", wxDefaultPosition, wxSize(90, -1));
    // Tab follows the rows: the count comes after First, before Date range.
    // (The radio buttons were made first, one after another, as one group.)
    countBox->MoveAfterInTabOrder(firstButton);

    records->Add(row({selectedButton, new wxStaticText(box, wxID_ANY, "[each bar represents one record]")}), 0,
                 wxALL, 4);
    records->Add(row({firstButton, countBox, new wxStaticText(box, wxID_ANY, "records")}), 0, wxALL, 4);
    records->Add(new wxStaticText(box, wxID_ANY, "[auto select the first n records each bar represents one record]"),
                 0, wxLEFT | wxBOTTOM, 24);
    records->Add(row({rangeButton, monthBox, yearBox}), 0, wxALL, 4);
    records->Add(row({new wxStaticText(box, wxID_ANY, "From"), fromBox, new wxStaticText(box, wxID_ANY, "To"), toBox}),
                 0, wxLEFT, 24);
    records->Add(new wxStaticText(box, wxID_ANY, "[each record represented by different colour bar]"), 0,
                 wxLEFT | wxTOP, 24);
    records->Add(new wxStaticText(box, wxID_ANY, "[each group of bars represents one date]"), 0, wxLEFT | wxBOTTOM,
                 24);

    auto* measure = new wxStaticBoxSizer(wxVERTICAL, this, "Bar Measure");
    wxStaticBox* measureBox = measure->GetStaticBox();
    hitsButton = new wxRadioButton(measureBox, HitsId, "Hits", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    bytesButton = new wxRadioButton(measureBox, BytesId, "Bytes");
    visitsButton = new wxRadioButton(measureBox, VisitsId, "Visits");
    visitorsButton = new wxRadioButton(measureBox, VisitorsId, "Visitors");
    measure->Add(row({hitsButton, bytesButton, visitsButton, visitorsButton}), 0, wxALL, 4);
    measure->Add(new wxStaticText(measureBox, wxID_ANY,
                                  "[length of bar represents count of hits, total bytes, visits or visitors]"),
                 0, wxALL, 4);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(records, 0, wxEXPAND | wxALL, 8);
    top->Add(measure, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    for (wxRadioButton* button : {selectedButton, firstButton, rangeButton}) {
        button->Bind(wxEVT_RADIOBUTTON, &BarchartSelectorDlg::onMode, this);
    }
    monthBox->Bind(wxEVT_CHOICE, &BarchartSelectorDlg::onMonth, this);
    yearBox->Bind(wxEVT_CHOICE, &BarchartSelectorDlg::onYear, this);
    // onOk does not skip the event, so the dialog's own OK handling does not run and a rejected
    // choice leaves the window open.
    Bind(wxEVT_BUTTON, &BarchartSelectorDlg::onOk, this, wxID_OK);
}

wxRadioButton* BarchartSelectorDlg::modeButton(ChartMode mode) const {
    switch (mode) {
        case ChartMode::SelectedRecords: return selectedButton;
        case ChartMode::First: return firstButton;
        case ChartMode::DateRange: return rangeButton;
    }
    // Reached only by a value outside the enumeration; callers use the result without a null test.
    return firstButton;
}

// Rewrites every control from `chosen`, so anything typed but not yet read is lost; the month and
// year handlers call readControls first for that reason. ChangeValue, unlike SetValue on a text
// control, sends no text event.
void BarchartSelectorDlg::showSelection() {
    modeButton(chosen.mode)->SetValue(true);
    countBox->ChangeValue(wxString::Format("%d", chosen.count));
    measureButton(chosen.measure)->SetValue(true);
    fromBox->ChangeValue(toWx(chosen.from));
    toBox->ChangeValue(toWx(chosen.to));
    // Months count from 1 and list entries from 0, so March (3) selects entry 2. A month below 1
    // leaves the list with nothing selected.
    monthBox->SetSelection(chosen.month >= 1 ? chosen.month - 1 : wxNOT_FOUND);
    yearBox->SetSelection(chosen.year >= BarchartSelection::FirstYear ? chosen.year - BarchartSelection::FirstYear
                                                                      : wxNOT_FOUND);
}

// Must run again after each change of mode, since what is enabled is worked out from `chosen`. The
// month, year, From and To controls share one state.
void BarchartSelectorDlg::enableControls() {
    selectedButton->Enable(chosen.selectedRecordsEnabled());
    firstButton->Enable(chosen.firstEnabled());
    rangeButton->Enable(chosen.dateRangeEnabled());
    countBox->Enable(chosen.countEnabled());
    for (wxWindow* control : {static_cast<wxWindow*>(monthBox), static_cast<wxWindow*>(yearBox),
                              static_cast<wxWindow*>(fromBox), static_cast<wxWindow*>(toBox)}) {
        control->Enable(chosen.dateControlsEnabled());
    }
}

void BarchartSelectorDlg::readControls() {
    long count = 0;
    const wxString countText = countBox->GetValue().Strip(wxString::both);
    // ToLong fails unless the whole text is a number, so " 25 " gives 25 after stripping, while
    // "", "12x", "-3" and "2000000" all give -1. The range is tested before the cast, so the value
    // fits an int.
    chosen.count = countText.ToLong(&count) && count >= 0 && count <= 1000000 ? static_cast<int>(count) : -1;
    // Hits is the fallback when none of the other three buttons is set.
    chosen.measure = bytesButton->GetValue()      ? ChartMeasure::Bytes
                     : visitsButton->GetValue()   ? ChartMeasure::Visits
                     : visitorsButton->GetValue() ? ChartMeasure::Visitors
                                                  : ChartMeasure::Hits;
    chosen.from = fromWx(fromBox->GetValue());
    chosen.to = fromWx(toBox->GetValue());
}

// Only the mode and the enabled states change; texts already typed stay in their boxes, even when
// these are disabled.
void BarchartSelectorDlg::onMode(wxCommandEvent& event) {
    if (event.GetId() == SelectedRecordsId) chosen.mode = ChartMode::SelectedRecords;
    if (event.GetId() == FirstId) chosen.mode = ChartMode::First;
    if (event.GetId() == DateRangeId) chosen.mode = ChartMode::DateRange;
    enableControls();
}

void BarchartSelectorDlg::onMonth(wxCommandEvent&) {
    if (monthBox->GetSelection() == wxNOT_FOUND) return;
    // Takes in the typed count, dates and measure before showSelection writes the controls again.
    readControls();
    chosen.chooseMonth(monthBox->GetSelection() + 1, today, dateOrder);
    showSelection();
}

void BarchartSelectorDlg::onYear(wxCommandEvent&) {
    if (yearBox->GetSelection() == wxNOT_FOUND) return;
    readControls();
    // Turns the list index back into a full year, as the entries themselves show only two digits.
    chosen.chooseYear(BarchartSelection::FirstYear + yearBox->GetSelection(), today, dateOrder);
    showSelection();
}

// Returns true only when the choice passed the check and was stored. After a problem the message
// is shown and the dialog can be corrected; what was typed remains in the controls.
bool BarchartSelectorDlg::accept() {
    readControls();
    const BarchartSelection::Problem problem = chosen.check(dateOrder);
    if (problem != BarchartSelection::Problem::None) {
        wxMessageBox(toWx(BarchartSelection::message(problem)), "Trawlex", wxOK | wxICON_EXCLAMATION, this);
        // Only the count has a single box to blame, so the focus moves for this problem alone.
        if (problem == BarchartSelection::Problem::CountOutOfRange) countBox->SetFocus();
        return false;
    }
    chosen.store();
    return true;
}

void BarchartSelectorDlg::onOk(wxCommandEvent&) {
    if (accept()) EndModal(wxID_OK);
}

// Does by hand what a click does: SetValue sends no radio event, so onMode would not run and
// `chosen` would keep the old mode.
void BarchartSelectorDlg::chooseMode(ChartMode mode) {
    modeButton(mode)->SetValue(true);
    chosen.mode = mode;
    enableControls();
}

void BarchartSelectorDlg::setCountText(const wxString& text) { countBox->ChangeValue(text); }

void BarchartSelectorDlg::setDateTexts(const wxString& from, const wxString& to) {
    fromBox->ChangeValue(from);
    toBox->ChangeValue(to);
}

// Takes a month from 1 to 12. Setting the selection from code sends no event, so the handler is
// called directly: month 3 selects entry 2, and onMonth adds the 1 back.
void BarchartSelectorDlg::chooseMonth(int month) {
    monthBox->SetSelection(month - 1);
    wxCommandEvent event(wxEVT_CHOICE, MonthId);
    onMonth(event);
}

// Works as chooseMonth does, with the year's distance from FirstYear as the index; the year has to
// be one of those listed.
void BarchartSelectorDlg::chooseYear(int year) {
    yearBox->SetSelection(year - BarchartSelection::FirstYear);
    wxCommandEvent event(wxEVT_CHOICE, YearId);
    onYear(event);
}

// Only the button changes here, as with chooseMeasure; `chosen` takes the measure over at the next
// readControls.
void BarchartSelectorDlg::chooseBytes(bool bytes) { (bytes ? bytesButton : hitsButton)->SetValue(true); }

void BarchartSelectorDlg::chooseMeasure(ChartMeasure measure) { measureButton(measure)->SetValue(true); }

wxRadioButton* BarchartSelectorDlg::measureButton(ChartMeasure measure) const {
    switch (measure) {
        case ChartMeasure::Hits: return hitsButton;
        case ChartMeasure::Bytes: return bytesButton;
        case ChartMeasure::Visits: return visitsButton;
        case ChartMeasure::Visitors: return visitorsButton;
    }
    return hitsButton;
}

wxString BarchartSelectorDlg::fromText() const { return fromBox->GetValue(); }
wxString BarchartSelectorDlg::toText() const { return toBox->GetValue(); }
bool BarchartSelectorDlg::modeEnabled(ChartMode mode) const { return modeButton(mode)->IsEnabled(); }

// Read from the buttons, not from `chosen`, so it tells what the user sees. First is the answer
// when neither of the others is set.
ChartMode BarchartSelectorDlg::shownMode() const {
    if (selectedButton->GetValue()) return ChartMode::SelectedRecords;
    if (rangeButton->GetValue()) return ChartMode::DateRange;
    return ChartMode::First;
}

bool BarchartSelectorDlg::countBoxEnabled() const { return countBox->IsEnabled(); }
// One box can answer for all four date controls because enableControls gives them the same state.
bool BarchartSelectorDlg::dateBoxesEnabled() const { return fromBox->IsEnabled(); }

}  // namespace trawlex
