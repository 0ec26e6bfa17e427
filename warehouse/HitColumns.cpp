/*
 * Writes a hit row in three forms, TabSeparated, RowBinary and JSON, from a single definition of
 * the column order. eachValue walks the row and hands each value to callbacks for text, number,
 * flag or time, and each format supplies its own callbacks. hitColumns() holds the matching names
 * and types, which the RowBinary and JSON writers read by position. The two lists must therefore
 * stay in step: a column placed differently in one of them puts values under the wrong name or in
 * the wrong width.
 */
#include "warehouse/HitColumns.h"

#include <charconv>
#include <type_traits>

namespace trawlex::warehouse {

namespace {

// The two columns that name the batch of a row in a table; `export` has no batches.
constexpr std::size_t BatchColumns = 2;

// The longest int64_t takes 20 characters with its sign, so the buffer always suffices and the
// error code of to_chars needs no check.
void appendNumber(std::string& out, int64_t n) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, result.ptr);
}

// The values of a row in column order, each handed to one of the three writers.
template <typename Text, typename Number, typename Flag, typename Time>
void eachValue(const HitRow& row, Text text, Number number, Flag flag, Time time) {
    // The clock reading of the log, counted as if it were UTC. Both time columns start from it,
    // and the callback subtracts the offset when its last argument is true.
    const int64_t wall = secondsSinceEpoch(row.time);
    time(wall, row.offsetMinutes, false);  // time
    number(row.hasOffset ? row.offsetMinutes : 0);  // utc_offset
    // Without an offset, 0 is passed, so time_utc equals time in a table row. appendJsonRow writes
    // null in that case instead.
    time(wall, row.hasOffset ? row.offsetMinutes : 0, true);  // time_utc
    text(row.client);
    text(row.method);
    text(row.file);
    text(row.protocol);
    number(row.code);
    number(row.bytes);
    text(row.referrer);
    text(row.referrerDomain);
    text(row.referrerDomainPartial);
    text(row.referrerDomainFull);
    text(row.searchString);
    flag(row.hasSearchString);
    text(row.userAgent);
    flag(row.isImage);
    flag(row.isPage);
    text(row.virtualHost);
    number(row.servedMicros);
    text(row.agentClass);
    text(row.country);
    text(row.countryName);
    // Columns added later go here, before the source columns, and into
    // hitColumns() in the same place, with the value older tables' rows take.
    text(row.sourceFile);
    number(static_cast<int64_t>(row.sourceLine));
}

}  // namespace

// Positions matter as well as names: the first 25 entries follow eachValue one for one, and the
// last two are the batch columns, which exportColumnNames cuts off by count.
const std::vector<HitColumn>& hitColumns() {
    static const std::vector<HitColumn> columns{
        {"time", "DateTime('UTC')", JsonKind::Text},
        {"utc_offset", "Int16", JsonKind::Number},
        {"time_utc", "DateTime('UTC')", JsonKind::Text},
        {"client_address", "String", JsonKind::Text},
        {"request_type", "String", JsonKind::Text},
        {"file", "String", JsonKind::Text},
        {"protocol", "String", JsonKind::Text},
        {"code", "Int32", JsonKind::Number},
        {"bytes", "Int32", JsonKind::Number},
        {"referrer", "String", JsonKind::Text},
        {"referrer_domain", "String", JsonKind::Text},
        {"referrer_domain_partial", "String", JsonKind::Text},
        {"referrer_domain_full", "String", JsonKind::Text},
        {"search_string", "String", JsonKind::Text},
        {"has_search_string", "UInt8", JsonKind::Flag},
        {"user_agent", "String", JsonKind::Text},
        {"is_image", "UInt8", JsonKind::Flag},
        {"is_page", "UInt8", JsonKind::Flag},
        {"virtual_host", "String", JsonKind::Text, "''", "an empty virtual host"},
        {"time_served_us", "Int32", JsonKind::Number, "-1", "no time served"},
        {"agent_class", "String", JsonKind::Text, "''", "no agent class"},
        {"country", "String", JsonKind::Text, "''", "no country"},
        {"country_name", "String", JsonKind::Text, "''", "no country name"},
        {"source_file", "String", JsonKind::Text},
        {"source_line", "UInt64", JsonKind::Number},
        {"batch_first_line", "UInt64", JsonKind::Number},
        {"batch_last_line", "UInt64", JsonKind::Number},
    };
    return columns;
}

std::vector<std::string> exportColumnNames() {
    std::vector<std::string> names;
    const auto& columns = hitColumns();
    for (std::size_t i = 0; i + BatchColumns < columns.size(); ++i) {
        names.emplace_back(columns[i].name);
    }
    return names;
}

void appendTsvText(std::string& out, std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20 || b == 0x7f) {
            // Two hex digits, high half first: the escape byte 0x1b becomes \x1b. Bytes from 0x80
            // up pass unchanged, so UTF-8 text stays readable.
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
}

