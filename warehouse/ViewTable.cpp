/*
 * Stores definitions in a table next to the hits and reads back the latest copy. Saving creates
 * the table if needed and appends a row, leaving older ones in place; loading picks the highest
 * version. Both derive the table's address in the same way, so they meet at the same name.
 */
#include "warehouse/ViewTable.h"

#include <chrono>

#include "warehouse/HitColumns.h"
#include "warehouse/HitRow.h"
#include "warehouse/SqlText.h"
#include "warehouse/TsvAnswer.h"

namespace trawlex::warehouse {

WarehouseAddress viewTableOf(const WarehouseAddress& hits) {
    WarehouseAddress views = hits;
    views.table = hits.table + "_views";
    // The suffix takes 6 of the 64 characters a plain name may have, so a hits table of 58 still
    // passes and one of 59 throws.
    if (!isPlainName(views.table)) {
        throw WarehouseError("the table name " + hits.table + " is too long to have a views table beside it (" +
                             views.table + ")");
    }
    return views;
}

std::string createViewTableSql(const WarehouseAddress& views) {
    return "CREATE TABLE IF NOT EXISTS " + views.qualifiedTable() +
           " (saved DateTime('UTC'), version UInt64, definitions String) ENGINE = MergeTree() ORDER BY version";
}

void saveDefinitions(HttpTransport& transport, const WarehouseAddress& hits, const std::string& definitions) {
    const WarehouseAddress views = viewTableOf(hits);
    transport.post(createViewTableSql(views), "");
    // The version orders copies made within one second too.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // Both numbers come from one clock reading: 1.5 seconds after the epoch gives 1 as saved and
    // 1500000 as version.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::string row;
    appendSqlDateTime(row, seconds);
    row += '\t' + std::to_string(micros) + '\t';
    appendTsvText(row, definitions);
    row += '\n';
    transport.post("INSERT INTO " + views.qualifiedTable() + " (saved, version, definitions) FORMAT TabSeparated", row);
}

std::optional<std::string> loadDefinitions(HttpTransport& transport, const WarehouseAddress& hits) {
    const WarehouseAddress views = viewTableOf(hits);
    // Asked first because a SELECT from a table that does not exist is a server error, while here
    // it just means no definitions.
    const std::string exists = transport.post("SELECT count() FROM system.tables WHERE database = " +
                                                  stringLiteral(views.database) + " AND name = " +
                                                  stringLiteral(views.table) + " FORMAT TabSeparated",
                                              "");
    // The count arrives as a row of text, line feed included.
    if (exists != "1\n") return std::nullopt;
    const std::vector<TsvRow> rows = parseTsvAnswer(transport.post(
        "SELECT definitions FROM " + views.qualifiedTable() + " ORDER BY version DESC LIMIT 1 FORMAT TabSeparated", ""));
    if (rows.empty()) return std::nullopt;
    if (rows.front().size() != 1) throw WarehouseError("ClickHouse answered with rows of another shape");
    return rows.front().front();
}

}  // namespace trawlex::warehouse
