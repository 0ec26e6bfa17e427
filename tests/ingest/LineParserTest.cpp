/*
 * Feeds single access-log lines to parseLine and checks the LineResult it returns, the Record it
 * fills and the strings it interns. A Record holds ids for domains, search string and agent, so
 * the tests read these back through the global tables domainNames, searchStrings and userAgents.
 * The fixture resets that shared state around each test and then sets the extension lists, search
 * engine and domain level used here. Many tests build their lines from a fixed frame and vary one
 * field, so that a failure points at the rule for that field.
 */
#include "ingest/LineParser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/Record.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"

namespace trawlex {
namespace {

using namespace std::string_literals;

class LineParserTest : public ::testing::Test {
protected:
    // The reset comes first so that the settings below are made on fresh state. The extension
    // lists decide isPage and isImage: "/docs/index.html" counts as a page and "/b.gif" as an
    // image.
    void SetUp() override {
        resetProcessState();
        pageExtensions = {"htm", "html"};
        imageExtensions = {"gif", "jpg"};
        // The engine is a host paired with the text that comes before the search words in the
        // query, so "?q=web+log%20tools&lang=en" on this host gives "web log tools".
        setSearchEngines({{"search.example.com", "q="}});
        domainLevel = 0;
    }
    void TearDown() override { resetProcessState(); }

    // A default DateTime is an open bound, so without arguments no line is outside the range. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
    // after a failure the caller still gets the record, however much of it was filled.
    static Record parse(std::string_view line, DateTime start = {}, DateTime end = {}) {
        Record r;
        EXPECT_EQ(parseLine(line, r, start, end), LineResult::Accepted) << line;
        return r;
    }

