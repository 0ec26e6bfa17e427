/*
 * Checks that log lines in the supported layouts are read into LineFields and that the right
 * layout is found for them. A layout comes from makeLayout, or from chooseLayout, which tries
 * candidates on the first lines of a log; its scan method then reads one line at a time. One table
 * of cases serves both ways, so an automatic choice must give the same fields as naming the
 * layout. Further tests cover layouts whose columns change part way, strict JSON, the refusal of
 * unreadable layout strings and the problem texts for host patterns.
 */
#include "ingest/LogLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/ProcessState.h"
#include "ingest/FieldPlan.h"
#include "ingest/TimeZones.h"

namespace trawlex {
namespace {

class LogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

DateTime at(int day, int month, int year, int h, int m, int s) {
    DateTime dt;
    EXPECT_TRUE(dt.date.set(day, month, year));
    dt.time.set(h, m, s);
    return dt;
}

// What a line of a layout should give.
struct Expected {
    std::string address;
    DateTime when;
    std::string method, file;
    int32_t code;
    int32_t bytes;
    std::string referrer, agent, host;
    int64_t servedMicros;
};

struct LayoutCase {
    std::string name;  // and the name of the layout automatic chooses, up to a space
    LayoutSetting setting;
    std::string line;
    Expected expected;
};

// The moment as the lines write it, on their own clock. Zones are not applied to it, so it also
// serves for lines that carry +0100.
const DateTime When = at(5, 1, 2024, 13, 55, 36);
// The two own layouts give the serving time in different units: %D is whole microseconds, while
// $request_time in the nginx layout is seconds with a fraction. The expected values are in
// microseconds for both.
const std::string ApacheOwn =
    R"(%v %h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i" %D)";
const std::string NginxOwn =
    R"($host $remote_addr - $remote_user [$time_local] "$request" $status $body_bytes_sent "$http_referer" "$http_user_agent" $request_time)";

std::vector<LayoutCase> layoutCases() {
    return {
        {"common", {LayoutPreset::Common, {}}, R"(10.0.0.1 - - [05/Jan/2024:13:55:36 +0100] "GET /a.html HTTP/1.1" 200 512)",
         {"10.0.0.1", When, "GET", "/a.html", 200, 512, "", "", "", -1}},
        {"combined", {LayoutPreset::Combined, {}},
         R"(10.0.0.1 - - [05/Jan/2024:13:55:36 +0100] "GET /a.html HTTP/1.1" 200 512 "http://r.example/" "Agent/1")",
         {"10.0.0.1", When, "GET", "/a.html", 200, 512, "http://r.example/", "Agent/1", "", -1}},
        {"vhost_combined", {LayoutPreset::VhostCombined, {}},
         R"(www.example.com:443 10.0.0.1 - - [05/Jan/2024:13:55:36 +0100] "POST /f HTTP/2.0" 302 - "-" "Agent/2")",
         {"10.0.0.1", When, "POST", "/f", 302, 0, "-", "Agent/2", "www.example.com", -1}},
        {"combined+trailing", {LayoutPreset::CombinedTrailing, {}},
         R"(10.0.0.1 - - [05/Jan/2024:13:55:36 +0100] "GET / HTTP/1.1" 200 9 "-" "Agent/3" 0.125 0.120)",
         {"10.0.0.1", When, "GET", "/", 200, 9, "-", "Agent/3", "", 125000}},
        {"own layout (apache)", {LayoutPreset::Own, ApacheOwn},
         R"(shop.example 10.0.0.2 - bob [05/Jan/2024:13:55:36 +0100] "GET /s?q=1 HTTP/1.1" 404 77 "-" "A \"quoted\" agent" 1500)",
         {"10.0.0.2", When, "GET", "/s?q=1", 404, 77, "-", R"(A \"quoted\" agent)", "shop.example", 1500}},
        {"own layout (nginx)", {LayoutPreset::Own, NginxOwn},
         R"(blog.example 10.0.0.3 - - [05/Jan/2024:13:55:36 +0100] "GET /p HTTP/1.1" 200 1024 "https://r.example/x" "Agent/4" 0.003)",
         {"10.0.0.3", When, "GET", "/p", 200, 1024, "https://r.example/x", "Agent/4", "blog.example", 3000}},
        {"json (nginx)", {LayoutPreset::JsonLines, {}},
         R"({"time_iso8601":"2024-01-05T13:55:36+01:00","remote_addr":"10.0.0.4","request":"GET /j HTTP/1.1","status":"200","body_bytes_sent":"33","http_referer":"","http_user_agent":"Agent/5","host":"api.example","request_time":"0.010"})",
         {"10.0.0.4", When, "GET", "/j", 200, 33, "", "Agent/5", "api.example", 10000}},
        {"json (caddy)", {LayoutPreset::JsonLines, {}},
         R"({"level":"info","ts":1704459336.5,"logger":"http.log.access","msg":"handled request","request":{"remote_ip":"10.0.0.5","proto":"HTTP/2.0","method":"GET","host":"c.example","uri":"/c?x=1","headers":{"User-Agent":["Agent/6"],"Referer":["https://r.example/"]}},"duration":0.0025,"size":4096,"status":201})",
         {"10.0.0.5", at(5, 1, 2024, 12, 55, 36), "GET", "/c?x=1", 201, 4096, "https://r.example/", "Agent/6", "c.example", 2500}},
    };
}

