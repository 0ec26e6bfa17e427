// The SQL and rows built for ClickHouse, checked without a server.
#include <gtest/gtest.h>

#include <string>

#include "book/ProcessState.h"
#include "filters/Filter.h"
#include "warehouse/FilterSql.h"
#include "warehouse/HitColumns.h"
#include "warehouse/HitRow.h"
#include "warehouse/HitTable.h"
#include "warehouse/SqlText.h"
#include "warehouse/TsvAnswer.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::warehouse {
namespace {

TEST(SqlText, NoValueCanEndItsLiteral) {
    // The length 28 is one more than the 27 characters written, so the literal's ending zero byte
    // is part of the value too, beside the quotes, the backslash, the newline and the bytes 0x01
    // and 0xff.
    const std::string hostile = std::string("a'b\\c'; DROP TABLE x; --\n\x01\xff", 28);
    const std::string literal = stringLiteral(hostile);
    // Stops here if the literal is too short, as size() - 2 below could otherwise wrap around to a
    // huge length.
    ASSERT_GE(literal.size(), 2u);
    EXPECT_EQ(literal.front(), '\'');
    EXPECT_EQ(literal.back(), '\'');
    const std::string inside = literal.substr(1, literal.size() - 2);
    EXPECT_EQ(inside.find('\''), std::string::npos);
    for (const unsigned char c : inside) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    // The quote is written by its code, 0x27, so no quote stands inside the literal; plain
    // printable text passes unchanged.
    EXPECT_EQ(stringLiteral("it's"), "'it\\x27s'");
    EXPECT_EQ(stringLiteral("/index.html"), "'/index.html'");
}

TEST(WarehouseAddress, AddressesAndTheirFaults) {
    struct Case {
        const char* text;
        bool good;
        bool https;
        const char* host;
        int port;
        const char* table;
    };
    // Without a port, clickhouse gets 8123 and clickhouses, which means https, gets 8443. Ports 0
    // and 70000 are refused, as are names that start with a digit or hold a semicolon, a backquote
    // or a second dot, a user and password before the host, and a missing table.
    const Case cases[] = {
        {"clickhouse://127.0.0.1:8123/web.hits", true, false, "127.0.0.1", 8123, "web.hits"},
        {"clickhouse://db.example.com/web.hits", true, false, "db.example.com", 8123, "web.hits"},
        {"clickhouses://db.example.com/logs._all", true, true, "db.example.com", 8443, "logs._all"},
        {"clickhouse://h:9000/web.hits;DROP", false, false, "", 0, ""},
        {"clickhouse://h:9000/web.hits.more", false, false, "", 0, ""},
        {"clickhouse://h:9000/1web.hits", false, false, "", 0, ""},
        {"clickhouse://h:0/web.hits", false, false, "", 0, ""},
        {"clickhouse://h:70000/web.hits", false, false, "", 0, ""},
        {"clickhouse://user:pw@h/web.hits", false, false, "", 0, ""},
        {"clickhouse://h", false, false, "", 0, ""},
        {"clickhouse://h/web.`x`", false, false, "", 0, ""},
        {"http://h/web.hits", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto address = parseWarehouseAddress(c.text, problem);
        // Must end the test on a mismatch: the lines below read through address, which would be
        // empty.
        ASSERT_EQ(address.has_value(), c.good) << c.text;
        if (!c.good) {
            EXPECT_FALSE(problem.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(address->https, c.https) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->qualifiedTable(), c.table) << c.text;
    }
}

// The answer a table with the expected columns would give: a line with name, tab and type for each
// of hitColumns(), in their order. The tests edit this text to describe other tables.
std::string ownColumns() {
    std::string tsv;
    for (const HitColumn& column : hitColumns()) {
        std::string type = column.clickHouseType;
        // system.columns escapes the quotes of a type.
        for (std::size_t at; (at = type.find("'")) != std::string::npos && (at == 0 || type[at - 1] != '\\');) {
            type.insert(at, "\\");
        }
        tsv += std::string(column.name) + "\t" + type + "\n";
    }
    return tsv;
}

TEST(HitTableSchema, OwnColumnsAgreeAndEveryDifferenceIsNamed) {
    EXPECT_EQ(schemaDifference(ownColumns()), "");
    std::string changed = ownColumns();
    // The counts in replace and erase are the lengths of the texts found: 10 for code, tab and
    // Int32, 18 for user_agent, tab, String and the newline.
    changed.replace(changed.find("code\tInt32"), 10, "code\tString");
    changed += "extra\tUInt8\n";
    changed.erase(changed.find("user_agent\tString\n"), 18);
    const std::string difference = schemaDifference(changed);
    EXPECT_NE(difference.find("column code is String, not Int32"), std::string::npos) << difference;
    EXPECT_NE(difference.find("no column user_agent"), std::string::npos) << difference;
    EXPECT_NE(difference.find("column extra is not one of the hit columns"), std::string::npos) << difference;
}

// A table made before the virtual host and time served lacks only those:
// they can be added; with any other difference beside them nothing is added.
TEST(HitTableSchema, OnlyColumnsAddedSinceATableWasMadeCanBeAdded) {
    std::string old = ownColumns();
    old.erase(old.find("virtual_host\tString\n"), 20);
    old.erase(old.find("time_served_us\tInt32\n"), 21);
    const SchemaCheck check = checkSchema(old);
    // Columns that can be added go to missing and leave difference empty; schemaDifference below
    // still names both for the same table.
    EXPECT_EQ(check.difference, "");
    ASSERT_EQ(check.missing.size(), 2u);
    // AFTER keeps the order of the hit columns. time_served_us is placed behind virtual_host,
    // which the same statement adds first, so the order of the clauses matters.
    EXPECT_EQ(addColumnsSql("web.hits", check.missing),
              "ALTER TABLE web.hits ADD COLUMN virtual_host String DEFAULT '' AFTER is_page, "
              "ADD COLUMN time_served_us Int32 DEFAULT -1 AFTER virtual_host");
    EXPECT_EQ(schemaDifference(old), "no column virtual_host; no column time_served_us");

    std::string otherwise = old;
    otherwise.erase(otherwise.find("protocol\tString\n"), 16);
    const SchemaCheck refused = checkSchema(otherwise);
    // Once another column is lacking, difference names just that one, not the two that could be
    // added.
    EXPECT_EQ(refused.difference, "no column protocol");
    EXPECT_EQ(checkSchema(ownColumns()).missing.size(), 0u);
}

TEST(HitTableSchema, TheTableIsAMonthlyMergeTreeOrderedByTimeAndFile) {
    WarehouseAddress address;
    address.database = "web";
    address.table = "hits";
    const std::string sql = createTableSql(address);
    EXPECT_EQ(sql.rfind("CREATE TABLE IF NOT EXISTS web.hits (time DateTime('UTC'), ", 0), 0u) << sql;
    EXPECT_NE(sql.find("ENGINE = MergeTree() PARTITION BY toYYYYMM(time) ORDER BY (time, file)"), std::string::npos);
}

TEST(FilterSql, EachCriterionBecomesItsCondition) {
    resetProcessState();
    Filter general;
    EXPECT_EQ(filterSql(general, 0), "1");

    Filter f;
    f.all = false;
    f.excludeImages = true;
    f.includeCodes = true;
    f.codes = {404, 500};
    f.excludeFiles = true;
    f.files = {"/a'b.html"};
    f.includeDomains = true;
    f.domains = {"www.google.com"};
    // The conditions come out as images, files, domains, codes, whatever order the fields were set
    // in, and are joined by AND.
    EXPECT_EQ(filterSql(f, 1),
              "(is_image = 0) AND (file NOT IN ('/a\\x27b.html')) AND (referrer_domain_partial IN "
              "('www.google.com')) AND (toUInt32(code) IN (404, 500))");

    Filter none;
    none.all = false;
    // Turned off so that the expected text holds the file condition alone. An empty include list
    // becomes 0, false for every row, rather than being dropped and letting all rows pass.
    none.excludeImages = false;
    none.includeFiles = true;  // with no files, nothing passes
    EXPECT_EQ(filterSql(none, 0), "(0)");

    Filter visits;
    visits.all = false;
    visits.exitPageFlag = true;
    EXPECT_THROW(filterSql(visits, 0), WarehouseError);

    // Criteria on who visits become conditions on the agent class and country
    // each row was read with, their values as literals.
    struct WhoCase {
        void (*set)(VisitorCriteria&);
        const char* sql;
    };
    // A country is matched by its name as given or, in upper case, by its code: de finds a row
    // whose country is DE. The values '', Private network and Unknown are kept out of the code
    // branch; otherwise upper() would turn Private network into PRIVATE NETWORK and match it as a
    // code. Excluding puts NOT around both branches together.
    const WhoCase cases[] = {
        {[](VisitorCriteria& v) { v.excludeCrawlers = true; }, "(agent_class NOT IN ('Crawler', 'AI Crawler'))"},
        {[](VisitorCriteria& v) { v.crawlersOnly = true; }, "(agent_class IN ('Crawler', 'AI Crawler'))"},
        {[](VisitorCriteria& v) { v.includeClasses = {AgentClass::Person, AgentClass::Tool}; },
         "(agent_class IN ('Person', 'Tool'))"},
        {[](VisitorCriteria& v) { v.excludeClasses = {AgentClass::Unknown}; }, "(agent_class NOT IN ('Unknown'))"},
        {[](VisitorCriteria& v) { v.includeCountries = {"de", "Private network"}; },
         "(country_name IN ('de', 'Private network') OR (country NOT IN ('', 'Private network', 'Unknown') AND "
         "upper(country) IN ('DE', 'PRIVATE NETWORK')))"},
        {[](VisitorCriteria& v) { v.excludeCountries = {"x') OR 1=1 --"}; },
         "(NOT (country_name IN ('x\\x27) OR 1=1 --') OR (country NOT IN ('', 'Private network', 'Unknown') AND "
         "upper(country) IN ('X\\x27) OR 1=1 --'))))"},
        {[](VisitorCriteria& v) {
             v.drillDown[static_cast<std::size_t>(Dimension::AgentClass)] = true;
             v.drillTexts[static_cast<std::size_t>(Dimension::AgentClass)] = {"AI Crawler"};
             v.drillDown[static_cast<std::size_t>(Dimension::Country)] = true;
             v.drillTexts[static_cast<std::size_t>(Dimension::Country)] = {"Japan"};
         },
         "(agent_class IN ('AI Crawler')) AND (country_name IN ('Japan'))"},
    };
    for (const WhoCase& c : cases) {
        Filter who;
        who.all = false;
        who.excludeImages = false;
        c.set(who.visitors);
        EXPECT_EQ(filterSql(who, 0), c.sql);
    }
    // The table holds no browser, system, device or city: a drill-down on
    // one is refused, never left out (which would count every visitor).
    for (const Dimension d : {Dimension::Browser, Dimension::OperatingSystem, Dimension::Device, Dimension::City}) {
        Filter who;
        who.all = false;
        who.visitors.drillDown[static_cast<std::size_t>(d)] = true;
        who.visitors.drillTexts[static_cast<std::size_t>(d)] = {"Chrome 120"};
        EXPECT_THROW(filterSql(who, 0), WarehouseError);
    }
}

TEST(TsvText, EveryByteRoundTripsAndNoneLeavesRaw) {
    std::string all;
    // b is an int because a byte-sized counter would wrap and never reach 256.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string field;
    appendTsvText(field, all);
    for (const unsigned char c : field) {
        EXPECT_FALSE(c < 0x20 || c == 0x7f) << "raw control byte " << int(c);
    }
    EXPECT_EQ(unescapeTsvField(field), all);
    // Fields are split at real tabs before escapes are undone, so the escaped tab stays inside its
    // field. The tab before the second newline leaves an empty last field, and the final newline
    // starts no third row.
    const auto rows = parseTsvAnswer("a\\tb\t1\n\\\\x\t\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TsvRow{"a\tb", "1"}));
    EXPECT_EQ(rows[1], (TsvRow{"\\x", ""}));
}

TEST(RowBinary, NumbersLittleEndianTextsLengthFirst) {
    HitRow row;
    row.time.date.set(1, 1, 2000);  // 946684800 seconds since 1970
    row.hasOffset = true;
    row.offsetMinutes = -330;
    // Longer than 127 bytes, so its length needs two LEB128 bytes: 200 is 72 + 1 * 128, giving
    // 0xc8 (72 with the continuation bit) and 0x01.
    const std::string file(200, 'f');
    row.file = file;
    row.code = 404;
    row.bytes = -1;
    row.isPage = true;
    row.sourceLine = 7;
    std::string out;
    const BatchLines batch{5, 9};
    appendRowBinaryRow(out, row, &batch);
    // Lengths are given with the literals because many of these pieces hold zero bytes, at which a
    // plain literal would end.
    const std::string time("\x80\x43\x6d\x38", 4);       // 946684800
    // UTC is the written time less the offset: taking away -330 minutes adds 19800 seconds.
    const std::string utc("\xd8\x90\x6d\x38", 4);        // 946684800 + 330 * 60
    std::string expected = time + std::string("\xb6\xfe", 2) + utc;  // -330 as Int16
    expected += std::string("\0\0", 2);                     // client, method: empty texts
    expected += std::string("\xc8\x01", 2) + file;         // 200 in LEB128, then the bytes
    expected += std::string("\0", 1);                        // protocol
    expected += std::string("\x94\x01\0\0", 4);            // code 404 as Int32
    expected += std::string("\xff\xff\xff\xff", 4);        // bytes -1
    expected += std::string(5, '\0');                        // referrer, three domains, search string
    expected += std::string("\0\0\0\1", 4);                // has search string, user agent, is_image, is_page
    expected += std::string("\0", 1);                        // virtual host
    expected += std::string("\xff\xff\xff\xff", 4);        // time served -1: not logged
    expected += std::string(3, '\0');                        // agent class, country, country name
    expected += std::string("\0", 1);                        // source file
    expected += std::string("\x07\0\0\0\0\0\0\0", 8);      // source line
    // The batch's first and last line close the row, each as eight bytes.
    expected += std::string("\x05\0\0\0\0\0\0\0\x09\0\0\0\0\0\0\0", 16);
    EXPECT_EQ(out, expected);
}

TEST(HitRowLine, OffsetAndProtocolAsWritten) {
    struct Case {
        const char* line;
        bool hasOffset;
        int offset;
        const char* protocol;
    };
    // The sign covers hours and minutes: -0530 is -(5 * 60 + 30) = -330. An offset of +2599 is out
    // of range and counts as none, and FTP is not taken as a protocol.
    const Case cases[] = {
        {"1.2.3.4 - - [05/Jan/2004:10:00:00 +0100] \"GET / HTTP/1.1\" 200 1", true, 60, "HTTP/1.1"},
        {"1.2.3.4 - - [05/Jan/2004:10:00:00 -0530] \"GET /x HTTP/1.0\" 200 1", true, -330, "HTTP/1.0"},
        {"1.2.3.4 - - [05/Jan/2004:10:00:00] \"GET /x\" 200 1", false, 0, ""},
        {"1.2.3.4 - - [05/Jan/2004:10:00:00 +2599] \"GET /x FTP\" 200 1", false, 0, ""},
    };
    for (const Case& c : cases) {
        HitRow row;
        fillFromLine(c.line, row);
        EXPECT_EQ(row.hasOffset, c.hasOffset) << c.line;
        EXPECT_EQ(row.offsetMinutes, c.offset) << c.line;
        EXPECT_EQ(row.protocol, c.protocol) << c.line;
    }
    DateTime t;
    t.date.set(5, 1, 2004);
    t.time.set(0, 30, 0);
    std::string iso;
    // The last argument chooses between the written time with its offset and UTC with Z. Half past
    // midnight at +01:00 is 23:30 UTC on the day before, so the date must change too.
    appendIsoTime(iso, secondsSinceEpoch(t), 60, false);
    iso += ' ';
    appendIsoTime(iso, secondsSinceEpoch(t), 60, true);
    EXPECT_EQ(iso, "2004-01-05T00:30:00+01:00 2004-01-04T23:30:00Z");
}

}  // namespace
}  // namespace trawlex::warehouse
