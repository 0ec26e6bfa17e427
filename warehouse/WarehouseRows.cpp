#include "warehouse/WarehouseRows.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "book/RecordBook.h"
#include "book/SummaryOrder.h"
#include "core/IdStringMap.h"
#include "ingest/Referrer.h"
#include "views/ViewRecord.h"
#include "warehouse/FilterSql.h"
#include "warehouse/TsvAnswer.h"

namespace trawlex::warehouse {

namespace {

bool isMeasure(ColumnId c) {
    return c == ColumnId::Bytes || c == ColumnId::Hits || c == ColumnId::Order || c == ColumnId::TimeServed ||
           c == ColumnId::MostTimeServed;
}

// A group's times served, over the hits that logged one: sum, count, largest (-1 for none).
constexpr const char* Served =
    "sumIf(time_served_us, time_served_us >= 0), countIf(time_served_us >= 0), max(time_served_us)";

// A hit's own bytes count as 32 bits, as in the book's sums.
constexpr const char* Bytes = "toUInt32(bytes)";

// The page hits that begin a visit: per client, in time order (then file,
// as the records are sorted), each page hit more than 1800 seconds after the
// page hit before it (the first one after "time 0"). The times before are the
// times shifted by one, so no lambda captures a whole array (which the server
// would copy for every element).
std::string entriesPerClientSql(const std::string& table) {
    return "SELECT client_address, arraySort(groupArray((time, file))) AS hs, "
           "arrayMap(h -> toUInt32(tupleElement(h, 1)), hs) AS ts, "
           "arrayFilter((h, t, p) -> t - p > 1800, hs, ts, arrayPushFront(arrayPopBack(ts), toUInt32(0))) AS entries "
           "FROM " + table + " WHERE is_page = 1 GROUP BY client_address";
}

// GLOBAL, so that over a Distributed table the visits are worked out once,
// over every shard's hits.
std::string visitEntriesSql(const std::string& table) {
    return "SELECT client_address, tupleElement(e, 1), tupleElement(e, 2) FROM (SELECT client_address, entries FROM (" +
           entriesPerClientSql(table) + ")) ARRAY JOIN entries AS e";
}

std::string entryCondition(const std::string& table) {
    return "is_page = 1 AND (client_address, time, file) GLOBAL IN (" + visitEntriesSql(table) + ")";
}

// Each visit's entry (client, time, file) and the file of its exit: the
// page hits followed by more than 1800 seconds without one (or by none) end
// the visits, in the order their entries begin them. Only the two lists go
// through the ARRAY JOIN: a column beside them would be copied for each visit.
std::string visitExitsSql(const std::string& table) {
    return "SELECT client_address, tupleElement(e, 1) AS time, tupleElement(e, 2) AS file, "
           "tupleElement(x, 2) AS exit_file FROM (SELECT client_address, entries, "
           "arrayFilter((h, t, n) -> n - t > 1800, hs, ts, arrayPushBack(arrayPopFront(ts), toUInt32(4294967295))) "
           "AS exits FROM (" + entriesPerClientSql(table) + ")) ARRAY JOIN entries AS e, exits AS x";
}

// The column of a Visits view's grouping column: an entry record's own
// value, or its visit's exit.
const char* visitColumnOf(ColumnId column, int level) {
    switch (column) {
    case ColumnId::ExitPage:
        return "exit_file";
    case ColumnId::EntryPage:
        return "file";
    case ColumnId::EntryReferrer:
        return "referrer";
    case ColumnId::EntryReferrerDomain:
        return domainColumn(level);
    case ColumnId::EntryRequestType:
        return "request_type";
    case ColumnId::EntrySearchString:
        return "search_string";
    case ColumnId::IpAddress:
    case ColumnId::Code:
    case ColumnId::UserAgent:
        return hitColumnOf(column, level);
    default:
        return nullptr;
    }
}

std::vector<ColumnId> groupColumns(const ViewDetails& view) {
    std::vector<ColumnId> keys;
    for (const ColumnId c : view.columns) {
        if (!isMeasure(c) && std::find(keys.begin(), keys.end(), c) == keys.end()) keys.push_back(c);
    }
    return keys;
}

[[noreturn]] void notAvailable(ColumnId column) {
    throw WarehouseError("the column " + columnInfo(column).heading +
                         " is not available on a ClickHouse table (of the visit columns a table answers only the entry columns and Exit Page of a Visits view)");
}

// A row shows its Agent Class and Country as worked out from its agent and
// address, so a table groups by them only beside the column they come from.
void requireSource(const std::vector<ColumnId>& keys, ColumnId c) {
    const ColumnId source = c == ColumnId::AgentClass ? ColumnId::UserAgent
                            : c == ColumnId::Country  ? ColumnId::IpAddress
                                                      : c;
    if (std::find(keys.begin(), keys.end(), source) != keys.end()) return;
    throw WarehouseError("the column " + columnInfo(c).heading + " is available on a ClickHouse table only beside " +
                         columnInfo(source).heading + " (filters on it work alone)");
}

// The grouping expressions of a summary or visits view; a search string
// goes with its presence, as a hit without one is not a hit with an empty one.
std::vector<std::string> groupExpressions(const std::vector<ColumnId>& keys, bool visits, int level) {
    std::vector<std::string> expressions;
    for (const ColumnId c : keys) {
        const char* column = visits ? visitColumnOf(c, level) : hitColumnOf(c, level);
        if (!column || c == ColumnId::Date) notAvailable(c);
        requireSource(keys, c);
        expressions.emplace_back(column);
        if (c == ColumnId::SearchString || c == ColumnId::EntrySearchString) expressions.emplace_back("has_search_string");
    }
    return expressions;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

constexpr const char* RecordColumns =
    "time, client_address, file, referrer, code, bytes, referrer_domain, referrer_domain_partial, "
    "referrer_domain_full, request_type, user_agent, search_string, has_search_string, is_image, is_page, "
    "virtual_host, time_served_us";

std::string recordSql(const RecordBook& book, const std::string& table) {
    for (const ColumnId c : book.currentView->columns) {
        if (c >= ColumnId::EntryPage && c <= ColumnId::ExitPage) notAvailable(c);
    }
    return std::string("SELECT ") + RecordColumns + " FROM " + table + " WHERE " +
           filterSql(book.filterInForce(), domainLevel) + " ORDER BY time, file FORMAT TabSeparated";
}

// The hits a summary counts: those passing the filter (and `also`, a
// condition of the program's own), or for visits their entry hits. `used`
// names the columns the query reads of them, besides client, time, file and bytes.
std::string summaryFrom(const RecordBook& book, const std::string& table, bool visits,
                        const std::vector<std::string>& used, const std::string& also = {}) {
    std::string where = filterSql(book.filterInForce(), domainLevel);
    if (!also.empty()) where = "(" + where + ") AND " + also;
    // A visit counts once, by its entry hit, even where a client asked for
    // the same page twice in the second the visit began.
    if (!visits) return table + " WHERE " + where;
    // Only the columns used of the entry hits: the page hits are many, and their texts long.
    std::string read = "client_address, time, file, bytes";
    for (const std::string& column : used) {
        if (column != "exit_file" && (", " + read + ",").find(", " + column + ",") == std::string::npos) {
            read += ", " + column;
        }
    }
    const auto& columns = book.currentView->columns;
    if (std::find(columns.begin(), columns.end(), ColumnId::ExitPage) != columns.end()) {
        // The exits list every visit's entry once: joined to the page hits,
        // they pick out the entries as the IN condition would, in one pass
        // over the clients' hits instead of two.
        return "(SELECT " + read + " FROM " + table + " WHERE (" + where +
               ") AND is_page = 1 LIMIT 1 BY client_address, time, file) ANY INNER JOIN (" + visitExitsSql(table) +
               ") USING (client_address, time, file)";
    }
    return "(SELECT " + read + " FROM " + table + " WHERE (" + where + ") AND " + entryCondition(table) +
           " LIMIT 1 BY client_address, time, file)";
}

std::string summarySql(const RecordBook& book, const std::string& table, bool visits) {
    const std::vector<std::string> keys = groupExpressions(groupColumns(*book.currentView), visits, domainLevel);
    // The times served only where the view shows them: the column costs a
    // read of its own, and most views do not.
    const auto& columns = book.currentView->columns;
    const bool served = std::find(columns.begin(), columns.end(), ColumnId::TimeServed) != columns.end() ||
                        std::find(columns.begin(), columns.end(), ColumnId::MostTimeServed) != columns.end();
    std::vector<std::string> used = keys;
    if (served) used.emplace_back("time_served_us");
    const std::string from = summaryFrom(book, table, visits, used);
    std::string sql = "SELECT ";
    if (!keys.empty()) sql += join(keys) + ", ";
    sql += std::string("count(), sum(") + Bytes + "), " + (served ? Served : "0, 0, -1") + " FROM " + from;
    if (!keys.empty()) sql += " GROUP BY " + join(keys);
    return sql + " FORMAT TabSeparated";
}

std::string totalSql(const std::string& table) {
    return std::string("SELECT toDate(time) AS day, count(), sum(") + Bytes + "), countIf(code = 200), sumIf(" +
           Bytes + ", code = 200), countIf(is_image = 1), sumIf(" + Bytes + ", is_image = 1), countIf(is_page = 1), sumIf(" +
           Bytes + ", is_page = 1) FROM " + table + " GROUP BY day ORDER BY day FORMAT TabSeparated";
}

std::string visitsByDaySql(const std::string& table) {
    return "SELECT toDate(tupleElement(e, 1)) AS day, count() FROM (SELECT entries FROM (" + entriesPerClientSql(table) +
           ")) ARRAY JOIN entries AS e GROUP BY day FORMAT TabSeparated";
}

// Numbers from the server: a field that is no number is an answer of
// another shape, refused rather than read as 0.
uint64_t unsignedField(const std::string& text) {
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw WarehouseError("ClickHouse answered with a value that is not a number: " + text.substr(0, 40));
    }
    return n;
}

int64_t signedField(const std::string& text) {
    int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw WarehouseError("ClickHouse answered with a value that is not a number: " + text.substr(0, 40));
    }
    return n;
}

void need(const TsvRow& row, std::size_t fields) {
    if (row.size() != fields) throw WarehouseError("ClickHouse answered with rows of another shape");
}

// "2004-01-05" or "2004-01-05 10:00:00".
DateTime dateTimeField(const std::string& text) {
    DateTime time;
    if (text.size() < 10) throw WarehouseError("ClickHouse answered with a date of another form: " + text);
    const int year = static_cast<int>(signedField(text.substr(0, 4)));
    const int month = static_cast<int>(signedField(text.substr(5, 2)));
    const int day = static_cast<int>(signedField(text.substr(8, 2)));
    if (!time.date.set(day, month, year)) throw WarehouseError("ClickHouse answered with a date out of range: " + text);
    if (text.size() >= 19) {
        time.time.set(static_cast<int>(signedField(text.substr(11, 2))), static_cast<int>(signedField(text.substr(14, 2))),
                      static_cast<int>(signedField(text.substr(17, 2))));
    }
    return time;
}

StringId internText(IdStringMap& table, const std::string& text) { return table.intern(text); }

void setDomain(Record& record, const std::string& domain) {
    record.domainId = record.partialDomainId = record.fullDomainId = internText(domainNames, domain);
}

RecordPtr recordFromRow(const TsvRow& row) {
    need(row, 17);
    auto record = std::make_shared<Record>();
    record->dateTime = dateTimeField(row[0]);
    record->ipAddress = row[1];
    record->fileId = internText(fileNames, row[2]);
    record->referrer = row[3];
    record->code = static_cast<int32_t>(signedField(row[4]));
    record->bytes = static_cast<int32_t>(signedField(row[5]));
    record->domainId = internText(domainNames, row[6]);
    record->partialDomainId = internText(domainNames, row[7]);
    record->fullDomainId = internText(domainNames, row[8]);
    record->requestType = row[9];
    record->userAgentId = internText(userAgents, row[10]);
    record->searchStringId = row[12] == "1" ? internText(searchStrings, row[11]) : Record::NoId;
    record->isImage = row[13] == "1";
    record->isPage = row[14] == "1";
    record->virtualHost = row[15];
    record->servedMicros = static_cast<int32_t>(signedField(row[16]));
    return record;
}

// The record a row's Exit Page points to: one per file, kept while the
// process runs, as rows of any view built may still show it.
Record* exitRecordOf(StringId file) {
    static std::mutex lock;
    static std::unordered_map<StringId, Record> exits;
    const std::lock_guard<std::mutex> held(lock);
    const auto [at, made] = exits.try_emplace(file);
    if (made) at->second.fileId = file;
    return &at->second;
}

void setGroupValue(Record& record, ColumnId column, const std::string& value, const std::string* present) {
    switch (column) {
    case ColumnId::IpAddress:
        record.ipAddress = value;
        break;
    case ColumnId::File:
    case ColumnId::EntryPage:
        record.fileId = internText(fileNames, value);
        break;
    case ColumnId::ExitPage:
        record.visitExit = exitRecordOf(internText(fileNames, value));
        break;
    case ColumnId::Referrer:
    case ColumnId::EntryReferrer:
        record.referrer = value;
        break;
    case ColumnId::Code:
        record.code = static_cast<int32_t>(signedField(value));
        break;
    case ColumnId::ReferrerDomain:
    case ColumnId::EntryReferrerDomain:
        setDomain(record, value);
        break;
    case ColumnId::RequestType:
    case ColumnId::EntryRequestType:
        record.requestType = value;
        break;
    case ColumnId::UserAgent:
        record.userAgentId = internText(userAgents, value);
        break;
    case ColumnId::VirtualHost:
        record.virtualHost = value;
        break;
    case ColumnId::SearchString:
    case ColumnId::EntrySearchString:
        record.searchStringId = present && *present == "1" ? internText(searchStrings, value) : Record::NoId;
        break;
    default:
        break;
    }
}

// The group a row of a summary answer stands for, from its leading fields.
Record groupOf(const TsvRow& row, const std::vector<ColumnId>& keys) {
    Record group;
    std::size_t at = 0;
    for (const ColumnId c : keys) {
        const bool withPresence = c == ColumnId::SearchString || c == ColumnId::EntrySearchString;
        setGroupValue(group, c, row[at], withPresence ? &row[at + 1] : nullptr);
        at += withPresence ? 2 : 1;
    }
    return group;
}

std::size_t keyFields(const std::vector<ColumnId>& keys) {
    std::size_t fields = 0;
    for (const ColumnId c : keys) fields += (c == ColumnId::SearchString || c == ColumnId::EntrySearchString) ? 2 : 1;
    return fields;
}

void buildSummary(RecordBook& book, const std::string& answer, bool visits) {
    const std::vector<ColumnId> keys = groupColumns(*book.currentView);
    const std::size_t fields = keyFields(keys) + 5;
    std::vector<std::shared_ptr<SummaryViewRecord>> summary;
    for (const TsvRow& row : parseTsvAnswer(answer)) {
        need(row, fields);
        const uint64_t hits = unsignedField(row[fields - 5]);
        if (hits == 0) continue;  // no GROUP BY over no hits still answers one row
        Record group = groupOf(row, keys);
        if (visits) group.isPage = true;
        auto summaryRow = std::make_shared<SummaryViewRecord>(group);
        summaryRow->setHits(static_cast<unsigned>(std::min<uint64_t>(hits, std::numeric_limits<unsigned>::max())));
        summaryRow->addBytes(unsignedField(row[fields - 4]));
        const uint64_t servedCount = unsignedField(row[fields - 2]);
        summaryRow->setServed(unsignedField(row[fields - 3]),
                              static_cast<uint32_t>(std::min<uint64_t>(servedCount, std::numeric_limits<uint32_t>::max())),
                              static_cast<int32_t>(signedField(row[fields - 1])));
        summary.push_back(std::move(summaryRow));
    }
    // Groups the sort order leaves equal come out in key order, as locally.
    std::sort(summary.begin(), summary.end(), [](const auto& a, const auto& b) { return groupLess(*a, *b); });
    numberByHits(summary);
    book.rows.assign(summary.begin(), summary.end());
    book.sortRows();
}

uint32_t truncateCount(double value) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

struct Category {
    explicit Category(const char* description) : description(description) {}
    const char* description;
    uint64_t count = 0;
    uint64_t bytes = 0;
    DailyTotals days;
};

void buildTotals(RecordBook& book, HttpTransport& transport, const std::string& table) {
    std::array<Category, 5> categories{Category("Hits"), Category("Files"), Category("Images"), Category("Pages"),
                                       Category("Visits")};
    Date first;
    Date last;
    for (const TsvRow& row : parseTsvAnswer(transport.post(totalSql(table), ""))) {
        need(row, 9);
        const Date day = dateTimeField(row[0]).date;
        if (first.isNull()) first = day;
        last = day;
        for (std::size_t c = 0; c < 4; ++c) {
            const uint64_t hits = unsignedField(row[1 + 2 * c]);
            const uint64_t bytes = unsignedField(row[2 + 2 * c]);
            categories[c].count += hits;
            categories[c].bytes += bytes;
            if (hits > 0) categories[c].days[day] = DayTotal{static_cast<uint32_t>(hits), bytes};
        }
    }
    book.rows.clear();
    if (first.isNull()) return;  // no hits: no rows, as for an empty database
    for (const TsvRow& row : parseTsvAnswer(transport.post(visitsByDaySql(table), ""))) {
        need(row, 2);
        const uint64_t visits = unsignedField(row[1]);
        categories[4].count += visits;
        categories[4].days[dateTimeField(row[0]).date] = DayTotal{static_cast<uint32_t>(visits), 0};
    }
    const int span = last.plusDays(1).daysSince(first);
    const int days = span > 0 ? span : 0;
    const double months = days * static_cast<double>(1.0f / 31.0f);
    for (Category& category : categories) {
        auto row = std::make_shared<TotalSummaryViewRecord>();
        row->description = category.description;
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(category.count, std::numeric_limits<uint32_t>::max()));
        row->setHits(count);
        const auto bytes = static_cast<double>(category.bytes);
        row->kbytes = bytes / 1024;
        if (days != 0) {
            row->dailyHits = count / static_cast<uint32_t>(days);
            row->monthlyHits = truncateCount(count / months);
            row->dailyKBytes = bytes / days / 1024;
            row->monthlyKBytes = bytes / months / 1024;
        }
        row->dailyTotals = std::move(category.days);
        book.rows.push_back(std::move(row));
    }
}

}  // namespace