// These are EXPECT checks so that one run shows all the fields that differ; the name tells which
// row they belong to.
void expectFields(const LineFields& f, const Expected& e, const std::string& name) {
    EXPECT_EQ(f.address, e.address) << name;
    EXPECT_EQ(f.dateTime, e.when) << name;
    EXPECT_EQ(f.method, e.method) << name;
    EXPECT_EQ(f.file, e.file) << name;
    EXPECT_EQ(f.code, e.code) << name;
    EXPECT_EQ(f.bytes, e.bytes) << name;
    EXPECT_EQ(f.referrer, e.referrer) << name;
    EXPECT_EQ(f.agent, e.agent) << name;
    EXPECT_EQ(f.virtualHost, e.host) << name;
    EXPECT_EQ(f.servedMicros, e.servedMicros) << name;
}

TEST_F(LogLayoutTest, EachLayoutReadsItsLine) {
    for (const LayoutCase& c : layoutCases()) {
        const auto layout = makeLayout(c.setting.preset, c.setting.own);
        LineFields fields;
        // The fields mean nothing unless the line was accepted, so a refusal stops the test before
        // they are compared. The two empty arguments leave the time range open.
        ASSERT_EQ(layout->scan(c.line, fields, {}, {}), LineResult::Accepted) << c.name;
        expectFields(fields, c.expected, c.name);
    }
}

// Automatic finds each layout from a few of its lines (the user's own
// layout among the candidates for the layout strings).
TEST_F(LogLayoutTest, AutomaticFindsEachLayout) {
    for (const LayoutCase& c : layoutCases()) {
        const std::string bytes = c.line + "\n" + c.line + "\n";
        LayoutSetting automatic;
        // Only the own layout string is filled in; the preset keeps its default, which leaves the
        // choice to chooseLayout.
        automatic.own = c.setting.own;
        const LayoutChoice choice = chooseLayout(bytes, automatic);
        ASSERT_TRUE(choice.fitted) << c.name;
        // Cuts the remark in parentheses, so "json (nginx)" becomes "json". For a name without
        // one, find gives npos and substr returns the whole name.
        const std::string expected = c.name.substr(0, c.name.find(" ("));
        EXPECT_EQ(choice.layout->name, expected) << c.name;
        LineFields fields;
        ASSERT_EQ(choice.layout->scan(c.line, fields, {}, {}), LineResult::Accepted) << c.name;
        expectFields(fields, c.expected, c.name);
    }
}

// The majority of the first lines decides; a few odd lines do not.
TEST_F(LogLayoutTest, AutomaticGoesByMostOfTheFirstLines) {
    const std::string combined =
        R"(1.2.3.4 - - [05/Jan/2024:13:55:36 +0100] "GET / HTTP/1.1" 200 1 "-" "A")" "\n";
    const std::string common = R"(1.2.3.4 - - [05/Jan/2024:13:55:36 +0100] "GET / HTTP/1.1" 200 1)" "\n";
    // Two lines are combined, against one common line and one that fits nothing. The common line
    // comes first, so taking the layout of the first line alone would give the wrong answer.
    const LayoutChoice choice = chooseLayout(common + combined + combined + "garbage\n", {});
    EXPECT_EQ(choice.layout->name, "combined");
    const LayoutChoice none = chooseLayout("just\nsome text\n", {});
    // When nothing fits, a usable layout is still returned, namely combined. A caller must
    // therefore look at fitted to tell a guess from a match; the layout alone does not say.
    EXPECT_FALSE(none.fitted);
    EXPECT_EQ(none.layout->name, "combined");
    // The list is compared word for word, so adding a layout or changing the order in which they
    // are tried means changing this text. No own layout was given, so none is listed.
    EXPECT_EQ(none.tried, "json, w3c, vhost_combined, combined+trailing, combined, common");
}

