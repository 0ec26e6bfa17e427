// Escaping of log text for CSV, TSV, JSON and the terminal.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "listing/TextEscaping.h"

namespace trawlex {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

TEST(NeutraliseFormula, QuotesCellsASpreadsheetWouldEvaluate) {
    const Case cases[] = {
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+cmd", "'+cmd"},
        {"@SUM(1)", "'@SUM(1)"},
        {"-2+3", "'-2+3"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"- (no referrer)", "'- (no referrer)"},
        {"-", "-"},  // the log's empty referrer: a sign alone is no formula
        {"", ""},
        {"/index.html", "/index.html"},
        {"1,234", "1,234"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(neutraliseFormula(c.input), c.expected) << c.input;
    }
}

TEST(CsvField, QuotesAsRfc4180AfterNeutralising) {
    const Case cases[] = {
        {"plain", "plain"},
        {"1,234", "\"1,234\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "two\\x0alines"},
        {"cr\rhere", "cr\\x0dhere"},
        {"say,\x07", "\"say,\\x07\""},
        {std::string("\x1b]0;title\x07\0", 11), "\\x1b]0;title\\x07\\x00"},
        {"rtl \xe2\x80\xaegpj.exe", "rtl \\u202egpj.exe"},
        {"caf\xe9 \x9b" "31m", "caf\xe9 \\x9b" "31m"},  // Latin-1 text kept, a C1 byte escaped
        {"=1+2", "'=1+2"},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvField(c.input), c.expected) << c.input;
    }
}

TEST(TsvField, TurnsSeparatorsIntoSpaces) {
    const Case cases[] = {
        {"a\tb", "a b"},
        {"a\r\nb", "a  b"},
        {"\tlead", "' lead"},
        {"1,234", "1,234"},
        {"@x", "'@x"},
        {std::string("\x1b[2J\x07\0", 6), "\\x1b[2J\\x07\\x00"},
        {"\xe2\x81\xa6isolate\xe2\x81\xa9", "\\u2066isolate\\u2069"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tsvField(c.input), c.expected) << c.input;
    }
}

std::string json(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

TEST(JsonString, EscapesQuotesControlsAndInvalidUtf8) {
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\s", "\"q\\\"b\\\\s\""},
        {"\n\r\t", "\"\\n\\r\\t\""},
        {std::string("\x1b[31m\x01", 6), "\"\\u001b[31m\\u0001\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},           // valid UTF-8 passes
        {"caf\xe9", "\"caf\xef\xbf\xbd\""},           // a Latin-1 byte
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},  // overlong '/'
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate
        {"\xf0\x9f\x98", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // cut short
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},                  // a whole emoji
        {"del\x7f c1\xc2\x85", "\"del\\u007f c1\\u0085\""},
        {"\xe2\x80\xaa\xe2\x80\xae\xe2\x81\xa8", "\"\\u202a\\u202e\\u2068\""},  // bidi controls
        {"\xe2\x80\xaf\xe2\x81\xaa", "\"\xe2\x80\xaf\xe2\x81\xaa\""},  // their neighbours are no controls
        // Line and paragraph separators, on which JSON-lines readers split.
        {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "\"a\\u2028b\\u2029\""},
        {"\xe2\x80\xa7\xe2\x80\xaa", "\"\xe2\x80\xa7\\u202a\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json(c.input), c.expected) << c.input;
    }
}

// The length of the well-formed UTF-8 sequence at `i` (before `end`), or 0.
// Follows the table of well-formed byte sequences of the Unicode standard.
std::size_t validUtf8Length(const std::string& text, std::size_t i, std::size_t end) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > end || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A strict reader of one JSON string literal: true when `text` is exactly a
// valid literal whose bytes are valid UTF-8.
bool isValidJsonString(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c < 0x20) return false;
        if (c == '\\') {
            const char next = text[++i];
            if (next == 'u') {
                if (i + 4 >= text.size() - 1) return false;
                for (int k = 1; k <= 4; ++k) {
                    if (!std::isxdigit(static_cast<unsigned char>(text[i + k]))) return false;
                }
                i += 4;
            } else if (std::string("\"\\/bfnrt").find(next) == std::string::npos) {
                return false;
            }
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = validUtf8Length(text, i, text.size() - 1);
            if (length == 0) return false;
            i += length - 1;
        }
    }
    return true;
}

TEST(JsonString, EveryPairOfBytesGivesAValidLiteral) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // Continuation bytes after the pair complete the 3- and 4-byte
            // leads; the end is a sequence cut short.
            const std::string input{static_cast<char>(a), static_cast<char>(b), '\x80', '\x80', '"', '\xe2', '\x82'};
            const std::string literal = json(input);
            ASSERT_TRUE(isValidJsonString(literal)) << "bytes " << a << " " << b;
        }
    }
}

TEST(TerminalText, EscapesEveryControlCharacter) {
    const Case cases[] = {
        {"plain text", "plain text"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b" "31m"},    // CSI as UTF-8
        {"raw \x9b" "31m", "raw \\x9b" "31m"},      // CSI as one raw byte
        {"tab\there", "tab\\x09here"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"abc\xe2\x80\xae" "fdp.exe", "abc\\u202e" "fdp.exe"},  // a right-to-left override
        {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"},
        {"bad \xff\xfe", "bad \\xff\\xfe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalText(c.input), c.expected) << c.input;
    }
}

TEST(DisplayWidth, CountsColumnsNotBytes) {
    const struct {
        std::string text;
        std::size_t width;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xc3\xa9", 4},
        {"e\xcc\x81", 1},                   // e and a combining accent
        {"\xe6\x97\xa5\xe6\x9c\xac", 4},    // two wide characters
        {"\xf0\x9f\x98\x80", 2},            // an emoji
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
    }
}

TEST(OneLine, KeepsAMessageOnOneLine) {
    EXPECT_EQ(oneLine("Could not create search engine file:\n/x/y"), "Could not create search engine file: /x/y");
    EXPECT_EQ(oneLine("bad\x1b[31m name"), "bad\\x1b[31m name");
}

}  // namespace
}  // namespace trawlex
