/*
 * Writes every hit as one row of text, taken either from one database or from a list of logs.
 * runExport decides which it is and opens the destination; exportDatabase or exportLog then hands
 * each hit as a HitRow to a single RowWriter. The writer gathers rows in memory and passes them on
 * in large pieces, so the last rows reach the stream only through the flush at the end of
 * runExport.
 */
#include "cli/ExportCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "book/BookFile.h"
#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "listing/TextEscaping.h"
#include "ingest/LogReader.h"
#include "warehouse/HitColumns.h"
#include "warehouse/HitVisitors.h"
#include "warehouse/LogHits.h"

namespace trawlex::cli {

namespace {

using warehouse::HitRow;

// Rows are gathered into a buffer of about this size between writes.
constexpr std::size_t WriteChunk = 1 << 20;

// Keeps a reference to the stream, which must outlive it. Destruction writes nothing: whoever owns
// the writer calls flush() after the last row.
class RowWriter {
public:
    RowWriter(std::ostream& out, bool tsv) : out(out), tsv(tsv) {
        // The line of column names goes into the buffer on construction, so it appears once
        // however many logs follow, and also when there are no rows.
        if (tsv) {
            const auto names = warehouse::exportColumnNames();
            for (std::size_t i = 0; i < names.size(); ++i) buffer += (i ? "\t" : "") + names[i];
            buffer += '\n';
        }
    }

    void row(const HitRow& hit) {
        if (tsv) {
            warehouse::appendTsvRow(buffer, hit, nullptr);
        } else {
            warehouse::appendJsonRow(buffer, hit, appendJsonString);
        }
        // Tested after a whole row is appended, so the buffer may pass the limit by part of a row,
        // but no row is split between two writes.
        if (buffer.size() >= WriteChunk) flush();
    }

    void flush() {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
        if (!out) throw inputError("cannot write the rows (disk full or the reader gone)");
    }

private:
    std::ostream& out;
    bool tsv;
    std::string buffer;
};

void exportDatabase(const std::string& path, RowWriter& writer) {
    RecordBook& book = bookForThisRun();
    loadDatabase(book, path, AfterLoad::ReadFollows);
    VisitorCache& visitors = visitorCache();
    visitors.prepare(book.records);
    // One row object is reused for all records; a field that neither fill sets would carry over
    // from the record before.
    HitRow row;
    for (const RecordPtr& record : book.records) {
        warehouse::fillFromRecord(*record, row);
        warehouse::fillVisitorsFromRecord(visitors, *record, row);
        writer.row(row);
    }
}

void exportLog(const std::string& path, warehouse::HitVisitors& visitors, RowWriter& writer) {
    const std::unique_ptr<LogSource> source = openLogSource(path);
    if (!source) throw fileError(path, "cannot be opened");
    try {
        const warehouse::LogHitCounts counts =
            warehouse::readLogHits(*source, path, DateTime{}, DateTime{}, visitors,
                                   [&](const HitRow& row) { writer.row(row); });
        // Refused only when nothing but unreadable lines was found. An empty log passes and adds
        // no rows, and a single hit among many bad lines is enough to pass.
        if (counts.hits == 0 && counts.outsideRange == 0 && counts.notUnderstood > 0) {
            throw fileError(path, counts.layoutsTried.empty()
                                      ? "no access-log lines"
                                      : "no access-log lines (no layout fits; tried " + counts.layoutsTried + ")");
        }
    } catch (const CliError&) {
        // Keeps the status and words of an error already made for the user, such as the one thrown
        // just above, instead of letting the next handler put this log's name to it.
        throw;
    } catch (const std::runtime_error& error) {
        throw fileError(path, error.what());
    }
}

}  // namespace

// CLI11 holds references to the fields of `a` and fills them while parsing, so `a` must outlive
// `app`.
CLI::App* addExportCommand(CLI::App& app, ExportArgs& a) {
    CLI::App* command = app.add_subcommand("export", "Write every hit, one row each, for another store");
    command->add_option("inputs", a.inputs, "A database file, or access logs (plain or .gz; '-' standard input)")
        ->required()
        ->type_name("DB|LOG");
    command->add_option("--format", a.format, "jsonl (one JSON object a hit) or tsv (ClickHouse TabSeparated)")
        ->check(CLI::IsMember({"jsonl", "tsv"}, CLI::ignore_case));
    command->add_option("-o,--output", a.output, "File to write (default: standard output)")->type_name("FILE");
    addSettingsOptions(*command, a.settings);
    command->footer(
        "The columns, their types and their Elastic Common Schema and OpenTelemetry names are in\n"
        "docs/hit-columns.md. A log gives each hit's zone offset, protocol, file and line number;\n"
        "a database keeps none of those. Logs are read as `read` reads them: --log-layout (default\n"
        "automatic), --time-zone, --x-forwarded-for and --host-patterns apply.\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli export access.log --format jsonl | gzip > hits.jsonl.gz\n"
        "  trawlex-cli export access.log --format tsv | clickhouse-client --query \\\n"
        "      'INSERT INTO web.hits (time, utc_offset, ...) FORMAT TSVWithNames'");
    return command;
}

void runExport(const ExportArgs& a) {
    applySettingsOverrides(a.settings);
    // Only a sole input can be a database; with two or more inputs each one is read as a log.
    const bool database = a.inputs.size() == 1 && looksLikeDatabase(a.inputs.front());
    // Comes before the output is opened, since opening empties an existing file.
    if (!database) checkLogsReadable(a.inputs);
    std::ofstream file;
    if (!a.output.empty()) {
        // Binary mode keeps each '\n' a single byte on Windows too.
        file.open(a.output, std::ios::binary | std::ios::trunc);
        if (!file) throw fileError(a.output, "cannot be written");
    }
    std::ostream& out = a.output.empty() ? std::cout : file;
    RowWriter writer(out, a.format == "tsv" || a.format == "TSV");
    if (database) {
        exportDatabase(a.inputs.front(), writer);
    } else {
        // One visitor lookup is loaded once and shared by all logs.
        warehouse::HitVisitors visitors(warehouse::VisitorData::loadConfigured());
        for (const std::string& log : a.inputs) exportLog(log, visitors, writer);
    }
    // The order matters: the writer's buffer goes into the stream first, then the stream's own
    // buffer to its target. A full disk may show only at that second step, hence one more test
    // after it.
    writer.flush();
    out.flush();
    if (!out) throw inputError("cannot write the rows (disk full or the reader gone)");
}

}  // namespace trawlex::cli
