// "Reading Log": the progress of a read, with a Stop button. It is shown with
// every other window disabled, reads on the interface thread and lets window
// events through a few times a second, and at once when input is waiting, so
// that Stop, Escape and the close box take effect while the read goes on.
#pragma once

#include <wx/dialog.h>

#include <atomic>

#include "book/ReadLog.h"
#include "ingest/ReadLogProgress.h"

class wxStaticText;
class wxTextCtrl;

namespace trawlex {

class ReadProgressBar;
class RecordBook;

class ReadLogDlg : public wxDialog {
public:
    enum { IdBar = 1001, IdProcessed = 1002, IdBytes = 1003, IdSize = 1005, IdStatus = 1062 };

    ReadLogDlg(wxWindow* parent, RecordBook& book, LogSource& log, const DateTime& readStart,
               const DateTime& readEnd);

    // Reads the log into the book and works out the visits of what was read,
    // stopped or not, then hides the dialog. The return code is wxID_CANCEL
    // after a stop, wxID_OK otherwise.
    ReadLogResult run();

    bool stopRequested() const { return stop.load(); }
    // The read dialog now reading, if any: the one window that takes input
    // while a read runs.
    static ReadLogDlg* running() { return current; }

private:
    void layOut();
    void onStop(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    void progressed(const ReadProgress& report);
    void showProgress();
    void showStatus(const std::string& text);
    void letEventsThrough();

    RecordBook& book;
    LogSource& log;
    DateTime readStart;
    DateTime readEnd;
    ReadLogProgress progress;
    std::atomic<bool> stop{false};
    bool reading = false;
    static ReadLogDlg* current;

    ReadProgressBar* bar = nullptr;
    wxTextCtrl* processed = nullptr;
    wxStaticText* bytes = nullptr;
    wxStaticText* size = nullptr;
    wxStaticText* status = nullptr;
};

}  // namespace trawlex
