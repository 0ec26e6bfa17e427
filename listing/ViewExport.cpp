#include "listing/ViewExport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "listing/BookRows.h"
#include "listing/ListRows.h"
#include "views/TotalsRow.h"

namespace trawlex {

namespace {

// Hands what the writers stream to the atomic file in blocks.
class AtomicFileBuffer : public std::streambuf {
public:
    explicit AtomicFileBuffer(AtomicFileWriter& file) : file(file) { setp(block, block + sizeof block); }
    int sync() override {
        flushBlock();
        return 0;
    }

protected:
    int_type overflow(int_type c) override {
        flushBlock();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    void flushBlock() {
        if (pptr() > pbase()) file.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(block, block + sizeof block);
    }

    AtomicFileWriter& file;
    char block[1 << 16];
};

}  // namespace

ListRowsSource::ListRowsSource(const ListRows& rows, std::function<bool(std::size_t)> onRow)
    : list(rows), columns(rows.columns()), count(rows.rowCount()), hasTotals(rows.hasTotals()),
      onRow(std::move(onRow)) {
    if (rows.source() == nullptr || rows.source()->rows.size() != rows.viewRowCount()) {
        count = 0;
        hasTotals = false;
    }
    if (!hasTotals) return;
    totalTexts = rows.totalsTexts();
    std::vector<RowPtr> shown;
    shown.reserve(count);
    for (std::size_t k = 0; k < count; ++k) shown.push_back(rows.source()->rows[rows.bookRow(k)]);
    totalNumbers = trawlex::totalValues(shown, columns);
}

const std::string& ListRowsSource::heading(std::size_t column) const { return columnInfo(columns[column]).heading; }

bool ListRowsSource::rightAligned(std::size_t column) const { return columnRightAligned(columns[column]); }

const ViewRecord& ListRowsSource::row(std::size_t k) const {
    if (k != lastRow) {
        lastRow = k;
        if (onRow && !onRow(k)) throw ExportStopped();
    }
    return *list.source()->rows[list.bookRow(k)];
}

const std::string& ListRowsSource::cell(std::size_t k, std::size_t column) const {
    return row(k).columnText(columns[column]);
}

CellValue ListRowsSource::value(std::size_t k, std::size_t column) const {
    return cellValue(row(k), columns[column], scratch);
}

bool formatOfFileName(const std::string& path, OutputFormat& format) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".csv") format = OutputFormat::Csv;
    else if (ext == ".tsv" || ext == ".tab" || ext == ".txt") format = OutputFormat::Tsv;
    else if (ext == ".json") format = OutputFormat::Json;
    else if (ext == ".jsonl" || ext == ".ndjson") format = OutputFormat::JsonLines;
    else return false;
    return true;
}

void exportView(const ListRows& rows, OutputFormat format, const std::string& path,
                const std::function<bool(std::size_t)>& onRow) {
    AtomicFileWriter file(path);
    {
        AtomicFileBuffer buffer(file);
        std::ostream out(&buffer);
        // A failed write inside the buffer comes out as its own exception.
        out.exceptions(std::ios::badbit);
        const ListRowsSource source(rows, onRow);
        writeRows(out, source, format == OutputFormat::Table ? OutputFormat::Tsv : format, true);
        out.flush();
    }
    file.commit();
}

}  // namespace trawlex
