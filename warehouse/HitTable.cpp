/*
 * Keeps one ClickHouse table in step with the column list from hitColumns(), then stores batches
 * of hits in it and reads back which lines it holds. Every step is SQL text sent through the
 * transport, and the tab-separated answers are taken apart by the small helpers here. prepare()
 * compares the server's columns with the list, and creates or extends the table or throws.
 * heldBatches() returns ranges sorted for the binary search in isHeld(), and insert() names its
 * columns from the same list the table is created from.
 */
#include "warehouse/HitTable.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "warehouse/SqlText.h"

namespace trawlex::warehouse {

namespace {

// Empty lines are dropped, so an empty answer gives no entries rather than one blank one.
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
        // The backslash is skipped and the character after it is copied as it stands. A lone
        // backslash at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Reads the leading digits and stops at the first other character. Text with no digits, or a value
// too large for 64 bits, leaves the result at 0 rather than failing.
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
    // A hit of 5 January 2024 goes to partition 202401. Both clauses refer to columns by name, so
    // the list has to keep a `time` and a `file` column.
    sql += ") ENGINE = MergeTree() PARTITION BY toYYYYMM(time) ORDER BY (time, file)";
    return sql;
}

namespace {

std::map<std::string, std::string> columnTypes(const std::string& systemColumnsTsv) {
    std::map<std::string, std::string> found;
    for (const std::string& line : splitLines(systemColumnsTsv)) {
        const std::size_t tab = line.find('\t');
        // A line without a tab can't be split into name and type, and is passed over.
        if (tab == std::string::npos) continue;
        found[line.substr(0, tab)] = unescapeTsv(line.substr(tab + 1));
    }
    return found;
}

// The text of every difference; the missing columns that can be added go to
// `addable` instead when it is given.
std::string differences(const std::string& systemColumnsTsv, std::vector<const HitColumn*>* addable) {
    // Works by elimination: each expected column is looked up and struck from the map, so whatever
    // is left at the end is a column the list doesn't know.
    std::map<std::string, std::string> found = columnTypes(systemColumnsTsv);
    std::string difference;
    const auto add = [&](const std::string& what) { difference += (difference.empty() ? "" : "; ") + what; };
    for (const HitColumn& column : hitColumns()) {
        const auto at = found.find(column.name);
        if (at == found.end()) {
            // Without `addable`, or when the column has no default to give the rows already
            // stored, a missing column counts as a difference in words.
            if (addable && column.addedDefault) {
                addable->push_back(&column);
            } else {
                add(std::string("no column ") + column.name);
            }
        } else {
            // The types are compared as text, which is why columnTypes() removes the TSV escapes
            // first: an escaped quote would make equal types look different.
            if (at->second != column.clickHouseType) {
                add(std::string("column ") + column.name + " is " + at->second + ", not " + column.clickHouseType);
            }
            found.erase(at);
        }
    }
    for (const auto& [name, type] : found) add("column " + name + " is not one of the hit columns");
    return difference;
}

std::string columnNames(const std::vector<const HitColumn*>& columns) {
    std::string names;
    for (const HitColumn* column : columns) names += (names.empty() ? "" : ", ") + std::string(column->name);
    return names;
}

// "Distributed(cluster, 'db', 'table'[, key])" of SHOW CREATE TABLE: the
// cluster and the shards' table, as the server wrote them (for a message only).
struct DistributedTarget {
    std::string cluster;
    std::string table;
};

// For "Distributed(main, 'logs', 'hits', rand())" this gives cluster "main" and table "logs.hits".
// Reading stops after the third argument, so a sharding key is never looked at. With fewer than
// three arguments both texts stay empty, and prepare() falls back to general wording.
DistributedTarget distributedTarget(const std::string& createStatement) {
    DistributedTarget target;
    const std::size_t open = createStatement.find("Distributed(");
    if (open == std::string::npos) return target;
    std::vector<std::string> parts;
    std::string part;
    // 12 is the length of "Distributed(", so reading starts at the first argument.
    for (std::size_t i = open + 12; i < createStatement.size() && parts.size() < 3; ++i) {
        const char c = createStatement[i];
        if (c == ',' || c == ')') {
            parts.push_back(part);
            part.clear();
            if (c == ')') break;
        } else if (c != '\'' && c != ' ' && c != '`' && c != '"') {
            part += c;
        }
    }
    if (parts.size() >= 3) {
        target.cluster = parts[0];
        target.table = parts[1] + "." + parts[2];
    }
    return target;
}

}  // namespace

std::string schemaDifference(const std::string& systemColumnsTsv) { return differences(systemColumnsTsv, nullptr); }

SchemaCheck checkSchema(const std::string& systemColumnsTsv) {
    SchemaCheck check;
    // Columns that can be added go to `missing`, which leaves in `difference` only what adding
    // columns can't settle.
    check.difference = differences(systemColumnsTsv, &check.missing);
    return check;
}

// Each column needs a non-null addedDefault, as those collected by checkSchema() have.
std::string addColumnsSql(const std::string& qualifiedTable, const std::vector<const HitColumn*>& columns) {
    std::string sql = "ALTER TABLE " + qualifiedTable;
    const auto& all = hitColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const HitColumn& column = *columns[i];
        sql += i == 0 ? " " : ", ";
        sql += std::string("ADD COLUMN ") + column.name + " " + column.clickHouseType + " DEFAULT " + column.addedDefault;
        // The position comes from pointer arithmetic, so the pointers must point into hitColumns()
        // itself, not to copies. The column at position 3 is placed after the one at position 2.
        // When both are missing, table order ensures that the earlier one is added before the
        // later one refers to it.
        const std::size_t at = static_cast<std::size_t>(&column - all.data());
        if (at > 0) sql += std::string(" AFTER ") + all[at - 1].name;
    }
    return sql;
}

