/*
 * Turns the rows of a record book's current view into cells for the output writers, as list texts
 * and as typed values. The constructor fixes the columns and the number of rows shown and works
 * out the totals once; cells are then fetched from the row objects on demand. One classification
 * of columns decides both how a cell is typed and which columns get a total, so the two agree. The
 * book's rows are referenced, not copied, and must outlive the object.
 */
#include "listing/BookRows.h"

#include <algorithm>

#include "book/RecordBook.h"
#include "settings/Options.h"
#include "views/TotalsRow.h"

namespace trawlex {

namespace {

enum class Measure { None, Whole, Real };

// Which columns carry numbers, and of which kind. Order is a rank and Code a
// code: neither adds up to a total.
Measure measureOf(ColumnId column) {
    switch (column) {
        case ColumnId::Bytes:
        case ColumnId::Hits:
        case ColumnId::Order:
        case ColumnId::MonthlyAvHits:
        case ColumnId::DailyAvHits:
        case ColumnId::Visits:
        case ColumnId::Visitors: return Measure::Whole;
        case ColumnId::MonthlyAvKBytes:
        case ColumnId::DailyAvKBytes:
        case ColumnId::TotalKBytes:
        case ColumnId::HitsPercent:
        case ColumnId::BytesPercent: return Measure::Real;
        default: return Measure::None;
    }
}

// Whole or Real alone is not enough for a total: Order is typed as a whole number in its cells,
// yet is left out here.
bool summed(ColumnId column) {
    return column != ColumnId::Order && column != ColumnId::Code && measureOf(column) != Measure::None;
}

std::vector<double> columnSums(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns) {
    std::vector<double> sums(columns.size(), 0.0);
    for (const RowPtr& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Text columns are added up as well; totalValues passes over those sums by asking
            // summed.
            sums[i] += row->columnValue(columns[i]);
        }
    }
    return sums;
}

}  // namespace

std::vector<CellValue> totalValues(const std::vector<RowPtr>& rows, const std::vector<ColumnId>& columns) {
    const std::vector<double> sums = columnSums(rows, columns);
    // Each entry starts as an empty text, the mark of a column without a total, and stays so
    // unless the loop sets it.
    std::vector<CellValue> values(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!summed(columns[i])) {
            continue;
        }
        // Sums are held as doubles, so whole counts add up exactly as long as they stay within 2
        // to the power 53.
        values[i] = measureOf(columns[i]) == Measure::Whole ? CellValue::ofInteger(static_cast<long long>(sums[i]))
                                                            : CellValue::ofReal(sums[i]);
    }
    return values;
}

CellValue cellValue(const ViewRecord& row, ColumnId column, std::string& scratch) {
    if (column == ColumnId::Date) {
        // The returned value only points into `scratch`; the next date formatted there replaces
        // its text.
        scratch = row.timestamp().format(YearShort | MonthNumber | DayNumber | TimeAll, options().dateFormat);
        return CellValue::ofText(scratch);
    }
    if (column == ColumnId::Code) {
        return showTextCodes ? CellValue::ofText(row.codeText()) : CellValue::ofInteger(row.code());
    }
    switch (measureOf(column)) {
        case Measure::Whole: return CellValue::ofInteger(row.columnInteger(column));
        case Measure::Real: return CellValue::ofReal(row.columnValue(column));
        case Measure::None: break;
    }
    return CellValue::ofText(row.columnText(column));
}

// With a limit of 100 and 250 rows in the book, `shown` is 100 while both forms of the totals are
// taken over all 250.
BookRows::BookRows(const RecordBook& book, std::size_t limit)
    : rows(book.rows),
      columns(book.currentView ? book.currentView->columns : std::vector<ColumnId>{}),
      shown(std::min(limit, book.rows.size())),
      hasTotals(hasTotalsRow(book.currentViewType)) {
    if (hasTotals) {
        totalTexts = totalsRow(rows, columns);
        // A view with nothing in it (a day without hits) still ends with its
        // totals: zeros, not a row left out.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (summed(columns[i]) && totalTexts[i].empty()) totalTexts[i].push_back('0');
        }
        // The qualified name is needed: inside the class, totalValues means the member without
        // arguments.
        totalNumbers = trawlex::totalValues(rows, columns);
    }
}

const std::string& BookRows::heading(std::size_t column) const { return columnInfo(columns[column]).heading; }

bool BookRows::rightAligned(std::size_t column) const {
    // While codes are shown as status texts the Code column holds words.
    if (columns[column] == ColumnId::Code && showTextCodes) {
        return false;
    }
    return columnInfo(columns[column]).rightAligned;
}

const std::string& BookRows::cell(std::size_t row, std::size_t column) const {
    return rows[row]->columnText(columns[column]);
}

// Shares one `scratch` among all calls, so a Date value must be used before the next Date is asked
// for.
CellValue BookRows::value(std::size_t row, std::size_t column) const {
    return cellValue(*rows[row], columns[column], scratch);
}

}  // namespace trawlex