void appendTsvRow(std::string& out, const HitRow& row, const BatchLines* batch) {
    bool first = true;
    const auto separate = [&] {
        // Tabs go between fields, not after them, so each callback calls this before it writes.
        // The batch columns below add their own tabs, as a row always has fields before them.
        if (!first) out += '\t';
        first = false;
    };
    eachValue(
        row, [&](std::string_view t) { separate(); appendTsvText(out, t); },
        [&](int64_t n) { separate(); appendNumber(out, n); },
        [&](bool f) { separate(); out += f ? '1' : '0'; },
        [&](int64_t wall, int offset, bool utc) {
            separate();
            // The offset is in minutes east of UTC, hence the subtraction: 12:00 at +02:00 is 120
            // minutes, and 7200 seconds less gives 10:00.
            appendSqlDateTime(out, utc ? wall - static_cast<int64_t>(offset) * 60 : wall);
        });
    if (batch) {
        out += '\t';
        appendNumber(out, static_cast<int64_t>(batch->first));
        out += '\t';
        appendNumber(out, static_cast<int64_t>(batch->last));
    }
    out += '\n';
}

namespace {

template <typename T>
void appendLittleEndian(std::string& out, T value) {
    // Made unsigned so that shifting a negative value brings in zeros. An offset of -330 as
    // int16_t is 0xfeb6 and goes out as b6 fe.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out += static_cast<char>(bits & 0xff);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
}

void appendBinaryText(std::string& out, std::string_view text) {
    uint64_t size = text.size();
    // Seven bits per byte, lowest first, with the high bit set while more follow: a length of 300
    // gives ac 02. The loop tests at its end so that an empty text still writes its one zero byte.
    do {
        const auto low = static_cast<unsigned char>(size & 0x7f);
        size >>= 7;
        out += static_cast<char>(size ? low | 0x80 : low);
    } while (size);
    out.append(text);
}

}  // namespace

void appendRowBinaryBatch(std::string& out, const BatchLines& batch) {
    appendLittleEndian<uint64_t>(out, batch.first);
    appendLittleEndian<uint64_t>(out, batch.last);
}

void appendRowBinaryRow(std::string& out, const HitRow& row, const BatchLines* batch) {
    // The types of hitColumns(), in its order.
    const auto& columns = hitColumns();
    // The position in hitColumns(). RowBinary has no separators, so each callback must advance it
    // exactly once, or later numbers would be written in another column's width and the server
    // would misread the rest of the batch.
    std::size_t i = 0;
    const auto number = [&](int64_t n) {
        const std::string_view type = columns[i++].clickHouseType;
        if (type == "Int16") {
            appendLittleEndian<int16_t>(out, static_cast<int16_t>(n));
        } else if (type == "Int32") {
            appendLittleEndian<int32_t>(out, static_cast<int32_t>(n));
        } else {
            // Taken by each number type other than Int16 and Int32, so a column of another width
            // needs its own branch above.
            appendLittleEndian<uint64_t>(out, static_cast<uint64_t>(n));
        }
    };
    eachValue(
        row, [&](std::string_view t) { ++i; appendBinaryText(out, t); }, number,
        [&](bool f) { ++i; out += f ? '\1' : '\0'; },
        [&](int64_t wall, int offset, bool utc) {
            ++i;
            const int64_t seconds = utc ? wall - static_cast<int64_t>(offset) * 60 : wall;
            appendLittleEndian<uint32_t>(out, static_cast<uint32_t>(seconds));
        });
    // The same bytes as a row written with a null batch followed by appendRowBinaryBatch, so rows
    // can be encoded before the last line of their batch is known.
    if (batch) appendRowBinaryBatch(out, *batch);
}

void appendJsonRow(std::string& out, const HitRow& row, JsonTextWriter appendText) {
    const auto& columns = hitColumns();
    std::size_t i = 0;
    // Writes the key and moves on to the next column; the first key opens the object and later
    // ones start with a comma.
    const auto name = [&] {
        out += i == 0 ? "{\"" : ",\"";
        out += columns[i++].name;
        out += "\":";
    };
    eachValue(
        row, [&](std::string_view t) { name(); appendText(out, t); },
        [&](int64_t n) { name(); appendNumber(out, n); },
        [&](bool f) { name(); out += f ? "true" : "false"; },
        [&](int64_t wall, int offset, bool utc) {
            name();
            // Without an offset as written there is no UTC time to give.
            if (!row.hasOffset && utc) {
                out += "null";
                return;
            }
            out += '"';
            if (row.hasOffset) {
                appendIsoTime(out, wall, offset, utc);
            } else {
                appendIsoTime(out, wall, 0, false);
                // Removes the "+00:00" that appendIsoTime has just added, always six characters
                // for offset 0, leaving a time such as 2024-03-01T12:00:00.
                out.resize(out.size() - 6);  // a local time: no offset to name
            }
            out += '"';
        });
    out += "}\n";
}

}  // namespace trawlex::warehouse