std::string warehouseRowsSql(const RecordBook& book, const WarehouseAddress& address) {
    const std::string table = address.qualifiedTable();
    switch (book.currentViewType) {
    case ViewType::Record:
        return recordSql(book, table);
    case ViewType::Summary:
        return summarySql(book, table, false);
    case ViewType::Visits:
        return summarySql(book, table, true);
    case ViewType::TotalSummary:
        return totalSql(table);
    }
    return {};
}

void buildWarehouseRows(RecordBook& book, HttpTransport& transport, const WarehouseAddress& address) {
    const std::string table = address.qualifiedTable();
    switch (book.currentViewType) {
    case ViewType::Record: {
        const std::string answer = transport.post(recordSql(book, table), "");
        book.records.clear();
        for (const TsvRow& row : parseTsvAnswer(answer)) book.records.push_back(recordFromRow(row));
        book.filteredRecords = book.records;  // the server applied the filter
        book.buildFullView();
        return;
    }
    case ViewType::Summary:
        buildSummary(book, transport.post(summarySql(book, table, false), ""), false);
        return;
    case ViewType::Visits:
        buildSummary(book, transport.post(summarySql(book, table, true), ""), true);
        return;
    case ViewType::TotalSummary:
        buildTotals(book, transport, table);
        return;
    }
}