HitTable::HitTable(HttpTransport& transport, const WarehouseAddress& address) : transport(transport), where(address) {}

std::string HitTable::prepare() {
    const std::string listColumns = "SELECT name, type FROM system.columns WHERE database = " +
                                    stringLiteral(where.database) + " AND table = " + stringLiteral(where.table) +
                                    " FORMAT TabSeparated";
    std::string columns = transport.post(listColumns, "");
    // No columns means that the table doesn't exist, or that its database doesn't. The second
    // query tells these apart, so that a missing database gets a message saying how to make it.
    if (columns.empty()) {
        const std::string databases =
            transport.post("SELECT name FROM system.databases WHERE name = " + stringLiteral(where.database), "");
        if (databases.empty()) {
            throw WarehouseError("ClickHouse holds no database " + where.database + " (make it with CREATE DATABASE " +
                                 where.database + ")");
        }
        transport.post(createTableSql(where), "");
        // The columns are listed again rather than assumed: IF NOT EXISTS leaves alone a table
        // that another client made in the meantime, and that one has to pass the same check.
        columns = transport.post(listColumns, "");
    }
    const SchemaCheck check = checkSchema(columns);
    const std::string table = where.qualifiedTable();
    // Any difference that can't be mended stops the work before the table is altered. The addable
    // columns are named too, so the message gives the whole picture at once.
    if (!check.difference.empty()) {
        std::string all = check.difference;
        if (!check.missing.empty()) all += "; no column " + columnNames(check.missing);
        throw WarehouseError("the table " + table + " is not a table of hits: " + all);
    }
    if (check.missing.empty()) return {};
    const std::string engine = transport.post("SELECT engine FROM system.tables WHERE database = " +
                                                  stringLiteral(where.database) + " AND name = " +
                                                  stringLiteral(where.table) + " FORMAT TabSeparated",
                                              "");
    // Only the start of the answer is compared, so a line end after the engine name doesn't
    // matter.
    if (engine.rfind("Distributed", 0) == 0) {
        // Adding them here would leave the shards' tables without them;
        // the shards are other servers, reached with other credentials.
        const DistributedTarget target =
            distributedTarget(unescapeTsv(transport.post("SHOW CREATE TABLE " + table + " FORMAT TabSeparated", "")));
        const std::string local = target.table.empty() ? "the shards' table" : target.table;
        throw WarehouseError("the table " + table + " is a Distributed table made before the columns " +
                             columnNames(check.missing) + ": on every shard" +
                             (target.cluster.empty() ? "" : " of cluster " + target.cluster) + " run " +
                             addColumnsSql(local, check.missing) + ", then here " +
                             addColumnsSql(table, check.missing));
    }
    // All missing columns go into a single ALTER, in table order.
    transport.post(addColumnsSql(table, check.missing), "");
    std::string meanings;
    for (const HitColumn* column : check.missing) {
        meanings += (meanings.empty() ? "" : ", ") + std::string(column->addedMeaning);
    }
    return "Added the columns " + columnNames(check.missing) + " to " + table + " (the hits it held before have " +
           meanings + ").";
}

std::vector<BatchLines> HitTable::heldBatches(const std::string& sourceFile) {
    // The batch's range is stored in its rows, so DISTINCT reduces many rows to one line for each
    // range.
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
    // isHeld() does a binary search on `first` and gives wrong answers on an unsorted list.
    std::sort(held.begin(), held.end(), [](const BatchLines& a, const BatchLines& b) { return a.first < b.first; });
    return held;
}

// The values in `rows` must follow the order of hitColumns(), since that is the order in which the
// names are sent. The name list is built on the first call and reused.
void HitTable::insert(const std::string& rows, const char* format) {
    // The columns named, so that a table whose columns were added later
    // (in another place) still takes each value in its own column.
    static const std::string names = [] {
        std::string list;
        for (const HitColumn& column : hitColumns()) list += (list.empty() ? "" : ", ") + std::string(column.name);
        return list;
    }();
    transport.post("INSERT INTO " + where.qualifiedTable() + " (" + names + ") FORMAT " + format, rows);
}

bool isHeld(const std::vector<BatchLines>& held, uint64_t line) {
    // The last range starting at or before the line.
    auto after = std::upper_bound(held.begin(), held.end(), line,
                                  [](uint64_t n, const BatchLines& range) { return n < range.first; });
    // The line comes before the first range, or there are no ranges; stepping back would leave the
    // vector.
    if (after == held.begin()) return false;
    --after;
    return line <= after->last;
}

}  // namespace trawlex::warehouse