TEST_F(LogLayoutTest, W3cFieldsMayChangePartWay) {
    // This layout takes its columns from the latest #Fields: line it has scanned. The calls below
    // therefore depend on their order, and the same object must be used throughout.
    const auto layout = makeLayout(LayoutPreset::W3c);
    LineFields f;
    EXPECT_EQ(layout->scan("2024-01-05 12:55:36 10.0.0.1 GET /x 200", f, {}, {}), LineResult::NotUnderstood)
        << "no #Fields: line yet";
    EXPECT_EQ(layout->scan("#Software: Microsoft Internet Information Services 10.0", f, {}, {}),
              LineResult::Directive);
    EXPECT_EQ(layout->scan("#Fields: date time c-ip cs-method cs-uri-stem sc-status sc-bytes time-taken", f, {}, {}),
              LineResult::Directive);
    ASSERT_EQ(layout->scan("2024-01-05 12:55:36 10.0.0.1 GET /x 200 99 15", f, {}, {}), LineResult::Accepted);
    EXPECT_EQ(f.address, "10.0.0.1");
    EXPECT_EQ(f.file, "/x");
    EXPECT_EQ(f.bytes, 99);
    // The time-taken column is in milliseconds, so 15 becomes 15000 microseconds.
    EXPECT_EQ(f.servedMicros, 15000);
    EXPECT_EQ(f.dateTime, at(5, 1, 2024, 12, 55, 36));
    // A new header with an unknown field and the agent and host: the fields it
    // knows are read, the unknown one passed over.
    EXPECT_EQ(layout->scan("#Fields: time date s-unknown cs-host c-ip cs-uri-stem sc-status cs(User-Agent)", f, {}, {}),
              LineResult::Directive);
    // Time now stands before date, and the values go by the column names and not by their places.
    // The agent keeps its plus signs, which this format writes for spaces.
    ASSERT_EQ(layout->scan("23:00:01 2024-01-06 zz h.example 10.0.0.9 /y 304 Mozilla/5.0+(X11)", f, {}, {}),
              LineResult::Accepted);
    EXPECT_EQ(f.address, "10.0.0.9");
    EXPECT_EQ(f.virtualHost, "h.example");
    EXPECT_EQ(f.code, 304);
    EXPECT_EQ(f.agent, "Mozilla/5.0+(X11)");
    EXPECT_EQ(f.dateTime, at(6, 1, 2024, 23, 0, 1));
    // The header names eight columns and the line has seven values. Reading it anyway would leave
    // it unclear which value is missing, so the line is refused.
    EXPECT_EQ(layout->scan("23:00:01 2024-01-06 zz h.example 10.0.0.9 /y 304", f, {}, {}), LineResult::NotUnderstood)
        << "a field short";
    // Tells callers that lines cannot be scanned on their own: a part of the log read without the
    // header before it would not be understood.
    EXPECT_TRUE(layout->keepsState());
    // Automatic finds W3C from its header.
    EXPECT_EQ(chooseLayout("#Version: 1.0\n#Fields: date time c-ip cs-uri-stem sc-status\n"
                           "2024-01-05 12:55:36 10.0.0.1 /x 200\n",
                           {})
                  .layout->name,
              "w3c");
}

TEST_F(LogLayoutTest, JsonLinesThatAreNotObjectsOrHaveWrongTypesAreNotUnderstood) {
    const auto layout = makeLayout(LayoutPreset::JsonLines);
    // Shows that this shape of line is accepted, so that the lines below fail for their one defect
    // and not for the frame they share.
    const std::string good = R"({"ts":1704459336,"status":200,"request":{"uri":"/"}})";
    LineFields f;
    ASSERT_EQ(layout->scan(good, f, {}, {}), LineResult::Accepted);
    // The whole line must be valid JSON, even in members the layout does not use, such as "bad". A
    // status may be a string of digits, as in the nginx case, but not words. The last row is well
    // formed and has a time, so what refuses it is the depth of its 100 nested brackets.
    const std::vector<std::string> bad = {
        R"([1,2])",
        R"("text")",
        R"({"ts":1704459336,"status":200)",                  // not closed
        R"({"ts":1704459336,"status":200} trailing)",
        R"({"ts":"1704459336","status":200})",               // ts must be a number
        R"({"ts":1704459336,"status":true})",
        R"({"ts":1704459336,"status":"two hundred"})",
        R"({"ts":1704459336,"request":{"uri":17}})",
        R"({"ts":1704459336,"bad":"\q"})",                    // no such escape
        R"({"ts":1704459336,"bad":01})",                      // no leading zeros
        R"({"ts":1704459336 "status":200})",
        R"({"status":200})",                                  // no time at all
        "{\"ts\":1704459336,\"bad\":\"a\x01b\"}",             // control character in a string
        std::string(100, '[') + std::string(100, ']'),
        "{\"a\":" + std::string(100, '[') + std::string(100, ']') + ",\"ts\":1}",
    };
    for (const std::string& line : bad) {
        EXPECT_EQ(layout->scan(line, f, {}, {}), LineResult::NotUnderstood) << line;
    }
}

