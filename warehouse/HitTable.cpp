#include "warehouse/HitTable.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "warehouse/SqlText.h"

namespace trawlex::warehouse {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// system.columns writes a type's quotes escaped in TSV: DateTime(\'UTC\').
std::string unescapeTsv(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

uint64_t number(std::string_view text) {
    uint64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

}  // namespace

std::string createTableSql(const WarehouseAddress& address) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + address.qualifiedTable() + " (";
    bool first = true;
    for (const HitColumn& column : hitColumns()) {
        sql += first ? "" : ", ";
        sql += column.name;
        sql += ' ';
        sql += column.clickHouseType;
        first = false;
    }
    sql += ") ENGINE = MergeTree() PARTITION BY toYYYYMM(time) ORDER BY (time, file)";
    return sql;
}

std::string schemaDifference(const std::string& systemColumnsTsv) {
    std::map<std::string, std::string> found;
    for (const std::string& line : splitLines(systemColumnsTsv)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        found[line.substr(0, tab)] = unescapeTsv(line.substr(tab + 1));
    }
    std::string difference;
    const auto add = [&](const std::string& what) { difference += (difference.empty() ? "" : "; ") + what; };
    for (const HitColumn& column : hitColumns()) {
        const auto at = found.find(column.name);
        if (at == found.end()) {
            add(std::string("no column ") + column.name);
        } else {
            if (at->second != column.clickHouseType) {
                add(std::string("column ") + column.name + " is " + at->second + ", not " + column.clickHouseType);
            }
            found.erase(at);
        }
    }
    for (const auto& [name, type] : found) add("column " + name + " is not one of the hit columns");
    return difference;
}

HitTable::HitTable(HttpTransport& transport, const WarehouseAddress& address) : transport(transport), where(address) {}

void HitTable::prepare() {
    const std::string listColumns = "SELECT name, type FROM system.columns WHERE database = " +
                                    stringLiteral(where.database) + " AND table = " + stringLiteral(where.table) +
                                    " FORMAT TabSeparated";
    std::string columns = transport.post(listColumns, "");
    if (columns.empty()) {
        const std::string databases =
            transport.post("SELECT name FROM system.databases WHERE name = " + stringLiteral(where.database), "");
        if (databases.empty()) {
            throw WarehouseError("ClickHouse holds no database " + where.database + " (make it with CREATE DATABASE " +
                                 where.database + ")");
        }
        transport.post(createTableSql(where), "");
        columns = transport.post(listColumns, "");
    }
    const std::string difference = schemaDifference(columns);
    if (!difference.empty()) {
        throw WarehouseError("the table " + where.qualifiedTable() + " is not a table of hits: " + difference);
    }
}

std::vector<BatchLines> HitTable::heldBatches(const std::string& sourceFile) {
    const std::string answer = transport.post("SELECT DISTINCT batch_first_line, batch_last_line FROM " +
                                                  where.qualifiedTable() + " WHERE source_file = " +
                                                  stringLiteral(sourceFile) + " FORMAT TabSeparated",
                                              "");
    std::vector<BatchLines> held;
    for (const std::string& line : splitLines(answer)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        held.push_back({number(std::string_view(line).substr(0, tab)), number(std::string_view(line).substr(tab + 1))});
    }
    std::sort(held.begin(), held.end(), [](const BatchLines& a, const BatchLines& b) { return a.first < b.first; });
    return held;
}

void HitTable::insert(const std::string& rows, const char* format) {
    transport.post("INSERT INTO " + where.qualifiedTable() + " FORMAT " + format, rows);
}

bool isHeld(const std::vector<BatchLines>& held, uint64_t line) {
    // The last range starting at or before the line.
    auto after = std::upper_bound(held.begin(), held.end(), line,
                                  [](uint64_t n, const BatchLines& range) { return n < range.first; });
    if (after == held.begin()) return false;
    --after;
    return line <= after->last;
}

}  // namespace trawlex::warehouse
