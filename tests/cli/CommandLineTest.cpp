// End to end: help, exit statuses and one-line errors, and the settings store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/CliRunner.h"
#include "settings/SettingsStore.h"

namespace trawlex::testing {
namespace {

// Runs trawlex-cli in a sandbox and checks its exit status, standard output and standard error
// together. SetUp reads combined.log into a database of the test's own, so a test can change or
// inspect it without affecting the next. The failure tables pass each run to expectFailure, which
// holds them to one message shape; the help test takes its commands from the help text itself and
// runs them. The settings test writes through the store inside this process and then runs the
// program, so both have to look at the same settings folder.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // blame a later command for a database that was not written.
        const CliRun read = sandbox.run({"read", fixture("combined.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }

    // Must stay declared before db: members are initialised in this order, and db is built by
    // calling sandbox.path().
    CliSandbox sandbox;
    const std::string db = sandbox.path("site.twx");
};

TEST_F(CommandLine, HelpIsPrintedOnStandardOutput) {
    // Covers the program, its commands and the nested ones, with both spellings of the option;
    // "show -h" must do what "--help" does.
    const struct {
        std::vector<std::string> args;
        const char* usage;
    } cases[] = {
        {{"--help"}, "Usage: trawlex-cli [OPTIONS] SUBCOMMAND"},
        {{"read", "--help"}, "Usage: trawlex-cli read [OPTIONS] logs..."},
        {{"show", "-h"}, "Usage: trawlex-cli show [OPTIONS] input"},
        {{"views", "--help"}, "Usage: trawlex-cli views [OPTIONS] database"},
        {{"view", "add", "--help"}, "Usage: trawlex-cli view add [OPTIONS] name"},
        {{"filter", "select", "--help"}, "Usage: trawlex-cli filter select [OPTIONS] name"},
    };
    for (const auto& c : cases) {
        const CliRun run = sandbox.run(c.args);
        EXPECT_EQ(run.status, 0) << c.usage;
        // Only the usage line is looked for, anywhere in the output, so the rest of the help can
        // be reworded freely. The line below wants standard error empty, since asked-for help is
        // no error.
        EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// The words of an example line, with "site.twx" replaced by the database.
std::vector<std::string> exampleWords(const std::string& line, const std::string& db) {
    // Splits much as a shell would, but knows double quotes only: show site.twx --view "File
    // Summary" becomes the four words show, the database path, --view and File Summary. The quotes
    // are dropped and the space between them is kept.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            // Runs of spaces give empty words, which are skipped. The replacement needs the whole
            // word to match, so a longer name containing site.twx stays as written.
            if (!word.empty()) words.push_back(word == "site.twx" ? db : word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it to end it, so it is added here.
    if (!word.empty()) words.push_back(word == "site.twx" ? db : word);
    return words;
}

TEST_F(CommandLine, TheHelpEndsWithThreeQuestionsThatItsExamplesAnswer) {
    const std::vector<std::string> help = lines(sandbox.run({"--help"}).out);
    // Stops the test before help.end() - 6 could point in front of the first line.
    ASSERT_GE(help.size(), 6u);
    const std::vector<std::string> last(help.end() - 6, help.end());
    // The six lines are three pairs: a question at an even index, starting with "  # ", and the
    // command that answers it on the next line.
    for (std::size_t i = 0; i < last.size(); i += 2) {
        EXPECT_EQ(last[i].rfind("  # ", 0), 0u) << last[i];
        std::vector<std::string> words = exampleWords(last[i + 1], db);
        // The program's name and at least one argument; front() and erase() below also need a word
        // to work on.
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ(words.front(), "trawlex-cli");
        // sandbox.run() takes the arguments without the program's name.
        words.erase(words.begin());
        // CSV puts one heading line above the rows, which gives the count below its meaning: two
        // lines are the heading and at least one row of answer.
        words.insert(words.end(), {"--format", "csv"});
        const CliRun run = sandbox.run(words);
        EXPECT_EQ(run.status, 0) << last[i + 1] << ": " << run.err;
        EXPECT_GE(lines(run.out).size(), 2u) << last[i + 1] << " answers nothing";
    }
}

// Every failure is one line on standard error, and nothing on standard output.
void expectFailure(const CliRun& run, int status, const std::string& part) {
    // The expected part also labels each check, so a failing row of a table can be told from its
    // neighbours.
    EXPECT_EQ(run.status, status) << part << ": " << run.err;
    EXPECT_EQ(run.out, "") << part;
    // rfind() with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(run.err.rfind("trawlex-cli: ", 0), 0u) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(part), std::string::npos) << "expected '" << part << "' in: " << run.err;
}

TEST_F(CommandLine, AWrongCommandLineExitsWithOne) {
    const std::string log = fixture("combined.log");
    // Never created by the test: the read cases below name it as their database, and each of them
    // must be refused.
    const std::string out = sandbox.path("out.twx");
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{}, "a command is required"},
        {{"bogus"}, "unknown command 'bogus'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"show"}, "input is required"},
        {{"show", db, "--bogus"}, "--bogus"},
        {{"show", db, "--limit", "-1"}, "--limit"},
        {{"show", db, "--type", "pages"}, "--type"},
        {{"show", db, "--format", "xml"}, "--format"},
        {{"show", db, "--date-format", "3"}, "--date-format"},
        {{"show", db, "--view", "File Summary", "--sort", "Date"}, "'Date' is not a column of the view 'File Summary'"},
        // A name the database does not hold is a mistake on the command line; the message lists what there is.
        {{"show", db, "--type", "summary", "--view", "Nope"},
         db + ": no summary view named 'Nope'; views: File Summary, Domain Referrer Summary, Domain Summary by File"},
        {{"show", db, "--view", "Nope"}, db + ": no view named 'Nope'; views: Default Records (record), File Summary"},
        {{"show", db, "--filter", "Nope"}, db + ": no filter set named 'Nope'; filter sets: General"},
        {{"read", log}, "--db is required"},
        {{"view"}, "a command is required after 'view': add or delete (see 'trawlex-cli view --help')"},
        {{"filter", "add"}, "name is required (see 'trawlex-cli filter add --help')"},
        {{"read", "-", "-", "--db", out}, "standard input ('-') can be read only once"},
        {{"read", log, "--db", out, "--from", "31/02/04"}, "invalid --from date '31/02/04' (expected dd/mm/yy or yyyy-mm-dd)"},
        {{"read", log, "--db", out, "--from", "06/01/04", "--to", "05/01/04"}, "start date is later than end date"},
    };
    for (const auto& c : cases) {
        expectFailure(sandbox.run(c.args), 1, c.part);
    }
    // A refused read must fail before it creates its database; one that left an empty or partial
    // file behind would be caught here.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CommandLine, BadInputExitsWithTwoAndNamesTheFile) {
    sandbox.write("text.twx", "these are not the bytes of a database\n");
    const std::string text = sandbox.path("text.twx");
    const std::string missing = sandbox.path("missing.twx");
    // Left unwritten on purpose, so that opening it fails although the database beside it is good.
    const std::string engines = sandbox.path("engines.txt");
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{"show", missing}, missing + ": cannot open file (no such file)"},
        {{"views", missing}, missing + ": cannot open file (no such file)"},
        {{"views", sandbox.path(".")}, "cannot open file (it is a directory)"},
        {{"show", text}, text + ": not a database file"},
        {{"views", fixture("combined.log")}, fixture("combined.log") + ": not a database file"},
        {{"show", db, "--search-engines", engines}, engines + ": cannot open search-engine file"},
    };
    for (const auto& c : cases) {
        // Status 2 is for a command line that is well formed but names a file that can't be used;
        // mistakes in the words themselves give 1, as in the test above.
        expectFailure(sandbox.run(c.args), 2, c.part);
    }
}

// Writes settings into the sandbox's settings folder through the store itself.
class SandboxSettings {
public:
    explicit SandboxSettings(const std::string& folder) {
        // Copied into a string at once, because the setenv() below may invalidate the pointer
        // getenv() returned.
        if (const char* current = std::getenv("TRAWLEX_CONFIG_DIR")) saved = current;
        // Changes the environment of the test process itself, which is where writeNumber() runs;
        // the final 1 replaces a value already set.
        setenv("TRAWLEX_CONFIG_DIR", folder.c_str(), 1);
    }
    ~SandboxSettings() { setenv("TRAWLEX_CONFIG_DIR", saved.c_str(), 1); }
    // A copy would put the old folder back when it went away, while the first object was still in
    // use.
    SandboxSettings(const SandboxSettings&) = delete;
    SandboxSettings& operator=(const SandboxSettings&) = delete;

private:
    std::string saved;
};

TEST_F(CommandLine, StoredOptionsApplyAndOverridesAreNeverSaved) {
    // Reading a log wrote no settings of its own.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("settings/settings.ini")));
    {
        // The block ends the redirection before the program is run, leaving only the file behind.
        SandboxSettings settings(sandbox.settingsFolder());
        writeNumber("DateFormat", 1);
        writeNumber("ShowTextCodes", 1);
    }
    const std::string before = sandbox.read("settings/settings.ini");
    // Without this, the comparison at the end could pass on two empty texts.
    ASSERT_NE(before, "");

    const CliRun stored = sandbox.run({"show", db, "--type", "record", "--format", "csv", "--limit", "1"});
    EXPECT_EQ(lines(stored.out).at(1).substr(0, 22), "04/01/05-23:50:00,/ind");
    // Programs get the code as a number whatever the list shows; the table follows the setting.
    EXPECT_NE(lines(stored.out).at(1).find(",200,"), std::string::npos) << stored.out;
    const CliRun table = sandbox.run({"show", db, "--type", "record", "--limit", "1"});
    // The first record stands on the third line of the table, one lower than in CSV.
    EXPECT_NE(lines(table.out).at(2).find(" OK "), std::string::npos) << table.out;

    // Contradicts both stored settings and gives more options besides; the date comes out as
    // 05/01/04 again.
    const CliRun overridden = sandbox.run({"show", db, "--type", "record", "--format", "csv", "--limit", "1",
                                           "--date-format", "0", "--codes-as-text", "0", "--domain-resolution", "2",
                                           "--page-extensions", "htm", "--image-extensions", "png"});
    EXPECT_EQ(lines(overridden.out).at(1), "05/01/04-23:50:00,/index.html,"
                                           "http://www.google.com/search?q=web+log%20tools&hl=en,200,1000");
    // Compares the whole file, so an override written back under any key would show.
    EXPECT_EQ(sandbox.read("settings/settings.ini"), before);
}

}  // namespace
}  // namespace trawlex::testing