TEST_F(LogLayoutTest, LayoutStringsThatCannotBeReadAreRefusedWithTheColumn) {
    struct Refusal {
        std::string text;
        std::string message;
    };
    // Columns count from 1 and point at the start of the directive at fault: in "%h%u %t" the
    // second directive starts at column 3. For a bad time format that is the directive around it,
    // so %Q is reported at column 4, where "%{" begins. A layout without a time has no single
    // place to blame, and the message expected for it names no column.
    const std::vector<Refusal> refusals = {
        {R"(%h %l %u %t "%r" %>s %b "%{Referer "%{User-Agent}i")", "%{Referer: no closing brace at column 26"},
        {R"(%h %l %u %t "%r" %>s %Z)", "%Z: not a LogFormat directive at column 22"},
        {R"(%h %l %u %t "%r" %)", "ends inside a % directive at column 18"},
        {R"(%h %u)", "no time of the hit"},
        {R"(%h%u %t)", "nothing between them at column 3"},
        {R"($remote_addr [$time_local] ${status)", "${: no closing brace at column 28"},
        {R"($remote_addr [$time_local] $ )", "$: no variable name at column 28"},
        {R"(%h %{%Q}t)", "%Q cannot be read at column 4"},
    };
    for (const Refusal& r : refusals) {
        try {
            layoutSettingFrom(r.text);
            // Reached only when nothing was thrown. It records the failure and lets the loop go
            // on, so one accepted text does not hide the others.
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const LayoutError& e) {
            // Only a part of the message is compared, so wording around it may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
        }
    }
    // The number given to LayoutError is printed unchanged, so whoever throws it must already
    // count columns from 1.
    EXPECT_NE(std::string(LayoutError(24, "%{Referer: no closing brace").what()).find("column 24"),
              std::string::npos);
}

TEST_F(LogLayoutTest, SettingTextNamesAPresetOrALayoutString) {
    EXPECT_EQ(layoutSettingFrom("json").preset, LayoutPreset::JsonLines);
    EXPECT_EQ(layoutSettingFrom(" vhost_combined ").preset, LayoutPreset::VhostCombined);
    // Empty text means automatic. Text that is not the name of a preset is taken as a layout
    // string, as with the nginx one below.
    EXPECT_EQ(layoutSettingFrom("").preset, LayoutPreset::Automatic);
    const LayoutSetting own = layoutSettingFrom(NginxOwn);
    EXPECT_EQ(own.preset, LayoutPreset::Own);
    // The text form must lead back to what was entered, both for a layout string and for a preset
    // name.
    EXPECT_EQ(layoutSettingText(own), NginxOwn);
    EXPECT_EQ(layoutSettingText(layoutSettingFrom("combined+trailing")), "combined+trailing");
}

// A LogFormat line copied from the server's configuration keeps its \"; the
// quote is still a quote, and %{...}t formats are followed.
TEST_F(LogLayoutTest, ConfigurationEscapesAndTimeFormats) {
    // The format inside %{...}t has spaces and colons of its own, so the time cannot be found by
    // cutting the line at spaces. %T counts whole seconds, which is why the 2 at the end of the
    // line becomes 2000000 microseconds.
    const auto layout = makeLayout(LayoutPreset::Own, R"(%a [%{%Y-%m-%d %H:%M:%S %z}t] \"%r\" %s %B %T)");
    LineFields f;
    ASSERT_EQ(layout->scan(R"(::1 [2024-01-05 13:55:36 +0100] "GET /t HTTP/1.1" 200 5 2)", f, {}, {}),
              LineResult::Accepted);
    EXPECT_EQ(f.address, "::1");
    EXPECT_EQ(f.dateTime, When);
    // The zone is kept beside the time in minutes, 60 for +0100, and the time itself stays on the
    // clock of the line.
    EXPECT_EQ(f.zoneMinutes, 60);
    EXPECT_EQ(f.servedMicros, 2000000);
    // Lines that do not follow the layout are not hits.
    for (const std::string line : {R"(::1 [2024-01-05 13:55:36 +0100] "GET /t HTTP/1.1" x 5 2)",
                                   R"(::1 [2024-13-05 13:55:36 +0100] "GET /t HTTP/1.1" 200 5 2)",
                                   R"(::1 2024-01-05 13:55:36 +0100 "GET /t HTTP/1.1" 200 5 2)",
                                   R"(::1 [2024-01-05 13:55:36 +0100] "GET /t HTTP/1.1" 200 5 2 more)"}) {
        // The four lines have a status that is no number, a month 13, no brackets around the time,
        // and extra text at the end. An own layout has to account for the whole line, unlike
        // combined+trailing, which allows further values.
        EXPECT_EQ(layout->scan(line, f, {}, {}), LineResult::NotUnderstood) << line;
    }
}

TEST_F(LogLayoutTest, ForwardedForGivesTheClientWhenAsked) {
    const std::string format = R"($remote_addr [$time_local] "$request" $status $body_bytes_sent "$http_x_forwarded_for")";
    const auto layout = makeLayout(LayoutPreset::Own, format);
    const std::string line = R"(10.9.9.9 [05/Jan/2024:13:55:36 +0100] "GET / HTTP/1.1" 200 5 "203.0.113.7, 10.0.0.1")";
    const std::string none = R"(10.9.9.9 [05/Jan/2024:13:55:36 +0100] "GET / HTTP/1.1" 200 5 "-")";
    LineFields f;
    ASSERT_EQ(layout->scan(line, f, {}, {}), LineResult::Accepted);
    EXPECT_EQ(f.address, "10.9.9.9");
    // The switch is process-wide and takes effect on a layout that was made before it was set, so
    // it is consulted while a line is scanned. Off is the state after a reset, as the first scan
    // shows.
    setClientFromForwardedFor(true);
    ASSERT_EQ(layout->scan(line, f, {}, {}), LineResult::Accepted);
    // The header lists the client first and then the proxies the request came through, so the
    // first address is taken and the rest are left.
    EXPECT_EQ(f.address, "203.0.113.7");
    ASSERT_EQ(layout->scan(none, f, {}, {}), LineResult::Accepted);
    // A "-" means the header was not sent, so the connecting address is used; otherwise such hits
    // would be filed under "-".
    EXPECT_EQ(f.address, "10.9.9.9");
}

// Host patterns as the Options field and --host-patterns take them: each
// entry a file-name pattern and a host, or blank; the first bad entry is
// named with its number and why.
TEST(HostPatternsTest, BadEntriesAreNamedWithTheReason) {
    const struct {
        const char* text;
        // Entries are separated by semicolons or line breaks, and white space around the pattern
        // and the host is ignored. Blank entries are no error. In a reported entry a control
        // character is shown as "?", so the message stays printable.
        const char* problem;  // empty when accepted
    } cases[] = {
        {"", ""},
        {"shop-*.log=shop.example; blog-??.log = blog.example;", ""},
        {"a.log=a.example\n\n b.log=b.example", ""},
        {"shop.log", "entry 1, 'shop.log': no '=' between the file-name pattern and the host"},
        {"a.log=a.example; =b.example", "entry 2, '=b.example': no file-name pattern before '='"},
        {"a.log=  ", "entry 1, 'a.log=': no host after '='"},
        {"logs/a.log=a.example", "entry 1, 'logs/a.log=a.example': a pattern matches the file's name only, without '/'"},
        {"a.log=a.example=b", "entry 1, 'a.log=a.example=b': more than one '='"},
        {"a.log=my host", "entry 1, 'a.log=my host': a host has no spaces or control characters"},
        {"a.log=x\x01y", "entry 1, 'a.log=x?y': a host has no spaces or control characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(virtualHostPatternsProblem(c.text), c.problem) << c.text;
    }
    // An entry of 500 characters is cut when it is quoted, with "..." before the closing quote.
    // The whole message then stays below 140 characters and can be shown on one or two lines.
    const std::string longEntry(500, 'x');
    const std::string problem = virtualHostPatternsProblem(longEntry);
    EXPECT_LT(problem.size(), 140u);
    EXPECT_NE(problem.find("...'"), std::string::npos);
}

}  // namespace
}  // namespace trawlex
