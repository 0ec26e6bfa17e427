/*
 * Tests reading and creating the file of search engine definitions. The reader turns a stream into
 * an ordered list of hosts and query keys; loadSearchEngines applies it to the path in the
 * options, first writes the default text there if the file is missing, and on failure reports it
 * and keeps the definitions already loaded. The format tests work on strings alone, while the file
 * tests use a scratch folder and reset options and definitions around each test. The default text
 * is held to exact counts, so changing it means changing the numbers here.
 */
#include "ingest/SearchEngines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedMessages.h"

namespace fs = std::filesystem;
using namespace trawlex;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Standard pairs can be compared and printed by the test library as they are, and the order of the
// definitions is kept.
Pairs pairsOf(const std::vector<SearchEngine>& engines) {
    Pairs pairs;
    for (const SearchEngine& e : engines) pairs.emplace_back(e.host, e.queryKey);
    return pairs;
}

Pairs read(const std::string& text) {
    std::istringstream in(text);
    return pairsOf(readSearchEngines(in));
}

// Reads in binary mode, so line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string fileContents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string defaultFileText() {
    std::string text;
    for (const std::string& line : defaultSearchEngineLines()) text += line + '\n';
    return text;
}

// A line counts as a comment if "#" is its first character after spaces and tabs; a later "#" does
// not count.
bool isComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Moves the settings folder (and so the user's Trawlex folder) for one scope.
class ConfigDirectory {
public:
    explicit ConfigDirectory(const fs::path& dir) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid after the change.
        if (const char* old = std::getenv("TRAWLEX_CONFIG_DIR")) previous = old;
        setenv("TRAWLEX_CONFIG_DIR", dir.c_str(), 1);
    }
    ~ConfigDirectory() {
        // A variable that was not set is removed again, since setting it to an empty text would
        // not restore the earlier state.
        if (previous) {
            setenv("TRAWLEX_CONFIG_DIR", previous->c_str(), 1);
        } else {
            unsetenv("TRAWLEX_CONFIG_DIR");
        }
    }

private:
    std::optional<std::string> previous;
};

// The scratch folder is worked out once in SetUp. A test that moves the settings folder later
// therefore still cleans up the same place, and its ConfigDirectory has already restored the
// variable when TearDown resets the options.
class SearchEngineFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = settingsDirectory() / "engines-test";
        fs::remove_all(folder);
        fs::create_directories(folder);
        resetOptions();
        setSearchEngines({});
    }
    void TearDown() override {
        fs::remove_all(folder);
        resetOptions();
        setSearchEngines({});
    }

    void useFile(const fs::path& path) { options().searchEngineFile = path.string(); }

    fs::path folder;
};

}  // namespace

struct ReadCase {
    std::string file;
    Pairs expected;
};

