#include "commands/ReadLogCommand.h"

#include <memory>
#include <stdexcept>

#include "book/RecordBook.h"
#include "core/Messages.h"
#include "ingest/LayoutOptions.h"
#include "ingest/LogReader.h"

namespace trawlex {

const char* const AppendOrOverwriteQuestion =
    "Do you wish to append to the current log or overwrite it?\nClick Yes to append\nClick No to Overwrite\n"
    "Click Cancel to quit";
const char* const NoAccessLogLines = "The database is left as it was: no line is an access-log line in ";

namespace {

// A file that cannot be read through to its first log line counts as a log:
// the read then reports what went wrong.
bool looksLikeLog(const std::string& path) {
    // The layout the options name now, as the read will take it.
    loadLayoutOptions();
    const std::unique_ptr<LogSource> probe = openLogSource(path);
    try {
        return !probe || holdsAccessLogLine(*probe);
    } catch (const std::runtime_error&) {
        return true;
    }
}

}  // namespace

ReadLogOutcome runReadLogCommand(RecordBook& book, ReadLogPrompts& prompts) {
    bool overwrite = true;  // an empty database has nothing to append to
    if (!book.records.empty()) {
        const Answer answer = messages().ask(AppendOrOverwriteQuestion, Buttons::YesNoCancel);
        if (answer == Answer::Cancel) return ReadLogOutcome::Cancelled;
        overwrite = answer != Answer::Yes;
    }
    const DateTime lastRecord = book.records.empty() ? DateTime{} : book.records.back()->dateTime;
    DateTime start;
    DateTime end;
    std::string path;
    if (!prompts.askDates(lastRecord, overwrite, start, end) || !prompts.askFile(path)) {
        return ReadLogOutcome::Cancelled;
    }

    // The log is opened before anything is emptied: a log that cannot be read
    // must not cost the user the database already held.
    const std::unique_ptr<LogSource> log = openLogSource(path);
    ReadLogOutcome outcome = ReadLogOutcome::NotOpened;
    if (!log) {
        messages().tell("Could not open file: " + path);
    } else if (!looksLikeLog(path)) {
        // A wrong file chosen (the batch command says "no access-log
        // lines"): an overwrite must not empty the database for it.
        messages().tell(NoAccessLogLines + path);
        outcome = ReadLogOutcome::NotALog;
    } else {
        if (overwrite) book.clearContents();
        const ReadLogResult result = prompts.read(book, *log, start, end);
        // A read error part-way keeps what was read; the user must not take
        // the part for the whole log.
        if (!result.error.empty()) messages().tell(result.error);
        outcome = result.counts.stopped ? ReadLogOutcome::Stopped : ReadLogOutcome::Finished;
    }
    // The caller shows the current view again, which builds its rows. The
    // read's dialog has settled the book already unless it was stopped early
    // by a failure; settling again costs a look at the order.
    settleRead(book);
    book.filterRecords();
    return outcome;
}

}  // namespace trawlex
