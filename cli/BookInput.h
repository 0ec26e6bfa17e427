// Filling a record book from the files named on the command line: a database
// file, or access logs read as the Read Log command reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/DateRange.h"
#include "core/FileLock.h"

namespace trawlex {
class KeptRecords;
class RecordBook;
enum class AfterLoad;
}

namespace trawlex::cli {

// The book of this run. A batch run ends with its command, and tearing down a
// book of millions of records would only hand memory back to a process about
// to exit, so the book stays (reachable) until then. Make it after the
// settings overrides: a new book reads the search engines and domain level.
RecordBook& bookForThisRun();

// True for a name ending in ".twx", or for a file that begins with a
// plausible version number; anything else is taken for a log.
bool looksLikeDatabase(const std::string& path);

// Throws CliError when `path` holds something other than a database (a log
// named by mistake, say), which a new database must not replace. A missing
// or empty file may be written.
void checkReplaceable(const std::string& path);

// A command that changes a database holds it from its load to its save, so
// that a second program changing it at the same time waits for the first
// (with a line on standard error while that is a terminal), or with `noWait`
// is refused at once (CliError, exit 2). The save then refuses to replace a
// file that is no longer the one held (replaced or written by a program that
// took no lock). A missing database is held as missing.
// " (trawlex-cli watch, process 1234)": the program holding the database's
// lock, for a message that says another program has it; empty when unknown.
std::string holderText(const std::string& path);

class HeldDatabase {
public:
    HeldDatabase(const std::string& path, bool noWait);
    const std::string& path() const { return name; }
    const FileIdentity& identity() const { return lock->identity(); }
    // The lock, which a save carries to the file it writes.
    ExclusiveFileLock& held() const { return *lock; }

private:
    std::string name;
    std::unique_ptr<ExclusiveFileLock> lock;
};

// Loads the file into the book; throws CliError (exit 2) naming the file when
// it is missing, unreadable or damaged. A load that a read follows leaves the
// visits and the filter to the read (AfterLoad::ReadFollows).
void loadDatabase(RecordBook& book, const std::string& path);
void loadDatabase(RecordBook& book, const std::string& path, AfterLoad after);
// The load before an append that reads only hits after the last record held:
// the records before its last day may stay in the file (book/BookFile.h).
void loadDatabaseForAppend(RecordBook& book, const std::string& path, KeptRecords& kept);

// Writes the book to the file atomically (a new file renamed into place), with
// a status line while standard error is a terminal. Throws CliError (exit 2)
// when it cannot be written; the old file is then left as it was.
void saveDatabase(const RecordBook& book, const std::string& path);
// The same after loadDatabaseForAppend: the kept records are saved as well.
void saveDatabase(RecordBook& book, const std::string& path, KeptRecords& kept);
// The same for a database held since its load: refused when the file changed.
void saveDatabase(const RecordBook& book, const HeldDatabase& held);
void saveDatabase(RecordBook& book, const HeldDatabase& held, KeptRecords& kept);

// Throws CliError when a log cannot be opened, before anything is read.
void checkLogsReadable(const std::vector<std::string>& paths);

struct LogReadTotals {
    std::size_t logs = 0;
    int64_t added = 0;
    uint64_t outsideRange = 0;
    uint64_t notUnderstood = 0;  // lines that were no access-log lines
    std::size_t refusedValues = 0;
    // Each log read and the layout it was read with, in the order read.
    std::vector<std::pair<std::string, std::string>> layouts;
};

// "(combined)" when every log had one layout, else each log with its own:
// "(a.log: combined; b.json: json)".
std::string layoutsRead(const LogReadTotals& totals);

// What the book is read for: to be saved and left (its records and value
// lists in order are all a file needs; visits are neither stored nor
// worked out), or to be shown (with visits, and filtered as well).
enum class ReadFor { Saving, Showing };

// Reads every log in order into the book, then sorts it (and, for showing,
// re-filters it) once. A progress bar is drawn while standard error is a
// terminal. Throws CliError when a log cannot be opened, fails part-way, or
// has lines but not one access-log line among them ("no access-log lines").
LogReadTotals readLogs(RecordBook& book, const std::vector<std::string>& paths, const ReadRange& range,
                       ReadFor purpose);

// What the show-like commands take: a database is loaded; anything else is
// read as one whole log ("-" for standard input), with a warning on standard
// error when values could not be kept. Throws CliError. A database loaded
// for a caller that chooses the view next is loaded with AfterLoad::ViewFollows.
// Returns, for a log, how many of its lines were no access-log lines; a
// database or a table keeps no such count.
std::optional<uint64_t> fillBookFromInput(RecordBook& book, const std::string& input);
std::optional<uint64_t> fillBookFromInput(RecordBook& book, const std::string& input, AfterLoad after);

}  // namespace trawlex::cli
