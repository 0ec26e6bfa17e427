#include "cli/BookInput.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

#include "book/BookFile.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/ProgressBar.h"
#include "cli/WarehouseConnection.h"
#include "core/Archive.h"
#include "core/FilePlaces.h"
#include "core/TextHelpers.h"
#include "ingest/LogReader.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::cli {

namespace {

const std::string StandardInput = "-";

bool endsWithNoCase(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           compareNoCase(std::string_view(text).substr(text.size() - tail.size()), tail) == 0;
}

// The engine's messages name the file themselves ("Could not open x: why");
// every error of this program reads "<file>: <what>", so the file is taken out.
std::string withoutPath(std::string message, const std::string& path) {
    for (const std::string& prefix : {path + ": ", "Could not open " + path + ": ", "Could not read " + path + ": "}) {
        if (message.rfind(prefix, 0) == 0) {
            return message.substr(prefix.size());
        }
    }
    return message;
}

std::string displayName(const std::string& path) { return path == StandardInput ? "standard input" : path; }

void checkIsFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw fileError(path, "cannot open file (no such file)");
    }
    if (std::filesystem::is_directory(status)) {
        throw fileError(path, "cannot open file (it is a directory)");
    }
}

// A pipe, a named pipe or a device (`<(zcat log)`, /dev/stdin): its bytes can
// be read once only, so nothing may look at them before the read does.
bool isStream(const std::string& path) {
    struct stat info {};
    return path == StandardInput || (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode));
}

// A database is loaded from a regular file only: a named pipe would stall
// the load and a device (/dev/zero) would never end.
void checkIsDatabaseFile(const std::string& path) {
    checkIsFile(path);
    if (isStream(path)) {
        throw fileError(path, "not a database file (" + unreadableDataFile(path, UINT64_MAX).value_or("") + ")");
    }
}

// Compressed logs report the size on disk while the reader counts the bytes
// it unpacks; their ratio says nothing, so no bar is drawn for them.
ProgressFn progressTo(ProgressBar& bar, bool compressed) {
    return [&bar, compressed](const ReadProgress& progress) {
        ReadProgress shown = progress;
        if (compressed) {
            shown.fileSize = 0;
        }
        bar.update(shown);
    };
}

void readOneLog(RecordBook& book, const std::string& path, const ReadRange& range, LogReadTotals& totals) {
    const std::unique_ptr<LogSource> source = openLogSource(path);
    if (!source) {
        throw fileError(displayName(path), "cannot open file");
    }
    const bool compressed = endsWithNoCase(path, ".gz");
    ReadLogResult result;
    {
        ProgressBar bar(ProgressBar::terminalWanted());
        bar.begin(displayName(path), compressed ? 0 : source->size());
        const ProgressFn progress = progressTo(bar, compressed);
        result = readLog(book, *source, range.start, range.end, progress);
    }
    if (!result.error.empty()) {
        throw fileError(displayName(path), "read error: " + withoutPath(result.error, path));
    }
    // A wrong file named by mistake: nothing of it is a hit, and the database
    // must not be saved as though a log had been read.
    if (result.noLineUnderstood()) {
        const std::string& tried = result.counts.layoutsTried;
        throw fileError(displayName(path),
                        tried.empty() ? "no access-log lines" : "no access-log lines (no layout fits; tried " + tried + ")");
    }
    totals.layouts.emplace_back(displayName(path), result.counts.layout);
    ++totals.logs;
    totals.added += result.counts.processed;
    totals.outsideRange += result.counts.outOfRange;
    totals.notUnderstood += result.linesNotUnderstood();
    totals.refusedValues += result.refusedValues;
}

// A database begins with its version as a little-endian double (1.04 now);
// a log begins with text, which never reads as a small positive number.
bool beginsWithVersion(const std::string& path) {
    std::array<unsigned char, 8> bytes{};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        return false;
    }
    uint64_t bits = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        bits = (bits << 8) | bytes[i];
    }
    const double version = std::bit_cast<double>(bits);
    return std::isfinite(version) && version >= 0.5 && version <= 10.0;
}

}  // namespace

std::string layoutsRead(const LogReadTotals& totals) {
    if (totals.layouts.empty()) return {};
    const bool one = std::all_of(totals.layouts.begin(), totals.layouts.end(),
                                 [&](const auto& log) { return log.second == totals.layouts.front().second; });
    if (one) return "(" + totals.layouts.front().second + ")";
    std::string text;
    for (const auto& [log, layout] : totals.layouts) text += (text.empty() ? "(" : "; ") + log + ": " + layout;
    return text + ")";
}

bool looksLikeDatabase(const std::string& path) {
    if (endsWithNoCase(path, ".twx")) {
        return true;
    }
    // Looking at the first bytes of a stream would take them from the read.
    return !isStream(path) && beginsWithVersion(path);
}

void checkReplaceable(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    if (std::filesystem::is_directory(status)) {
        throw fileError(path, "cannot write database file (it is a directory)");
    }
    if (isStream(path)) {
        throw fileError(path, "cannot write database file (" + unreadableDataFile(path, UINT64_MAX).value_or("") + ")");
    }
    if (std::filesystem::file_size(path, error) > 0 && !beginsWithVersion(path)) {
        throw fileError(path, "not a database file; it is left as it is");
    }
}

void loadDatabase(RecordBook& book, const std::string& path) { loadDatabase(book, path, AfterLoad::Analyse); }