TEST(SearchEngineFileFormat, ReadsWordsInPairs) {
    // This makes 1101 characters. The skip covers the "#" and 1023 of the x's, so 77 remain and
    // are read as a host; "host.example" becomes its key and "q=" is left over. The shorter case
    // is 1 + 1022 characters and the line end, exactly 1024, so the next line is read whole.
    const std::string longComment = "#" + std::string(1100, 'x');
    const std::vector<ReadCase> cases = {
        {"# engines\n\n  search.example.com q=\nfind.example.com query=\n",
         {{"search.example.com", "q="}, {"find.example.com", "query="}}},
        {"# only\n   # comments\n\n\t\n", {}},
        {"", {}},
        {"a.example q= extra\nb.example k=\n", {{"a.example", "q="}, {"extra", "b.example"}}},  // k= is left over
        {"lonely\nnext.example q=\n", {{"lonely", "next.example"}}},
        {"\t x.example\tq=\r\n y.example  k=", {{"x.example", "q="}, {"y.example", "k="}}},
        {"a.example q= # a note after the pair\nb.example k=\n", {{"a.example", "q="}, {"b.example", "k="}}},
        {"a.example #k=\n", {{"a.example", "#k="}}},  // a '#' where a query key is due is the key
        {"#no line end", {}},
        // A comment is skipped for at most 1024 characters; the rest are words.
        {longComment + " host.example q=\n", {{std::string(77, 'x'), "host.example"}}},
        {"#" + std::string(1022, 'x') + "\nhost.example q=\n", {{"host.example", "q="}}},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(read(c.file), c.expected) << c.file.substr(0, 60);
}

TEST(SearchEngineFileFormat, HostileBytesGiveWhateverPairsTheyHold) {
    // The length is given because the first byte is zero and would end a plain literal at once.
    // The "#" follows another byte inside its word, so it opens no comment, and the words pair up
    // across the line end.
    const std::string bytes("\x00\xff q=\x01 \x7f#\n\x80", 11);
    EXPECT_EQ(read(bytes), (Pairs{{std::string("\x00\xff", 2), "q=\x01"}, {"\x7f#", "\x80"}}));
}

// The first default file fills the first 176 lines; today's engines follow.
constexpr std::size_t FirstFileLines = 176;
// The 151 definitions, 24 comments and one blank line make up the 176 lines above; the other 28
// definitions come from the part that follows.
constexpr std::size_t DefaultDefinitions = 151 + 28;

TEST(DefaultSearchEngines, BeginWithTheDescribedShape) {
    const std::vector<std::string> all = defaultSearchEngineLines();
    ASSERT_GT(all.size(), FirstFileLines);
    const std::vector<std::string> lines(all.begin(), all.begin() + FirstFileLines);

    std::size_t comments = 0;
    std::size_t blanks = 0;
    for (const std::string& line : lines) {
        comments += isComment(line);
        blanks += isBlank(line);
    }
    EXPECT_EQ(comments, 24u);
    EXPECT_EQ(blanks, 1u);

    // 71 definitions without a heading (61 international, 10 Swiss), the
    // blank line, then each comment with the definitions that follow it.
    for (std::size_t i = 0; i < 71; ++i) EXPECT_FALSE(isComment(lines[i]) || isBlank(lines[i])) << i;
    EXPECT_TRUE(isBlank(lines[71]));
    const std::vector<std::pair<std::string, std::size_t>> groups = {
        {"# regional swiss searchengines", 2}, {"# swiss-french searchengines", 0},
        {"", 5},  // the note about the Swiss-French site listed with the French ones
        {"# austrian searchengines", 2},       {"# german searchengines", 9},
        {"# australian searchengines", 5},     {"# brazil searchengines", 1},
        {"# belgian searchengines", 4},        {"# british searchengines", 5},
        {"# canadian searchengines", 7},       {"# dutch searchengines", 1},
        {"# french searchengines", 17},        {"# hungary searchengines", 1},
        {"# italian searchengines", 2},        {"# japanese searchengines", 2},
        {"# korean searchengines", 1},         {"# litauish searchengines", 1},
        {"# new zeeland searcheingines", 1},   {"# norvegian searchengines", 1},
        {"# polish searchengines", 3},         {"# russish searchegines", 1},
        {"# spanish searchengines", 1},        {"# swedish searchengines", 2},
        {"#  some more!", 6},
    };
    // Starts just behind the blank line at 71. The 24 groups hold 80 definitions, so the walk ends
    // at 72 + 24 + 80 = 176, the number of lines.
    std::size_t at = 72;
    for (const auto& [heading, count] : groups) {
        ASSERT_LT(at, lines.size());
        ASSERT_TRUE(isComment(lines[at])) << at << ": " << lines[at];
        EXPECT_EQ(lines[at].front(), '#');
        // A group with an empty heading is checked for being a comment, but not for its wording.
        if (!heading.empty()) {
            EXPECT_EQ(lines[at], heading);
        }
        // Leaves the index on the next comment or at the end. The heading for the message is found
        // by stepping back: the first group starts at 72 and has 2 definitions, so the index stops
        // at 75, and 75 - 2 - 1 is 72 again.
        std::size_t definitions = 0;
        while (++at < lines.size() && !isComment(lines[at])) ++definitions;
        EXPECT_EQ(definitions, count) << lines[at - definitions - 1];
    }
    EXPECT_EQ(at, lines.size());
    EXPECT_TRUE(isBlank(all[FirstFileLines])) << "today's engines follow a blank line";
    EXPECT_TRUE(isComment(all[FirstFileLines + 1]));

    // The single Dutch definition begins with a space, which the reader skips.
    const auto dutch = std::find(lines.begin(), lines.end(), "# dutch searchengines");
    // Stops the test before the next line would read beyond the end of the list.
    ASSERT_NE(dutch, lines.end());
    EXPECT_EQ((dutch + 1)->front(), ' ');
}

TEST(DefaultSearchEngines, FirstUseTheDescribedQueryKeysAndHosts) {
    std::istringstream file(defaultFileText());
    const std::vector<SearchEngine> all = readSearchEngines(file);
    ASSERT_EQ(all.size(), DefaultDefinitions);
    // The definitions of the first file keep their keys and hosts.
    const std::vector<SearchEngine> engines(all.begin(), all.begin() + 151);

    // Keys are counted with their case, so "Q=" and "q=" are separate entries. The ten repeated
    // keys add up to 115 and the 36 single ones bring the sum to 151.
    std::map<std::string, int> keys;
    // A host without a dot can still match when the domain is reduced to its full form, where a
    // dotted host often no longer fits.
    std::size_t dotless = 0;
    for (const SearchEngine& e : engines) {
        ++keys[e.queryKey];
        dotless += e.host.find('.') == std::string::npos;
        // Hosts match referrers case-sensitively, and referrers write them in lower case.
        for (const char c : e.host) EXPECT_FALSE(c >= 'A' && c <= 'Z') << e.host;
    }
    std::map<std::string, int> expected = {
        {"q=", 51},  {"query=", 30}, {"keyword=", 8}, {"ask=", 7},      {"qry=", 5},
        {"search=", 4}, {"MT=", 3}, {"key=", 3},      {"KEYWORDS=", 2}, {"keywords=", 2},
    };
    for (const char* once :
         {"KEYWD=", "Keywords=", "MOTS=", "MOT_CLE=", "P=", "Q=", "REQ=", "SearchText=", "T=", "Term=", "Terms=",
          "chaineRecherche=", "findindb=", "general=", "iFullTextQuery=", "motclef=", "mots=", "p=", "qkw=", "qr=",
          "qs=", "qt=", "qu=", "queryterm=", "qw=", "s=", "sc=", "search1=", "searchText=", "search_who_or_what=",
          "sp-q=", "su=", "szukaj=", "terms=", "txtSearch=", "words="}) {
        expected[once] = 1;
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(dotless, 2u);
}

TEST_F(SearchEngineFileTest, AMissingDefaultFileIsCreatedInAMissingFolderAndRead) {
    // Two folder levels are missing here, so loading has to create the whole path and not just the
    // last folder.
    const fs::path home = folder / "fresh" / "Trawlex";
    ConfigDirectory moved(home);
    // The default path follows the environment variable, so the options are reset after the move;
    // otherwise they would keep the path of the old folder.
    resetOptions();
    ASSERT_EQ(options().searchEngineFile, (home / "search_engines.txt").string());
    const unsigned before = searchEngineGeneration();

    loadSearchEngines();

    EXPECT_EQ(fileContents(home / "search_engines.txt"), defaultFileText());
    EXPECT_EQ(searchEngines.size(), DefaultDefinitions);
    // The new generation tells cached matches that the definitions have changed.
    EXPECT_NE(searchEngineGeneration(), before);
    EXPECT_EQ(searchEngines.front().host, "google");
}

TEST_F(SearchEngineFileTest, AnExistingFileReplacesTheDefinitionsInItsOrder) {
    const fs::path path = folder / "mine.txt";
    std::ofstream(path) << "# engines\n\n  search.example.com q=\nfind.example.com query=\n";
    // Three old definitions against two in the file show that loading replaces the list instead of
    // adding to it or overwriting its front.
    setSearchEngines({{"old.example", "x="}, {"older.example", "y="}, {"oldest.example", "z="}});
    useFile(path);
    loadSearchEngines();
    EXPECT_EQ(pairsOf(searchEngines), (Pairs{{"search.example.com", "q="}, {"find.example.com", "query="}}));
    // A file the user chose is read, never overwritten with the default.
    EXPECT_EQ(fileContents(path), "# engines\n\n  search.example.com q=\nfind.example.com query=\n");
}

TEST_F(SearchEngineFileTest, AMissingFileElsewhereGetsTheDefaultToo) {
    const fs::path path = folder / "engines.txt";
    useFile(path);
    loadSearchEngines();
    EXPECT_EQ(fileContents(path), defaultFileText());
    EXPECT_EQ(searchEngines.size(), DefaultDefinitions);
}

TEST_F(SearchEngineFileTest, AFileThatCannotBeCreatedIsReportedAndChangesNothing) {
    const fs::path blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "a file stands where a folder is needed";
    // In the first two cases a regular file stands where a parent folder is needed, so the folder
    // cannot be made; in the last the path is itself a folder and cannot be opened as a file. The
    // list before the call is empty once and filled twice, and must come out the same each time.
    const std::vector<std::pair<fs::path, Pairs>> cases = {
        {blocker / "search_engines.txt", {}},
        {blocker / "search_engines.txt", {{"kept.example", "q="}}},
        {folder, {{"kept.example", "q="}}},  // the path is a folder
    };
    for (const auto& [path, before] : cases) {
        std::vector<SearchEngine> engines;
        for (const auto& [host, key] : before) engines.push_back({host, key});
        setSearchEngines(engines);
        useFile(path);
        ScriptedMessages script;
        InstalledMessages installed(script);
        // The expected message is registered before the call. No expectation left and one message
        // told mean that the failure is reported exactly once.
        script.expectTell("Could not create search engine file:\n" + path.string());
        loadSearchEngines();
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(script.told().size(), 1u);
        EXPECT_EQ(pairsOf(searchEngines), before) << path;
    }
}

TEST_F(SearchEngineFileTest, WritingTheDefaultReplacesAnEditedFile) {
    const fs::path path = folder / "engines.txt";
    std::ofstream(path) << "edited.example q=\n";
    useFile(path);
    // Writes to the path in the options even though a file exists there, unlike loading, which
    // leaves an existing file as it is.
    writeDefaultSearchEngineFile();
    EXPECT_EQ(fileContents(path), defaultFileText());
}
