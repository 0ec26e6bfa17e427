#include "desktop/dialogs/ReadLogDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "book/RecordBook.h"
#include "desktop/dialogs/ReadProgressBar.h"

namespace trawlex {

ReadLogDlg* ReadLogDlg::current = nullptr;

ReadLogDlg::ReadLogDlg(wxWindow* parent, RecordBook& book, LogSource& log, const DateTime& readStart,
                       const DateTime& readEnd)
    : wxDialog(parent, 130, "Reading Log"),
      book(book),
      log(log),
      readStart(readStart),
      readEnd(readEnd),
      progress(log.size()) {
    layOut();
    // The Stop button carries the cancel id, so Escape presses it too.
    Bind(wxEVT_BUTTON, &ReadLogDlg::onStop, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &ReadLogDlg::onClose, this);
}

void ReadLogDlg::layOut() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    bar = new ReadProgressBar(this, IdBar, ReadLogProgress::BarRange, wxSize(360, 12));
    top->Add(bar, 0, wxEXPAND | wxALL, 12);

    auto* count = new wxBoxSizer(wxHORIZONTAL);
    processed = new wxTextCtrl(this, IdProcessed, "0", wxDefaultPosition, wxSize(110, -1), wxTE_READONLY | wxTE_RIGHT);
    count->Add(new wxStaticText(this, wxID_ANY, "Processed "), 0, wxALIGN_CENTER_VERTICAL);
    count->Add(processed, 0, wxALIGN_CENTER_VERTICAL);
    count->Add(new wxStaticText(this, wxID_ANY, " records."), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(count, 0, wxLEFT | wxRIGHT, 12);

    auto* byteLine = new wxBoxSizer(wxHORIZONTAL);
    bytes = new wxStaticText(this, IdBytes, "0", wxDefaultPosition, wxSize(110, -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    size = new wxStaticText(this, IdSize, progress.sizeText());
    byteLine->Add(bytes, 0, wxALIGN_CENTER_VERTICAL);
    byteLine->AddSpacer(6);
    byteLine->Add(size, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(byteLine, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);

    // Two lines high: "Processing visits..." with the count of lines that
    // were no access-log lines does not fit on one.
    status = new wxStaticText(this, IdStatus, "\n", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    status->SetMinSize(wxSize(360, status->GetBestSize().GetHeight()));
    top->Add(status, 0, wxEXPAND | wxALL, 12);
    auto* stopButton = new wxButton(this, wxID_CANCEL, "Stop");
    top->Add(stopButton, 0, wxALIGN_CENTER | wxBOTTOM, 12);
    stopButton->SetFocus();
    SetSizerAndFit(top);
    CentreOnParent();
}

ReadLogResult ReadLogDlg::run() {
    // Modal without a nested loop of its own: everything else is disabled
    // while the read below runs and dispatches the waiting events itself.
    wxWindowDisabler othersOff(this);
    current = this;
    reading = true;
    Show();
    Raise();
    Update();
    wxTheApp->Yield(true);

    ReadLogResult result = readLog(book, log, readStart, readEnd,
                                   [this](const ReadProgress& report) { progressed(report); }, &stop);
    reading = false;
    showProgress();
    // A read that got to the end fills the bar, also for a compressed log,
    // whose share read the bar could not show.
    if (!result.counts.stopped && result.error.empty()) bar->setValue(ReadLogProgress::BarRange);
    showStatus(ReadLogProgress::processingText(result.linesNotUnderstood()));
    settleRead(book);

    SetReturnCode(result.counts.stopped ? wxID_CANCEL : wxID_OK);
    current = nullptr;
    Hide();
    return result;
}

void ReadLogDlg::onStop(wxCommandEvent&) {
    if (reading) stop = true;
}

void ReadLogDlg::onClose(wxCloseEvent& event) {
    if (reading) stop = true;
    // The dialog goes when the read has ended, not before.
    if (event.CanVeto()) event.Veto();
}

void ReadLogDlg::progressed(const ReadProgress& report) {
    if (progress.update(report, ReadLogProgress::Clock::now())) {
        showProgress();
        wxTheApp->Yield(true);
    } else if (wxTheApp->Pending()) {
        // A click or key waits: take it now rather than at the next redraw.
        letEventsThrough();
    }
}

void ReadLogDlg::showProgress() {
    if (progress.pastTheSize()) {
        bar->pulse();  // still going, how far unknown
    } else {
        bar->setValue(progress.barPosition());
    }
    processed->ChangeValue(progress.processedText());
    bytes->SetLabel(progress.bytesText());
}

void ReadLogDlg::showStatus(const std::string& text) {
    status->SetLabel(text);
    status->Wrap(status->GetSize().GetWidth());
    Update();
    wxTheApp->Yield(true);
}

void ReadLogDlg::letEventsThrough() {
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
}

}  // namespace trawlex