namespace {

std::string dateLiteral(Date day) {
    char text[40];
    std::snprintf(text, sizeof text, "toDate('%04d-%02d-%02d')", day.year(), day.month(), day.day());
    return text;
}

}  // namespace

std::string warehouseDailySql(const RecordBook& book, const WarehouseAddress& address, Date from, Date to,
                              DayMeasure measure) {
    const bool visits = book.currentViewType == ViewType::Visits;
    const std::vector<std::string> keys = groupExpressions(groupColumns(*book.currentView), visits, domainLevel);
    const std::string range = "toDate(time) >= " + dateLiteral(from) + " AND toDate(time) <= " + dateLiteral(to);
    // Visits of summary rows: the rows' hits that begin a visit.
    std::vector<std::string> used = keys;
    used.emplace_back("user_agent");
    const std::string rows =
        summaryFrom(book, address.qualifiedTable(), visits || measure == DayMeasure::Visits, used, range);
    std::string value = "count()";
    if (measure == DayMeasure::Bytes) value = std::string("sum(") + Bytes + ")";
    if (measure == DayMeasure::Visitors) value = "uniqExact(client_address, user_agent)";
    std::string sql = "SELECT ";
    for (const std::string& key : keys) sql += key + ", ";
    sql += "toDate(time) AS day, " + value + " FROM " + rows + " GROUP BY ";
    for (const std::string& key : keys) sql += key + ", ";
    return sql + "day FORMAT TabSeparated";
}

