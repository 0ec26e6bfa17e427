#include "cli/ReadCommand.h"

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
#include "core/TextHelpers.h"
#include "shell/Options.h"

namespace trawlex::cli {

namespace {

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
    if (book.records.empty()) {
        return std::nullopt;
    }
    return book.records.back()->dateTime;
}


}  // namespace

CLI::App* addReadCommand(CLI::App& app, ReadArgs& a) {
    CLI::App* read = app.add_subcommand("read", "Read access logs into a database file");
    read->add_option("logs", a.logs, "Access logs, plain or .gz; '-' reads standard input")
        ->required()
        ->type_name("LOG");
    read->add_option("--db", a.database, "Database file to create or overwrite (or append to)")
        ->required()
        ->type_name("FILE.twx");
    read->add_flag("--append", a.append,
                   "Add to the database in the file; without --from, read only hits after its last record");
    a.fromOption = read->add_option("--from", a.from, "Read hits from this day on (in the date order of --date-format)")
                       ->type_name("DATE");
    a.toOption = read->add_option("--to", a.to, "Read hits up to the end of this day")->type_name("DATE");
    addSettingsOptions(*read, a.settings);
    read->footer(
        "Dates are typed in the order of the date-format option (dd/mm/yy unless set otherwise);\n"
        "both ends of the range are inclusive.\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli read access.log access.log.1.gz --db site.twx\n"
        "  trawlex-cli read --append access.log --db site.twx\n"
        "  zcat old/*.gz | trawlex-cli read - --db old.twx --from 01/03/04 --to 31/03/04");
    return read;
}

void runRead(const ReadArgs& a) {
    applySettingsOverrides(a.settings);
    const TypedRange typed =
        parseTypedRange(givenValue(a.fromOption, a.from), givenValue(a.toOption, a.to), options().dateFormat);
    checkLogsReadable(a.logs);
    checkReplaceable(a.database);

    RecordBook& book = bookForThisRun();
    KeptRecords kept;
    std::error_code error;
    if (a.append && std::filesystem::exists(a.database, error)) {
        // Without --from only hits after the last record held are read, so
        // the records of the days before it need not be loaded at all.
        if (typed.from) {
            loadDatabase(book, a.database, AfterLoad::ReadFollows);
        } else {
            loadDatabaseForAppend(book, a.database, kept);
        }
    }
    const ReadRange range = readRange(typed, a.append ? lastRecordHeld(book) : std::nullopt);
    const LogReadTotals totals = readLogs(book, a.logs, range, ReadFor::Saving);
    saveDatabase(book, a.database, kept);
    printStatus(summaryLine(totals, a.database));
}

}  // namespace trawlex::cli
