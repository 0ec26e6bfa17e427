// The Read Log command's dialogs on the desktop: the date range, the file
// chooser and the progress dialog.
#pragma once

#include <functional>
#include <string>

#include "commands/ReadLogCommand.h"

class wxWindow;

namespace trawlex {

class ReadLogWindows : public ReadLogPrompts {
public:
    // `beforeRead` runs just before the records change, so the list can let go
    // of the rows it shows.
    // A `givenFile` is read without the file chooser (the empty database's
    // offer of the server's own logs).
    ReadLogWindows(wxWindow* parent, std::function<void()> beforeRead, std::string givenFile = {});

    bool askDates(const DateTime& lastRecord, bool noLastRecord, DateTime& start, DateTime& end) override;
    bool askFile(std::string& path) override;
    ReadLogResult read(RecordBook& book, LogSource& log, const DateTime& start, const DateTime& end) override;
    // Of the last read: lines that were no access-log lines.
    uint64_t linesNotUnderstood() const { return lastCounts.notUnderstood; }
    // Of the last read: "Read access.log (combined): 3 records added." Empty
    // when nothing was read.
    std::string summary() const;

private:
    wxWindow* parent;
    std::function<void()> beforeRead;
    std::string givenFile;
    std::string lastFile;
    ReadCounts lastCounts;
    bool anyRead = false;
};

}  // namespace trawlex