std::vector<std::vector<uint64_t>> warehouseDailySeries(const RecordBook& book, HttpTransport& transport,
                                                        const WarehouseAddress& address,
                                                        const std::vector<RowPtr>& rows, Date from, Date to,
                                                        DayMeasure measure) {
    const int days = to < from ? 0 : to.daysSince(from) + 1;
    std::vector<std::vector<uint64_t>> series(rows.size(), std::vector<uint64_t>(static_cast<std::size_t>(days), 0));
    if (days == 0 || rows.empty()) return series;
    const std::vector<ColumnId> keys = groupColumns(*book.currentView);
    const std::size_t fields = keyFields(keys) + 2;
    for (const TsvRow& row : parseTsvAnswer(transport.post(warehouseDailySql(book, address, from, to, measure), ""))) {
        need(row, fields);
        const Date day = dateTimeField(row[fields - 2]).date;
        if (day < from || to < day) continue;
        Record group = groupOf(row, keys);
        if (book.currentViewType == ViewType::Visits) group.isPage = true;
        // A row of the answer counts for the chosen row whose group it is, by
        // the engine's own comparison of groups.
        const SummaryViewRecord answer(group);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r]->compareGroup(book.currentView->columns, answer) == 0) {
                series[r][static_cast<std::size_t>(day.daysSince(from))] += unsignedField(row[fields - 1]);
            }
        }
    }
    return series;
}

}  // namespace trawlex::warehouse
