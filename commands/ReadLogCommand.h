// The Read Log command without its windows: append or overwrite, the date
// range, the file, the read, and the work after it. The dialogs come from the
// front end through ReadLogPrompts; messages go through messages().
#pragma once

#include <string>

#include "book/ReadLog.h"
#include "core/Date.h"

namespace trawlex {

class RecordBook;

class ReadLogPrompts {
public:
    virtual ~ReadLogPrompts() = default;
    // The date-range dialog (ReadLogDates holds its rules). False when cancelled.
    virtual bool askDates(const DateTime& lastRecord, bool noLastRecord, DateTime& start, DateTime& end) = 0;
    // The open-file dialog. False when cancelled.
    virtual bool askFile(std::string& path) = 0;
    // The progress dialog: reads the opened log into the book with readLog,
    // then, under "Processing visits...", puts it in order and works out the
    // visits (settleRead).
    virtual ReadLogResult read(RecordBook& book, LogSource& log, const DateTime& start, const DateTime& end) = 0;
};

enum class ReadLogOutcome {
    Cancelled,  // a question or dialog was cancelled; nothing changed
    NotOpened,  // "Could not open file: "; the database is as it was
    NotALog,    // the file has no access-log line (NoAccessLogLines); the database is as it was
    Finished,
    Stopped,    // the records read before the stop are kept, with their visits
};

extern const char* const AppendOrOverwriteQuestion;
// Followed by the path: a file chosen that holds no access-log line.
extern const char* const NoAccessLogLines;

// Runs the command on the book. Unless cancelled, the book's value lists,
// records and filtered records are brought up to date afterwards, and the
// caller shows the current view again, which builds its rows.
ReadLogOutcome runReadLogCommand(RecordBook& book, ReadLogPrompts& prompts);

}  // namespace trawlex
