// The totals row under a view: sums of the numeric columns, as the list shows them.
#include <gtest/gtest.h>

#include <memory>

#include "views/TotalsRow.h"
#include "views/ViewRecord.h"

namespace trawlex {
namespace {

// Only code and bytes are set on the record; hits and order belong to the row and are set after it
// is made.
RowPtr summaryRow(int code, int bytes, unsigned hits, unsigned order) {
    Record record;
    record.code = code;
    record.bytes = bytes;
    auto row = std::make_shared<SummaryViewRecord>(record);
    row->setHits(hits);
    row->setOrder(order);
    return row;
}

RowPtr kbytesRow(double kbytes) {
    auto row = std::make_shared<TotalSummaryViewRecord>();
    row->kbytes = kbytes;
    return row;
}

// Hits give 3 + 2 = 5 and bytes 1234567 + 1000 = 1235567. Order and Code also hold numbers, but
// their sums would mean nothing, so their cells stay empty like File.
TEST(TotalsRow, SumsCountsButNeitherOrderNorCode) {
    const std::vector<RowPtr> rows{summaryRow(200, 1234567, 3, 1), summaryRow(404, 1000, 2, 2)};
    const std::vector<ColumnId> columns{ColumnId::File, ColumnId::Hits, ColumnId::Order, ColumnId::Code,
                                        ColumnId::Bytes};
    const std::vector<std::string> expected{"", "5", "", "", "1,235,567"};
    EXPECT_EQ(totalsRow(rows, columns), expected);
}

// The sum is rounded, not its parts: 0.3 + 999.2 = 999.5 gives "1,000", while rounding first would
// give 999.
TEST(TotalsRow, RoundsRealsAndLeavesZeroSumsEmpty) {
    const std::vector<RowPtr> rows{kbytesRow(0.3), kbytesRow(999.2)};
    const std::vector<ColumnId> columns{ColumnId::TotalKBytes, ColumnId::Hits};
    const std::vector<std::string> expected{"1,000", ""};
    EXPECT_EQ(totalsRow(rows, columns), expected);
}

// There is still one text per column.
TEST(TotalsRow, OfNoRowsIsAllEmpty) {
    const std::vector<ColumnId> columns{ColumnId::File, ColumnId::Hits, ColumnId::Bytes};
    EXPECT_EQ(totalsRow({}, columns), std::vector<std::string>(3));
}

}  // namespace
}  // namespace trawlex
