// The columns of a hit outside the program: the rows `export` writes and the
// ClickHouse table `read --into` fills carry the same columns, in this order
// (docs/hit-columns.md names each with its Elastic Common Schema and
// OpenTelemetry counterparts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/HitRow.h"

namespace trawlex::warehouse {

enum class JsonKind { Text, Number, Flag };

struct HitColumn {
    const char* name;
    const char* clickHouseType;  // as system.columns names it
    JsonKind json;
    // For a column that tables made before it lack: the value the hits they
    // hold take when it is added (a SQL literal); null for the others.
    const char* addedDefault = nullptr;
    // What those hits then hold, for the message that says so ("no country").
    const char* addedMeaning = nullptr;
};

// Every column, the batch columns last.
const std::vector<HitColumn>& hitColumns();

// Where a row came from in a read into a table: the lines [first, last] of
// its log went in as one insert.
struct BatchLines {
    uint64_t first = 0;
    uint64_t last = 0;
};

// One row in ClickHouse's TabSeparated form, ending in a line feed; the batch
// columns only when a batch is given (a row for a table, not for `export`).
void appendTsvRow(std::string& out, const HitRow& row, const BatchLines* batch);
// One row in ClickHouse's RowBinary form (numbers little-endian, a text as
// its length in LEB128 then its bytes, a DateTime as seconds since 1970),
// the batch columns only when a batch is given. The server reads it without
// parsing any text, so an INSERT costs it a fraction of a TabSeparated one.
void appendRowBinaryRow(std::string& out, const HitRow& row, const BatchLines* batch);
// The batch columns alone in RowBinary form, to follow a row written without them.
void appendRowBinaryBatch(std::string& out, const BatchLines& batch);
// One JSON object on one line (no batch columns); `appendText` writes a
// string literal, so the caller picks how bytes that are not UTF-8 go.
using JsonTextWriter = void (*)(std::string& out, std::string_view text);
void appendJsonRow(std::string& out, const HitRow& row, JsonTextWriter appendText);
// The names of the columns `export` writes (all but the batch columns).
std::vector<std::string> exportColumnNames();

// A text as a TabSeparated field: backslash escapes for the backslash and
// every control byte, so any bytes round-trip and none reaches a terminal raw.
void appendTsvText(std::string& out, std::string_view text);

}  // namespace trawlex::warehouse
