/*
 * Defines the `read` subcommand and carries it out, adding access logs either to a database file
 * or, with --into, to a ClickHouse table. The parser fills a ReadArgs, which the run function
 * later reads, using the stored option pointers to learn what was typed. Both routes work out the
 * date range and check the logs before they touch their destination. The file route loads what an
 * append needs, reads all logs into one record book and saves it; the table route sends each log
 * in turn and adds up the counts. Failures leave as exceptions, so a summary is printed only after
 * a complete run.
 */
#include "cli/ReadCommand.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "book/BookFile.h"
#include "book/KeptRecords.h"
#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/DateRange.h"
#include "cli/ProgressBar.h"
#include "cli/WarehouseConnection.h"
#include "core/TextHelpers.h"
#include "settings/Options.h"
#include "core/UsableCores.h"
#include "warehouse/ReadIntoTable.h"

namespace trawlex::cli {

namespace {

// Only exactly 1 takes the singular; 0 takes the plural.
std::string counted(unsigned long long n, const char* one, const char* many) {
    return groupThousands(n) + " " + (n == 1 ? one : many);
}

// Lines that were no access-log lines, and values a full table refused, are
// named only when there were any.
std::string summaryLine(const LogReadTotals& totals, const std::string& database) {
    const std::string layouts = layoutsRead(totals);
    return "Read " + counted(totals.logs, "log", "logs") + (layouts.empty() ? "" : " " + layouts) + ": " +
           counted(static_cast<unsigned long long>(totals.added), "record", "records") + " added, " +
           counted(totals.outsideRange, "line", "lines") + " outside the date range" +
           (totals.notUnderstood > 0 ? ", " + counted(totals.notUnderstood, "line", "lines") + " not understood"
                                     : std::string()) +
           (totals.refusedValues > 0
                ? ", " + counted(totals.refusedValues, "value", "values") + " could not be kept (string table full)"
                : std::string()) +
           ". Saved " + database + ".";
}

// The last record held, when appending to a database that has any: the read
// then starts just after it, as the "From last current record" box does.
std::optional<DateTime> lastRecordHeld(const RecordBook& book) {
    // An empty book sets no starting point, and back() must not be called on it.
    if (book.records.empty()) {
        return std::nullopt;
    }
    // This is the last record by position, so it is the latest one only while the book is in order
    // of time.
    return book.records.back()->dateTime;
}


// The name a log has in the table: its absolute path, the same from any
// working folder, so a re-read is recognised.
std::string sourceName(const std::string& log) {
    // With an error code the call reports failure instead of throwing, and the name then stays as
    // it was typed.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(log, error);
    // Normalising works on the text alone: "/var/log/../log/a.log" becomes "/var/log/a.log", but
    // symbolic links are not followed, so a log reached through a link has another name.
    return error ? log : absolute.lexically_normal().string();
}

// Rows per INSERT: TRAWLEX_CLICKHOUSE_BATCH_ROWS, else the default.
std::size_t batchRows() {
    const char* text = std::getenv("TRAWLEX_CLICKHOUSE_BATCH_ROWS");
    // A variable set to nothing counts as not set.
    if (!text || !*text) return warehouse::DefaultBatchRows;
    char* end = nullptr;
    const unsigned long long rows = std::strtoull(text, &end, 10);
    // Text after the digits, or no digits at all, leaves `end` on a character other than the
    // terminator. "-5" wraps to a huge number and an overflow gives the largest one, so the upper
    // bound refuses both.
    if (*end != '\0' || rows < 1 || rows > 10000000) {
        throw usageError("TRAWLEX_CLICKHOUSE_BATCH_ROWS must be a number of rows from 1 to 10000000");
    }
    return static_cast<std::size_t>(rows);
}

// Everything that can be refused without the server is checked before connecting, so a mistyped
// option leaves the table as it was.
void readIntoWarehouse(const ReadArgs& a) {
    const warehouse::WarehouseAddress address = warehouseAddress(a.into);
    if (a.append) throw usageError("--append is for a database file: a read --into always adds what is not yet held");
    for (const std::string& log : a.logs) {
        if (log == "-") {
            throw usageError("standard input cannot be read --into a table: a re-read of it could not be recognised");
        }
    }
    const TypedRange typed =
        parseTypedRange(givenValue(a.fromOption, a.from), givenValue(a.toOption, a.to), options().dateFormat);
    // No last record is passed, unlike for an append to a file: lines already in the table are
    // recognised and skipped during the read itself.
    const ReadRange range = readRange(typed, std::nullopt);
    checkLogsReadable(a.logs);
    // Read this early so that a bad value in the environment stops the command before the table is
    // prepared.
    const std::size_t rowsPerBatch = batchRows();
    const auto transport = connectWarehouse(address);
    warehouse::HitTable table(*transport, address);
    try {
        const std::string added = table.prepare();
        // An empty text means there is nothing to tell the user.
        if (!added.empty()) printStatus(added);
    } catch (const warehouse::WarehouseError& error) {
        throw inputError(error.what());
    }
    // Batches are parsed and sent by several threads, each with its own
    // connection: the server parses each INSERT on one core of its own.
    warehouse::IntoTableOptions into;
    into.batchRows = rowsPerBatch;
    // Between one and eight threads: 4 usable cores give 4, 16 give 8.
    into.threads = std::clamp(usableCores(), 1u, 8u);
    // Captures `address` by reference, which holds because `into` is used only within this
    // function, where `address` outlives it.
    into.connect = [&address] { return connectWarehouse(address); };
    into.visitors = warehouse::VisitorData::loadConfigured();  // once for all the logs
    uint64_t added = 0;
    uint64_t held = 0;
    uint64_t outside = 0;
    uint64_t notUnderstood = 0;
    // Used only to gather the layout names for layoutsRead(); its counts stay untouched, as the
    // four totals above hold them.
    LogReadTotals layouts;
    // Logs go in one after another, and the first failure ends the command without trying the
    // rest.
    for (const std::string& log : a.logs) {
        const std::unique_ptr<LogSource> source = openLogSource(log);
        if (!source) throw fileError(log, "cannot open file");
        try {
            const warehouse::IntoTableCounts counts =
                warehouse::readIntoTable(table, *source, sourceName(log), range.start, range.end, into);
            // The file held lines, but not one was an access-log line. An empty log has all four
            // counts at 0 and passes, and so does a log read before, whose lines count as skipped.
            if (counts.hits == 0 && counts.skipped == 0 && counts.outsideRange == 0 && counts.notUnderstood > 0) {
                throw fileError(log, counts.layoutsTried.empty()
                                         ? "no access-log lines"
                                         : "no access-log lines (no layout fits; tried " + counts.layoutsTried + ")");
            }
            layouts.layouts.emplace_back(log, counts.layout);
            added += counts.hits;
            held += counts.skipped;
            outside += counts.outsideRange;
            notUnderstood += counts.notUnderstood;
        } catch (const warehouse::WarehouseError& error) {
            throw inputError(std::string(error.what()) + " (run the same command again to go on: the lines held are not read twice)");
        } catch (const CliError&) {
            // These errors, such as the one thrown above for a log without usable lines, keep
            // their wording. The clause must stand before the wider one below, since the first
            // handler that matches is taken.
            throw;
        } catch (const std::runtime_error& error) {
            // Any other runtime error is given the name of the log it came from.
            throw fileError(log, error.what());
        }
    }
    const std::string layoutNames = layoutsRead(layouts);
    printStatus("Read " + counted(a.logs.size(), "log", "logs") + (layoutNames.empty() ? "" : " " + layoutNames) +
                " into " + address.qualifiedTable() + ": " +
                counted(added, "record", "records") + " added, " + counted(held, "line", "lines") +
                " already held, " + counted(outside, "line", "lines") + " outside the date range" +
                (notUnderstood > 0 ? ", " + counted(notUnderstood, "line", "lines") + " not understood" : std::string()) +
                ".");
}

}  // namespace

// The options are bound to the fields of `a`, so it must stay alive and in place until the command
// line is parsed and the command has run.
CLI::App* addReadCommand(CLI::App& app, ReadArgs& a) {
    CLI::App* read = app.add_subcommand("read", "Read access logs into a database file");
    read->add_option("logs", a.logs, "Access logs, plain or .gz; '-' reads standard input")
        ->required()
        ->type_name("LOG");
    // Not marked as required, because --into can take its place; runRead() checks that one of them
    // is there. It is added before --into, which needs this pointer to exclude it.
    a.databaseOption = read->add_option("--db", a.database, "Database file to create or overwrite (or append to)")
                           ->type_name("FILE.twx");
    a.intoOption = read->add_option("--into", a.into,
                                    "A ClickHouse table to add the hits to, in place of --db (lines already held are skipped)")
                       ->type_name("clickhouse://HOST:PORT/DATABASE.TABLE")
                       ->excludes(a.databaseOption);
    read->add_flag("--append", a.append,
                   "Add to the database in the file; without --from, read only hits after its last record");
    // The pointer is kept, here and for --to, so that givenValue() can be asked about the option
    // together with its text.
    a.fromOption = read->add_option("--from", a.from, "Read hits from this day on (in the date order of --date-format, or yyyy-mm-dd)")
                       ->type_name("DATE");
    a.toOption = read->add_option("--to", a.to, "Read hits up to the end of this day")->type_name("DATE");
    addSettingsOptions(*read, a.settings);
    addNoWaitOption(*read, a.noWait);
    read->footer(
        "Dates are typed in the order of the date-format option (dd/mm/yy unless set otherwise)\n"
        "or as yyyy-mm-dd (2026-12-30) whatever it is;\n"
        "both ends of the range are inclusive.\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli read access.log access.log.1.gz --db site.twx\n"
        "  trawlex-cli read --append access.log --db site.twx\n"
        "  zcat old/*.gz | trawlex-cli read - --db old.twx --from 01/03/04 --to 31/03/04\n"
        "  TRAWLEX_CLICKHOUSE_PASSWORD=... trawlex-cli read access.log --into clickhouse://127.0.0.1:8123/web.hits");
    return read;
}

void runRead(const ReadArgs& a) {
    // Comes first because the date order used to parse --from and --to below is itself a setting
    // that these overrides can change.
    applySettingsOverrides(a.settings);
    if (!a.into.empty()) {
        readIntoWarehouse(a);
        return;
    }
    if (a.database.empty()) throw usageError("--db is required (or --into clickhouse://HOST:PORT/DATABASE.TABLE)");
    const TypedRange typed =
        parseTypedRange(givenValue(a.fromOption, a.from), givenValue(a.toOption, a.to), options().dateFormat);
    // An unreadable log is reported before the database is held or loaded, so the file is not
    // involved at all.
    checkLogsReadable(a.logs);
    // Held until saved, so that an append beside this one waits for it.
    const HeldDatabase held(a.database, a.noWait);

    RecordBook& book = bookForThisRun();
    // Only loadDatabaseForAppend() receives this before the save; on the other paths it arrives
    // there just as constructed.
    KeptRecords kept;
    // Appending to a file that does not exist yet loads nothing and goes on as a first read.
    if (a.append && held.identity().exists) {
        // Without --from only hits after the last record held are read, so
        // the records of the days before it need not be loaded at all.
        if (typed.from) {
            // A typed start may lie before records already held, so here the database is loaded
            // without the shortcut of the other branch.
            loadDatabase(book, a.database, AfterLoad::ReadFollows);
        } else {
            loadDatabaseForAppend(book, a.database, kept);
        }
    }
    // Must follow the loading, since the last record is looked up in the book. Without --append
    // none is looked up, and only the typed dates limit the read.
    const ReadRange range = readRange(typed, a.append ? lastRecordHeld(book) : std::nullopt);
    const LogReadTotals totals = readLogs(book, a.logs, range, ReadFor::Saving);
    if (a.append) {
        // An append saves through the hold taken above, not through the bare path.
        saveDatabase(book, held, kept);
    } else {
        saveDatabase(book, a.database, kept);  // a new database, whatever was there
    }
    // Printed after saving because the line tells the user that the database was saved.
    printStatus(summaryLine(totals, a.database));
}

}  // namespace trawlex::cli
