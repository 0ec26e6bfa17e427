/*
 * Supplies the windows a log read needs: the date range, the file and the progress. The file name
 * kept by askFile and the counts kept by read are joined in the summary, so the file has to be
 * asked for before the read it names.
 */
#include "desktop/dialogs/ReadLogWindows.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <utility>

#include "desktop/dialogs/ReadLogDatesDlg.h"
#include "desktop/dialogs/ReadLogDlg.h"
#include "ingest/ReadLogProgress.h"

namespace trawlex {

ReadLogWindows::ReadLogWindows(wxWindow* parent, std::function<void()> beforeRead, std::string givenFile)
    : parent(parent), beforeRead(std::move(beforeRead)), givenFile(std::move(givenFile)) {}

bool ReadLogWindows::askDates(const DateTime& lastRecord, bool noLastRecord, DateTime& start, DateTime& end) {
    ReadLogDatesDlg dates(parent, lastRecord, noLastRecord);
    if (dates.ShowModal() != wxID_OK) return false;
    // Reached only after OK; on cancel the caller's start and end stay untouched.
    start = dates.start();
    end = dates.end();
    return true;
}

bool ReadLogWindows::askFile(std::string& path) {
    if (!givenFile.empty()) {
        path = lastFile = givenFile;
        return true;
    }
    // "*" rather than "*.*": logs such as access_log have no dot in their name.
    wxFileDialog chooser(parent, "Open", "", "", "All files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK) return false;
    path = lastFile = chooser.GetPath().ToStdString();
    return !path.empty();
}

ReadLogResult ReadLogWindows::read(RecordBook& book, LogSource& log, const DateTime& start, const DateTime& end) {
    // Calling an empty std::function throws, hence the test. The callback has to finish before
    // run() begins to change the book.
    if (beforeRead) beforeRead();
    ReadLogDlg progress(parent, book, log, start, end);
    ReadLogResult result = progress.run();
    lastCounts = result.counts;
    anyRead = true;
    return result;
}

std::string ReadLogWindows::summary() const {
    if (!anyRead) return {};
    // Only the last path component is shown: /logs/access_log gives access_log.
    return ReadLogProgress::summaryText(std::filesystem::path(lastFile).filename().string(), lastCounts);
}

}  // namespace trawlex