    // The date the parser read, and whether that made the line a hit: a line
    // without a real date is not understood.
    static Date parsedDate(std::string_view line) {
        Record r;
        const LineResult result = parseLine(line, r, {}, {});
        // The expected result is derived from the date just read, so each caller checks two things
        // at once: the date itself, and that a null date goes with NotUnderstood and a real one
        // with Accepted.
        EXPECT_EQ(result, r.dateTime.date.isNull() ? LineResult::NotUnderstood : LineResult::Accepted) << line;
        return r.dateTime.date;
    }
};

// Builds an expected moment. The result of set is checked so that a mistyped day or month in a
// test shows up here and not as a puzzling mismatch later.
DateTime at(int day, int month, int year, int h, int m, int s) {
    DateTime dt;
    EXPECT_TRUE(dt.date.set(day, month, year));
    dt.time.set(h, m, s);
    return dt;
}

std::string domainOf(const Record& r) { return domainNames.lookup(r.domainId); }

// The raw string needs its own delimiter because the agent ends in a closing parenthesis followed
// by a quote, which would end a plain raw string too early.
const std::string Worked =
    R"line(10.1.2.3 - - [05/Jan/2004:13:55:36 +0100] "GET /docs/index.html HTTP/1.1" 200 5120 "-" "Agent/4.0 (compatible)")line";

TEST_F(LineParserTest, CombinedLineFillsEveryField) {
    const Record r = parse(Worked);
    EXPECT_EQ(r.ipAddress.str(), "10.1.2.3");
    // The clock time is kept as the line writes it; the +0100 zone does not shift it.
    EXPECT_EQ(r.dateTime, at(5, 1, 2004, 13, 55, 36));
    EXPECT_EQ(r.requestType.str(), "GET");
    EXPECT_EQ(r.fileName(), "/docs/index.html");
    EXPECT_TRUE(r.isPage);
    EXPECT_FALSE(r.isImage);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.bytes, 5120);
    // The text "-" is kept in the record as it stands, yet the domain is the one for no referrer,
    // the same as for a line that has no referrer field.
    EXPECT_EQ(r.referrer.str(), "-");
    EXPECT_EQ(domainOf(r), NoReferrerDomain);
    EXPECT_EQ(r.searchStringId, Record::NoId);
    EXPECT_EQ(userAgents.lookup(r.userAgentId), "Agent/4.0 (compatible)");
}

TEST_F(LineParserTest, CommonLayoutHasNoReferrerAndNoAgent) {
    const Record r = parse(R"(host.example.net - bob [05/Jan/2004:13:55:36 -0500] "POST /cgi/form.cgi HTTP/1.0" 404 312)");
    EXPECT_EQ(r.ipAddress.str(), "host.example.net");
    EXPECT_EQ(r.requestType.str(), "POST");
    EXPECT_EQ(r.fileName(), "/cgi/form.cgi");
    EXPECT_EQ(r.code, 404);
    EXPECT_EQ(r.bytes, 312);
    EXPECT_EQ(r.referrer.str(), "");
    EXPECT_EQ(domainOf(r), NoReferrerDomain);
    EXPECT_EQ(r.searchStringId, Record::NoId);
    // NoId says the line has no agent field. That differs from an agent that is present but empty,
    // which reads back as an empty string.
    EXPECT_EQ(r.userAgentId, Record::NoId);
}

TEST_F(LineParserTest, SearchReferrerGivesDomainsAndSearchString) {
    const Record r = parse(R"(10.1.2.3 - - [05/Jan/2004:13:55:36 +0100] "GET /b.gif HTTP/1.1" 200 43 )"
                           R"("http://search.example.com/find?q=web+log%20tools&lang=en" "Agent")");
    EXPECT_TRUE(r.isImage);
    EXPECT_FALSE(r.isPage);
    EXPECT_EQ(r.referrer.str(), "http://search.example.com/find?q=web+log%20tools&lang=en");
    // The three domain ids point into the same table: the host as written, the shorter
    // "example.com" and the bare "example". A change to how names are shortened shows in the
    // second and third lookup.
    EXPECT_EQ(domainOf(r), "search.example.com");
    EXPECT_EQ(domainNames.lookup(r.partialDomainId), "example.com");
    EXPECT_EQ(domainNames.lookup(r.fullDomainId), "example");
    EXPECT_EQ(searchStrings.lookup(r.searchStringId), "web log tools");
}

// Status and byte fields of an otherwise ordinary line.
TEST_F(LineParserTest, StatusAndBytesReadLikeDecimalIntegers) {
    struct Case {
        std::string code, bytes;
        int32_t wantCode, wantBytes;
    };
    // White space and a sign may come first, then digits are read up to the first character that
    // is not one: "2x0" gives 2, "12a" gives 12 and "abc" gives 0. Numbers that do not fit are
    // held at the limits of int32_t, so 2147483648 bytes become INT32_MAX and do not wrap to a
    // negative count.
    const std::vector<Case> cases = {
        {"200", "-", 200, 0},
        {"200", "12a", 200, 12},
        {"304", "abc", 304, 0},
        {"+301", "+7", 301, 7},
        {"-1", "-5", -1, 0},  // a byte field beginning with '-' is 0, whatever follows
        {"\t404", "\t9", 404, 9},
        {"2x0", "0012", 2, 12},
        {"99999999999", "2147483647", INT32_MAX, INT32_MAX},
        {"-99999999999", "2147483648", INT32_MIN, INT32_MAX},
        {"-2147483648", "12345678901234567890123", INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        const std::string line =
            R"(1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] "GET / HTTP/1.0" )" + c.code + " " + c.bytes + R"( "-" "A")";
        const Record r = parse(line);
        EXPECT_EQ(r.code, c.wantCode) << line;
        EXPECT_EQ(r.bytes, c.wantBytes) << line;
        // The agent is the last field, so finding it intact shows that an odd status or byte field
        // did not shift what follows.
        EXPECT_EQ(userAgents.lookup(r.userAgentId), "A") << line;
    }
}

// The bracketed date field, after "[" and up to the time.
TEST_F(LineParserTest, DateFieldRules) {
    struct Case {
        std::string field;  // what follows "[" up to the ':' before the time
        int day, month, year;  // 0, 0, 0: the null date
    };
    // A year must come out as 2000 or later and not as late as 2101. "04" becomes 2004 and passes,
    // while "99" becomes 1999 and gives the null date just as the four-digit form does.
    const std::vector<Case> cases = {
        {"05/Jan/2004", 5, 1, 2004},
        {"5/Jan/04", 5, 1, 2004},           // two-digit year below 50 is 20xx
        {"31/December/2003", 31, 12, 2003}, // full month names count too
        {"29/Feb/2004", 29, 2, 2004},
        {"05/jan/2004", 0, 0, 0},           // month names are case-sensitive
        {"05/Jan/1999", 0, 0, 0},
        {"05/Jan/99", 0, 0, 0},             // 1999 again
        {"30/Feb/2004", 0, 0, 0},
        {"05/Jan/2101", 0, 0, 0},
        {"05/Jan/", 5, 1, 2000},            // an empty year reads as 0, that is 2000
        {"005/Jan/02004", 5, 1, 2004},
        {" 5/Jan/2004", 5, 1, 2004},        // the date text may begin with white space
        {"5x/Jan/2004", 0, 0, 0},           // 'x' separates: 5, then an empty month 0
        {"/Jan/2004", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string line = "1.2.3.4 - - [" + c.field + R"(:13:55:36 +0100] "GET / HTTP/1.0" 200 1)";
        Date want;
        // A row with day 0 leaves the expected date as constructed, which is null. For the other
        // rows the date must be a real one, or the comparison below would test nothing.
        if (c.day != 0) {
            ASSERT_TRUE(want.set(c.day, c.month, c.year)) << c.field;
        }
        EXPECT_EQ(parsedDate(line), want) << c.field;
    }
}

// However odd the fields, the date equals Date::parse of the text built from
// the day text (with its '/'), the month number, "/" and the year text.
TEST_F(LineParserTest, DateEqualsParsingTheBuiltText) {
    struct Case {
        std::string day, month, year;
    };
    // The long rows hold numbers of 12, 20 and 100 digits, more than a 32-bit integer can take.
    // The parser must treat them just as Date::parse does, without a length limit of its own that
    // would change the outcome.
    const std::vector<Case> cases = {
        {"05", "Jan", "2004"}, {"1", "Dec", "49"},  {"", "Jan", "2004"},   {"05", "Foo", "2004"},
        {"99", "Jan", "2004"}, {"12", "May", ""},   {"05", "Jan", "20x4"}, {"123456789012", "Jan", "2004"},
        {"05", "Jan", "12345678901234567890"}, {"a", "b", "c"}, {"\t7", "Mar", " 2005"},
        {std::string(100, '1'), "Jan", std::string(100, '2')},
    };
    for (const Case& c : cases) {
        const std::string line =
            "1.2.3.4 - - [" + c.day + "/" + c.month + "/" + c.year + R"(:01:02:03 +0000] "GET / HTTP/1.0" 200 1)";
        Date want;
        // For "05", "Jan" and "2004" the text built is "05/1/2004". Rows such as the empty day or
        // the month "Foo" give no real date, and then both sides must agree on that as well.
        want.parse(c.day + "/" + std::to_string(monthFromName(c.month)) + "/" + c.year, DayMonthYear);
        EXPECT_EQ(parsedDate(line), want) << line;
    }
}

TEST_F(LineParserTest, TimeIgnoresZoneAndReadsLikeTimeParse) {
    struct Case {
        std::string field;
        int h, m, s;
    };
    // Only colons separate the parts, so "13.55.36" gives the hour 13 and zeros for the rest. A
    // part out of range becomes 0 by itself: in "25:10:61" the hour and the second are dropped and
    // the 10 minutes stay.
    const std::vector<Case> cases = {
        {"13:55:36 +0100", 13, 55, 36},
        {"13:55:36 -1200", 13, 55, 36},
        {"13:55:36", 13, 55, 36},  // no zone: the time runs to the following space
        {"13.55.36 +0100", 13, 0, 0},
        {"25:10:61 +0000", 0, 10, 0},
    };
    for (const Case& c : cases) {
        const std::string line = "1.2.3.4 - - [05/Jan/2004:" + c.field + R"(] "GET / HTTP/1.0" 200 1)";
        Time want;
        want.set(c.h, c.m, c.s);
        EXPECT_EQ(parse(line).dateTime.time, want) << line;
    }
}

TEST_F(LineParserTest, RangeIsInclusiveAtBothEnds) {
    struct Case {
        DateTime start, end;
        std::string when;  // day/Mon/year:time
        LineResult result;
    };
    const DateTime dayStart = at(5, 1, 2004, 0, 0, 0);
    const DateTime dayEnd = at(5, 1, 2004, 23, 59, 59);
    const DateTime noon = at(5, 1, 2004, 12, 0, 0);
    // Date and time are compared as one moment, not separately. That is why midnight on 1 February
    // 2010 passes a start of noon on 5 January 2004, although its clock time is earlier. An empty
    // bound leaves that side open.
    const std::vector<Case> cases = {
        {dayStart, dayEnd, "05/Jan/2004:23:59:59", LineResult::Accepted},
        {dayStart, dayEnd, "05/Jan/2004:00:00:00", LineResult::Accepted},
        {dayStart, dayEnd, "06/Jan/2004:00:00:00", LineResult::OutsideRange},
        {dayStart, dayEnd, "04/Jan/2004:23:59:59", LineResult::OutsideRange},
        {noon, {}, "05/Jan/2004:11:59:59", LineResult::OutsideRange},
        {noon, {}, "05/Jan/2004:12:00:00", LineResult::Accepted},
        {noon, {}, "01/Feb/2010:00:00:00", LineResult::Accepted},
        // A line without a real date is no hit, with a range or without one.
        {{}, dayEnd, "05/jan/2004:13:00:00", LineResult::NotUnderstood},
        {dayStart, {}, "05/jan/2004:13:00:00", LineResult::NotUnderstood},
        {{}, {}, "05/jan/2004:13:00:00", LineResult::NotUnderstood},
        {{}, {}, "31/Feb/2004:13:00:00", LineResult::NotUnderstood},
    };
    for (const Case& c : cases) {
        const std::string line = "1.2.3.4 - - [" + c.when + R"( +0000] "GET /x.html HTTP/1.0" 200 1 "-" "A")";
        // parseLine is called directly because the helper parse would report a failure for the
        // rows that are meant to be refused.
        Record r;
        EXPECT_EQ(parseLine(line, r, c.start, c.end), c.result) << line;
    }
}

TEST_F(LineParserTest, RejectedLineInternsNothing) {
    // The sizes are taken before two refused lines, one outside the range and one with a month
    // name that is not recognised. Both carry a new file, domain and agent, so a parser that
    // interned before deciding would grow the tables with names that belong to no hit.
    const std::size_t files = fileNames.size();
    const std::size_t domains = domainNames.size();
    const std::size_t agents = userAgents.size();
    Record r;
    const DateTime start = at(6, 1, 2004, 0, 0, 0);
    EXPECT_EQ(parseLine(R"(9.9.9.9 - - [05/Jan/2004:13:55:36 +0100] "GET /never.html HTTP/1.1" 200 1 )"
                        R"("http://nowhere.example.org/" "NeverAgent")",
                        r, start, {}),
              LineResult::OutsideRange);
    EXPECT_EQ(parseLine(R"(9.9.9.9 - - [05/jan/2004:13:55:36 +0100] "GET /never.html HTTP/1.1" 200 1 )"
                        R"("http://nowhere.example.org/" "NeverAgent")",
                        r, {}, {}),
              LineResult::NotUnderstood);
    EXPECT_EQ(fileNames.size(), files);
    EXPECT_EQ(domainNames.size(), domains);
    EXPECT_EQ(userAgents.size(), agents);
    EXPECT_EQ(fileNames.find("/never.html"), Record::NoId);
}

// The request ends at its closing quote: one without a protocol, a bare "-"
// (Apache's 408 lines) or one holding an escaped quote leaves the code, bytes,
// referrer and agent after it in their places.
TEST_F(LineParserTest, OddRequestsLeaveTheLaterFieldsInPlace) {
    struct Case {
        std::string request;
        std::string method, file;
    };
    // The first word of the request is the method and the second the file; further words, protocol
    // or not, are passed over. In the row with the escaped quote the file ends at the space after
    // it, and the backslash stays part of the name.
    const std::vector<Case> cases = {
        {R"("GET /")", "GET", "/"},
        {R"("-")", "-", ""},
        {R"("")", "", ""},
        {R"("GET /a\" b HTTP/1.1")", "GET", R"(/a\")"},
        {R"("GET /x HTTP/1.1 extra")", "GET", "/x"},
    };
    for (const Case& c : cases) {
        const std::string line = "1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] " + c.request +
                                 R"( 408 5120 "http://x.example.com/" "Agent/1")";
        const Record r = parse(line);
        EXPECT_EQ(r.requestType.str(), c.method) << line;
        EXPECT_EQ(r.fileName(), c.file) << line;
        EXPECT_EQ(r.code, 408) << line;
        EXPECT_EQ(r.bytes, 5120) << line;
        EXPECT_EQ(r.referrer.str(), "http://x.example.com/") << line;
        EXPECT_EQ(userAgents.lookup(r.userAgentId), "Agent/1") << line;
    }
}

// Apache writes a quote inside the referrer or the agent as \" and a
// backslash as \\: the first is part of the field, the second ends it.
TEST_F(LineParserTest, EscapedQuotesStayInsideTheReferrerAndAgent) {
    struct Case {
        std::string tail;
        std::string referrer, agent;
    };
    // Escapes are recognised to find the closing quote but are not undone: the expected values
    // still contain their backslashes. In "Agent\\" the two backslashes form a complete escape, so
    // the quote after them closes the field. The delimiter x is used where the text contains a
    // parenthesis followed by a quote.
    const std::vector<Case> cases = {
        {R"x("http://x.example.com/?q=\"a b\"" "Mozilla/5.0 (\"quoted\")")x", R"(http://x.example.com/?q=\"a b\")",
         R"x(Mozilla/5.0 (\"quoted\"))x"},
        {R"("http://x.example.com/\\" "Agent\\")", R"(http://x.example.com/\\)", R"(Agent\\)"},
        {R"("-" "\"")", "-", R"(\")"},
        {R"("\"" "A")", R"(\")", "A"},
    };
    for (const Case& c : cases) {
        const std::string line = R"(1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] "GET / HTTP/1.1" 200 7 )" + c.tail;
        const Record r = parse(line);
        EXPECT_EQ(r.referrer.str(), c.referrer) << line;
        // The lookup below needs a real id, so a missing agent stops the test here.
        ASSERT_NE(r.userAgentId, Record::NoId) << line;
        EXPECT_EQ(userAgents.lookup(r.userAgentId), c.agent) << line;
        EXPECT_EQ(r.code, 200) << line;
    }
    // The domain is taken from the host part alone, so escaped quotes in the query do not disturb
    // it.
    EXPECT_EQ(domainOf(parse(R"(1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] "GET / HTTP/1.1" 200 7 )"
                             R"("http://x.example.com/?q=\"a\"" "A")")),
              "x.example.com");
}

TEST_F(LineParserTest, MissingClosingQuotesEndTheRecordEarly) {
    const std::string head = R"(1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] "GET /a.html HTTP/1.0" 200 10 )";
    {
        // A referrer that is never closed is dropped whole. It is not kept up to the end of the
        // line, and its domain counts as no referrer.
        const Record r = parse(head + R"("http://x.example.com/ no closing quote)");
        EXPECT_EQ(r.referrer.str(), "");
        EXPECT_EQ(domainOf(r), NoReferrerDomain);
        EXPECT_EQ(r.userAgentId, Record::NoId);
    }
    {
        // Losing the agent does not undo the referrer read before it.
        const Record r = parse(head + R"("http://x.example.com/" "Agent without end)");
        EXPECT_EQ(domainOf(r), "x.example.com");
        EXPECT_EQ(r.userAgentId, Record::NoId);
    }
    {
        const Record r = parse(head + R"("http://x.example.com/" no agent quotes)");
        EXPECT_EQ(r.referrer.str(), "http://x.example.com/");
        EXPECT_EQ(r.userAgentId, Record::NoId);
    }
    {
        // Here both quotes are present with nothing between them, so the agent is the empty string
        // and not a missing field.
        const Record r = parse(head + R"("http://x.example.com/" "")");
        EXPECT_EQ(userAgents.lookup(r.userAgentId), "");
    }
}

// The date's "[" is searched for after the address, which may hold one itself.
TEST_F(LineParserTest, BracketedAddressKeepsTheDate) {
    const Record r = parse(R"([::1] - - [05/Jan/2004:13:55:36 +0100] "GET / HTTP/1.0" 200 1)");
    EXPECT_EQ(r.ipAddress.str(), "[::1]");
    EXPECT_EQ(r.dateTime, at(5, 1, 2004, 13, 55, 36));
}

TEST_F(LineParserTest, LeadingWhiteSpaceBeforeTheAddressIsSkipped) {
    // This is an ordinary string literal because the \t has to be a real tab; a raw string would
    // hold a backslash and a letter.
    const Record r = parse(" \t 10.1.2.3 - - [05/Jan/2004:13:55:36 +0100] \"GET / HTTP/1.0\" 200 1");
    EXPECT_EQ(r.ipAddress.str(), "10.1.2.3");
    EXPECT_EQ(r.dateTime, at(5, 1, 2004, 13, 55, 36));
}

// Lines that are nothing like a log line still give a record; a missing
// opening delimiter makes its field start at the beginning of the line.
// A line with a real date is a hit made of whatever the delimiter searches
// find, however odd the rest of it.
TEST_F(LineParserTest, OddLinesWithARealDateStillGiveRecords) {
    struct Case {
        std::string line;
        std::string ip, requestType, file;
        int32_t code;
    };
    // In the first row there is no quote, so the request is read from the start of the line: "x"
    // becomes the method and the bracketed text the file. In the third the quote is followed by a
    // space, so the method is empty and 77 is the file, not the status. In the last the quote
    // inside HT"TP does not end the request, because no space follows it.
    const std::vector<Case> cases = {
        {"x [1/Jan/2004:00:00:00 y", "x", "x", "[1/Jan/2004:00:00:00", 0},
        {"h [1/Jan/2004:00:00:00 \"GET", "h", "GET", "", 0},
        {"h [1/Jan/2004:00:00:00 \" 77 8", "h", "", "77", 0},
        {"h - - [01/Jan/2004:00:00:00 +0000] \"GET /a b\" 201 5", "h", "GET", "/a", 201},
        {"h - - [01/Jan/2004:00:00:00 +0000] \"GET /a HT\"TP\" 202 5", "h", "GET", "/a", 202},  // quote, then space
    };
    for (const Case& c : cases) {
        const Record r = parse(c.line);
        EXPECT_EQ(r.ipAddress.str(), c.ip) << c.line;
        EXPECT_EQ(r.requestType.str(), c.requestType) << c.line;
        EXPECT_EQ(r.fileName(), c.file) << c.line;
        EXPECT_EQ(r.code, c.code) << c.line;
        EXPECT_EQ(r.referrer.str(), "") << c.line;
    }
}

// Without a real date a line is no access-log line: not a hit, and nothing of
// it is kept.
TEST_F(LineParserTest, LinesWithoutARealDateAreNotUnderstood) {
    const std::vector<std::string> lines = {
        "",
        "   ",
        "nospacesatall",
        "[",
        "\"",
        "a b c",
        "root:x:0:0:root:/root:/bin/bash",
        "h \" 77 8",
        "h - - [00/Jan/2004:00:00:00 +0000] \"GET /a HTTP/1.0\" 200 5",
        "h - - [01/Foo/2004:00:00:00 +0000] \"GET /a HTTP/1.0\" 200 5",
        "h - - 01/Jan/2004:00:00:00 +0000 \"GET /a HTTP/1.0\" 200 5",  // no bracket
        // Lines cut or garbled inside the timestamp: digits elsewhere must
        // not make a date up (these read as 2000, 2002, 2008 and 2020).
        "13.1",
        "2a02:8f3d:b63b:e4b0:bb4e:60f3:1a4d",
        "2a02:8a2a:3006:3abf::e6cf - - 29/Mar/2024:12:35:24 +0100] \"GET /a HTTP/1.1\" 200 5",
        "184.32.46.1 - - [28/Mar/2",
        "161.29.181.29 - - [28/Mar/20",
        "161.29.181.29 - - [28/Mar/2024",
        "183.30.181.203 - - [29/Mar/",
        "proxy1.pool.bluewin.ch - - [28/Mar",
    };
    for (const std::string& line : lines) {
        Record r;
        EXPECT_EQ(parseLine(line, r, {}, {}), LineResult::NotUnderstood) << line;
        // The tables are compared with zero because the fixture has just reset them and no line in
        // this loop may add to them.
        EXPECT_EQ(fileNames.size(), 0u) << line;
        EXPECT_EQ(userAgents.size(), 0u) << line;
    }
}

TEST_F(LineParserTest, EmbeddedNulBytesAreOrdinaryCharacters) {
    const std::string line = "10.0.0.1\0x - - [05/Jan/2004:13:55:36 +0100] \"GET /a\0b.html HTTP/1.0\" 200 7 \"-\" \"A\0B\""s;
    const Record r = parse(line);
    EXPECT_EQ(r.ipAddress.str(), "10.0.0.1\0x"s);
    EXPECT_EQ(r.fileName(), "/a\0b.html"s);
    EXPECT_TRUE(r.isPage);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(userAgents.lookup(r.userAgentId), "A\0B"s);
}

TEST_F(LineParserTest, VeryLongLinesAreReadWhole) {
    // The referrer is over one million characters long (1 << 20 is 1048576), so a fixed buffer or
    // a length limit on the line would cut it and lose the agent that follows.
    const std::string referrer = "http://long.example.com/" + std::string(1 << 20, 'r');
    const Record r = parse(R"(1.2.3.4 - - [05/Jan/2004:13:55:36 +0100] "GET /a.html HTTP/1.0" 200 10 ")" + referrer +
                           R"(" "A")");
    EXPECT_EQ(r.referrer.str(), referrer);
    EXPECT_EQ(domainOf(r), "long.example.com");
    EXPECT_EQ(userAgents.lookup(r.userAgentId), "A");

    const std::string noSpaces(1 << 20, 'z');
    // The same length in the first field, on a line that stops after the date: the address runs to
    // the first space, however far off that is.
    EXPECT_EQ(parse(noSpaces + " - - [05/Jan/2004:13:55:36 +0100]").ipAddress.str(), noSpaces);
}

}  // namespace
}  // namespace trawlex