namespace {

template <class Load>
void loadingDatabase(const std::string& path, Load load) {
    checkIsDatabaseFile(path);
    if (!beginsWithVersion(path)) {
        throw fileError(path, "not a database file (it does not begin with a version number)");
    }
    try {
        load();
    } catch (const ArchiveError& error) {
        throw fileError(path, "damaged database file: " + withoutPath(error.what(), path));
    } catch (const std::runtime_error& error) {
        throw fileError(path, "cannot read database file (" + withoutPath(error.what(), path) + ")");
    }
}

template <class Save>
void savingDatabase(const std::string& path, Save save) {
    ProgressBar status(ProgressBar::terminalWanted());
    status.message("Saving " + path + "...");
    try {
        save();
    } catch (const std::runtime_error& error) {
        std::string reason = error.what();
        const std::string prefix = "Could not save " + path + ": ";
        if (reason.rfind(prefix, 0) == 0) {
            reason = reason.substr(prefix.size());
        }
        throw fileError(path, "cannot write database file (" + reason + ")");
    }
}

}  // namespace

void loadDatabase(RecordBook& book, const std::string& path, AfterLoad after) {
    loadingDatabase(path, [&] { loadBook(book, path, after); });
}

void loadDatabaseForAppend(RecordBook& book, const std::string& path, KeptRecords& kept) {
    loadingDatabase(path, [&] { loadBookForAppend(book, path, kept); });
}

void saveDatabase(const RecordBook& book, const std::string& path) {
    savingDatabase(path, [&] { saveBook(book, path); });
}

void saveDatabase(RecordBook& book, const std::string& path, KeptRecords& kept) {
    savingDatabase(path, [&] { saveBook(book, path, kept); });
}

void saveDatabase(const RecordBook& book, const HeldDatabase& held) {
    savingDatabase(held.path(), [&] { saveBook(book, held.path(), held.held()); });
}

void saveDatabase(RecordBook& book, const HeldDatabase& held, KeptRecords& kept) {
    savingDatabase(held.path(), [&] { saveBook(book, held.path(), kept, held.held()); });
}

// " (trawlex-cli watch, process 1234)": who holds the lock, where it is known.
std::string holderText(const std::string& path) {
    const std::string holder = lockHolder(path);
    return holder.empty() ? std::string() : " (" + holder + ")";
}

HeldDatabase::HeldDatabase(const std::string& path, bool noWait) : name(path) {
    checkReplaceable(path);
    const auto waiting = [&path] {
        if (ProgressBar::terminalWanted()) {
            printError("waiting for " + path + ": another program is changing it" + holderText(path) +
                       " (--no-wait does not wait)");
        }
    };
    try {
        lock = std::make_unique<ExclusiveFileLock>(path, noWait ? ExclusiveFileLock::Wait::No
                                                                : ExclusiveFileLock::Wait::Yes,
                                                   waiting);
    } catch (const FileBusy&) {
        throw fileError(path, "another program is changing this database" + holderText(path) + "; nothing was done");
    } catch (const std::runtime_error& error) {
        throw fileError(path, "cannot open database file (" + withoutPath(error.what(), path) + ")");
    }
}

void checkLogsReadable(const std::vector<std::string>& paths) {
    bool standardInputSeen = false;
    for (const std::string& path : paths) {
        if (path == StandardInput) {
            if (standardInputSeen) {
                throw usageError("standard input ('-') can be read only once");
            }
            standardInputSeen = true;
            continue;
        }
        checkIsFile(path);
        // A stream is opened once, by the read: a named pipe opened and closed
        // here would stall until its writer came and then end that writer.
        if (!isStream(path) && !openLogSource(path)) {
            throw fileError(path, "cannot open file");
        }
    }
}

LogReadTotals readLogs(RecordBook& book, const std::vector<std::string>& paths, const ReadRange& range,
                       ReadFor purpose) {
    LogReadTotals totals;
    // What the book holds when this run reads is in order: a database just
    // loaded (the load sorts it), or nothing; each log's sort keeps it so.
    // The sort keeps hits equal in date, time and file in the order read, so
    // one sort after the last log orders them as a sort after each would.
    const std::size_t inOrder = book.records.size();
    for (const std::string& path : paths) readOneLog(book, path, range, totals);
    ProgressBar status(ProgressBar::terminalWanted());
    status.message("Sorting " + groupThousands(static_cast<unsigned long long>(book.records.size())) + " records...");
    // Visits are neither stored nor shown by a read that only saves.
    if (purpose == ReadFor::Showing) {
        finishRead(book, inOrder);
    } else {
        orderAfterRead(book, inOrder);
    }
    return totals;
}

std::optional<uint64_t> fillBookFromInput(RecordBook& book, const std::string& input) {
    return fillBookFromInput(book, input, AfterLoad::Analyse);
}

std::optional<uint64_t> fillBookFromInput(RecordBook& book, const std::string& input, AfterLoad after) {
    if (warehouse::looksLikeWarehouse(input)) {
        attachWarehouse(book, input);
        return std::nullopt;
    }
    if (viewsFileGiven()) {
        throw usageError("--views is for a clickhouse:// input: a database or a log has views of its own");
    }
    if (looksLikeDatabase(input)) {
        // A database that a watch follows is read as its last save left it
        // (each save is atomic); this command never writes it.
        if (heldByAnother(input)) {
            printError(displayName(input) + ": another program is changing this database" + holderText(input) +
                       "; shown read-only, as last saved");
        }
        loadDatabase(book, input, after);
        return std::nullopt;
    }
    checkLogsReadable({input});
    const LogReadTotals totals = readLogs(book, {input}, ReadRange{}, ReadFor::Showing);
    if (totals.refusedValues > 0) {
        printError(displayName(input) + ": " + groupThousands(static_cast<unsigned long long>(totals.refusedValues)) +
                   " values could not be kept (string table full)");
    }
    return totals.notUnderstood;
}

RecordBook& bookForThisRun() {
    static RecordBook* const book = new RecordBook;
    return *book;
}

}  // namespace trawlex::cli
