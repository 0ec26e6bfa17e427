/*
 * Tests the store that keeps named numbers and texts in settings.ini, one "kind name=value" line
 * each: where the file lies, what survives a round trip, what reading accepts and what a write
 * leaves in place. The store is a set of free functions that follow the environment from call to
 * call, so ScopedEnv can redirect it in the middle of a test. The fixture deletes the settings
 * file in force around each of its tests, while the two directory tests set the location through
 * the environment alone.
 */
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace trawlex;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // No value means unset, while an empty string sets the variable to nothing; the store tests
    // need both. The name is kept as a bare pointer, so it must outlive the object, as a string
    // literal does.
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was not set before is unset again rather than left empty. Objects in one
    // scope are undone in reverse order of their declaration.
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A file that cannot be opened gives an empty string, so a missing file looks the same as an empty
// one.
std::string fileContents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// The lines of the settings file that hold values (not the heading comment).
std::vector<std::string> valueLines() {
    std::vector<std::string> lines;
    std::istringstream in(fileContents(settingsFile()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // The overload with an error code keeps a failed removal from throwing. The folder itself
    // stays, since writeFile() needs it to exist.
    void SetUp() override {
        std::error_code ignored;
        fs::remove(settingsFile(), ignored);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

// In both variables nullopt stands for unset and "" for set but empty; the cases show that either
// one passes the choice on to the next source.
struct DirectoryCase {
    std::optional<std::string> configDir;
    std::optional<std::string> xdgConfigHome;
    std::string expected;
};

TEST(SettingsDirectory, FollowsTheOverrideThenXdgThenHome) {
    // The override is used exactly as given, while the XDG and home folders get Pellwick/Trawlex
    // added below them.
    const std::vector<DirectoryCase> cases = {
        {"/tmp/override", "/xdg", "/tmp/override"},
        {"", "/xdg", "/xdg/Pellwick/Trawlex"},
        {std::nullopt, "/xdg", "/xdg/Pellwick/Trawlex"},
        {std::nullopt, "", "/home/ann/.config/Pellwick/Trawlex"},
        {std::nullopt, std::nullopt, "/home/ann/.config/Pellwick/Trawlex"},
        // A relative XDG_CONFIG_HOME is not valid and is ignored.
        {std::nullopt, "relative/config", "/home/ann/.config/Pellwick/Trawlex"},
    };
    // A fixed home keeps the expected paths independent of whoever runs the tests.
    ScopedEnv home("HOME", "/home/ann");
    for (const DirectoryCase& c : cases) {
        // Made inside the loop, so the values of one case are undone before those of the next are
        // set.
        ScopedEnv config("TRAWLEX_CONFIG_DIR", c.configDir);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(settingsDirectory(), fs::path(c.expected)) << "override " << c.configDir.value_or("(unset)")
                                                               << ", xdg " << c.xdgConfigHome.value_or("(unset)");
        EXPECT_EQ(settingsFile(), fs::path(c.expected) / "settings.ini");
    }
}

TEST(SettingsDirectory, WithoutAnyHomeThereIsNoStore) {
    ScopedEnv config("TRAWLEX_CONFIG_DIR", std::nullopt);
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", "");
    // The account database may still know a home folder; only without one is
    // the store unusable.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
        EXPECT_EQ(settingsDirectory(), fs::path(user->pw_dir) / ".config" / "Pellwick" / "Trawlex");
        return;
    }
    EXPECT_TRUE(settingsDirectory().empty());
    // An empty folder joined with settings.ini is a relative path, so a store that did not stop at
    // the empty folder would write into the current one.
    const fs::path here = fs::current_path();
    writeNumber("DateFormat", 1);
    uint32_t n = 0;
    EXPECT_FALSE(readNumber("DateFormat", n));
    EXPECT_FALSE(fs::exists(here / "settings.ini"));
}

TEST_F(SettingsStoreTest, NumbersRoundTripOverTheWholeRange) {
    // 4294967295 is the largest value 32 bits hold and would not survive a detour through a signed
    // int.
    for (const uint32_t value : {0u, 1u, 5000u, 4294967295u}) {
        writeNumber("Value", value);
        // A start value that is none of those written catches a read that reports success without
        // setting its output.
        uint32_t read = 12345;
        ASSERT_TRUE(readNumber("Value", read)) << value;
        EXPECT_EQ(read, value);
    }
}

TEST_F(SettingsStoreTest, AnyByteStringRoundTripsAsText) {
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap to 0 after 255 and never end the
    // loop.
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    // A text that already looks like an escape, such as \n typed as two characters, must come back
    // as typed, so backslashes need escaping too. The nul case passes its length, 3 + 1 + 6 = 10,
    // because the literal would otherwise be cut at the nul.
    const std::vector<std::string> texts = {
        "",
        "/home/ann/logs/site.twx",
        "ends with a backslash\\",
        "literal escapes \\n \\x41 \\\\",
        "line\nbreak\r\nand = signs == here",
        std::string("nul\0inside", 10),
        "caf\xc3\xa9 \xff\xfe",
        everyByte,
    };
    for (const std::string& text : texts) {
        // The same name is used each time, so every round replaces the one before; that is why a
        // single line is left after the loop.
        writeText("Text", text);
        std::string read = "untouched";
        ASSERT_TRUE(readText("Text", read));
        EXPECT_EQ(read, text);
    }
    // The file itself stays one value per line.
    EXPECT_EQ(valueLines().size(), 1u);
}

TEST_F(SettingsStoreTest, NamesWithSpacesEqualsAndLineBreaksAreKeptApart) {
    writeNumber("Referrer Domain ColumnWidth", 120);
    // Written plainly, this would be "number a=b=1" and would read as a name a with the value b=1.
    // The value stored under a next would then clash with it.
    writeNumber("a=b", 1);
    writeNumber("a", 2);
    writeText("two\nlines", "x=y");
    uint32_t n = 0;
    ASSERT_TRUE(readNumber("Referrer Domain ColumnWidth", n));
    EXPECT_EQ(n, 120u);
    ASSERT_TRUE(readNumber("a=b", n));
    EXPECT_EQ(n, 1u);
    ASSERT_TRUE(readNumber("a", n));
    EXPECT_EQ(n, 2u);
    std::string text;
    ASSERT_TRUE(readText("two\nlines", text));
    EXPECT_EQ(text, "x=y");
    // The line break in the name must not split it, which would leave an entry called two.
    EXPECT_FALSE(readNumber("two", n));
    EXPECT_EQ(valueLines().size(), 4u);
}

TEST_F(SettingsStoreTest, MissingValuesAreNotFoundAndLeaveTheOutputAlone) {
    // Start values no read would produce by chance; they are checked at the end, after reads
    // without any file and reads from a file that lacks the names.
    uint32_t n = 77;
    std::string text = "kept";
    EXPECT_FALSE(readNumber("DateFormat", n));
    EXPECT_FALSE(readText("LastDocPath", text));
    writeNumber("Other", 1);
    EXPECT_FALSE(readNumber("DateFormat", n));
    EXPECT_FALSE(readText("LastDocPath", text));
    EXPECT_EQ(n, 77u);
    EXPECT_EQ(text, "kept");
}

TEST_F(SettingsStoreTest, ValuesOfTheOtherKindAreNotFound) {
    writeText("Mixed", "12");
    uint32_t n = 0;
    EXPECT_FALSE(readNumber("Mixed", n));
    // A name has one line whatever its kind, so writing the number takes the place of the text
    // instead of adding a second line.
    writeNumber("Mixed", 12);
    std::string text;
    EXPECT_FALSE(readText("Mixed", text));
    EXPECT_TRUE(readNumber("Mixed", n));
    EXPECT_EQ(valueLines(), std::vector<std::string>{"number Mixed=12"});
}

TEST_F(SettingsStoreTest, RewritingAValueKeepsTheOthersAndTheirOrder) {
    writeNumber("DateFormat", 0);
    writeText("LastDocPath", "/a.twx");
    writeNumber("ShowTextCodes", 1);
    writeText("LastDocPath", "/b.twx");
    // Written last, yet expected first: a rewrite changes the line where it stands and does not
    // move it to the end.
    writeNumber("DateFormat", 2);
    EXPECT_EQ(valueLines(), (std::vector<std::string>{
                                "number DateFormat=2",
                                "text LastDocPath=/b.twx",
                                "number ShowTextCodes=1",
                            }));
}

TEST_F(SettingsStoreTest, AWriteKeepsHandWrittenLinesAndFoldsDuplicates) {
    // The name A stands twice. The new value takes the place of the first line and the second is
    // dropped, while the comment and the line that is no value are kept word for word.
    writeFile(settingsFile(), "# my notes\nnumber A=1\nnot a value\nnumber A=2\nnumber B=3\n");
    writeNumber("A", 9);
    EXPECT_EQ(fileContents(settingsFile()), "# my notes\nnumber A=9\nnot a value\nnumber B=3\n");
}

// The number and the text are expected independently of each other; nullopt means that the read
// reports nothing found.
struct LenientCase {
    std::string file;
    std::optional<uint32_t> number;     // what readNumber("A") gives
    std::optional<std::string> text;    // what readText("T") gives
};

TEST_F(SettingsStoreTest, ReadingIsLenient) {
    // A number must be digits only and fit in 32 bits, so 4294967296, one too many, is refused
    // rather than wrapped. The last line of a name decides even if it is unreadable: 1 followed by
    // bad gives nothing, not 1. In texts, \x with two hex digits is decoded, so \x41\x6a gives Aj,
    // while \t and \x4 stay as they are. A carriage return before the line end is not part of the
    // value.
    const std::vector<LenientCase> cases = {
        {"number A=12\n", 12u, std::nullopt},
        {"number A=-1\n", std::nullopt, std::nullopt},
        {"number A=4294967296\n", std::nullopt, std::nullopt},
        {"number A=99999999999999999999\n", std::nullopt, std::nullopt},
        {"number A=12x\n", std::nullopt, std::nullopt},
        {"number A= 12\n", std::nullopt, std::nullopt},
        {"number A=\n", std::nullopt, std::nullopt},
        {"number A 12\n", std::nullopt, std::nullopt},
        {"float A=12\n", std::nullopt, std::nullopt},
        {"A=12\n", std::nullopt, std::nullopt},
        {"garbage\n\x01\x02\nnumber A=5", 5u, std::nullopt},  // no final line end
        {"number A=7\r\ntext T=dos\r\n", 7u, "dos"},
        {"number A=1\nnumber A=2\n", 2u, std::nullopt},  // the last line wins
        {"number A=1\nnumber A=bad\n", std::nullopt, std::nullopt},
        {"text T=C:\\logs\\x4\\\n", std::nullopt, "C:\\logs\\x4\\"},  // stray backslashes stay
        {"text T=\\x41\\x6a\\t\n", std::nullopt, "Aj\\t"},
        {"text T=a=b\n", std::nullopt, "a=b"},
        {"text T=\n", std::nullopt, ""},
        {std::string("text T=\0\xff", 9) + "\n", std::nullopt, std::string("\0\xff", 2)},
    };
    for (const LenientCase& c : cases) {
        writeFile(settingsFile(), c.file);
        uint32_t n = 0;
        std::string text;
        const bool haveNumber = readNumber("A", n);
        const bool haveText = readText("T", text);
        // Joining the result and the output into one optional checks in a single comparison both
        // whether a value was found and what it was.
        EXPECT_EQ(haveNumber ? std::optional<uint32_t>(n) : std::nullopt, c.number) << c.file;
        EXPECT_EQ(haveText ? std::optional<std::string>(text) : std::nullopt, c.text) << c.file;
    }
}

TEST_F(SettingsStoreTest, AWriteCreatesTheMissingFolder) {
    // Worked out before the override below, which changes what settingsDirectory() returns. Two
    // levels are missing, so making only the last folder would not do.
    const fs::path nested = settingsDirectory() / "not" / "there";
    {
        ScopedEnv config("TRAWLEX_CONFIG_DIR", nested.string());
        writeNumber("DateFormat", 1);
        uint32_t n = 0;
        EXPECT_TRUE(readNumber("DateFormat", n));
        EXPECT_EQ(n, 1u);
        EXPECT_TRUE(fs::is_regular_file(nested / "settings.ini"));
    }
    // The override has ended with its scope, so this is the original folder again. The fixture
    // removes only the settings file, so the folders made here must go by hand.
    fs::remove_all(settingsDirectory() / "not");
}

TEST_F(SettingsStoreTest, AnUnusableStoreFailsSilently) {
    // A folder that cannot exist because a file stands in its way.
    const fs::path blocker = settingsDirectory() / "blocker";
    // A regular file cannot hold a folder, so creating blocker/sub must fail, even for a user with
    // every permission.
    writeFile(blocker, "a file");
    {
        ScopedEnv config("TRAWLEX_CONFIG_DIR", (blocker / "sub").string());
        EXPECT_NO_THROW(writeNumber("DateFormat", 1));
        EXPECT_NO_THROW(writeText("LastDocPath", "/x"));
        uint32_t n = 0;
        std::string text;
        EXPECT_FALSE(readNumber("DateFormat", n));
        EXPECT_FALSE(readText("LastDocPath", text));
    }
    {
        // The settings file's own name taken by a folder.
        fs::create_directories(settingsFile());
        EXPECT_NO_THROW(writeNumber("DateFormat", 1));
        uint32_t n = 0;
        EXPECT_FALSE(readNumber("DateFormat", n));
        // fs::remove also takes an empty folder, and it throws if a failed write had left
        // something inside.
        fs::remove(settingsFile());
    }
    fs::remove(blocker);
}
