// End to end: a log read through a pipe, a named pipe or standard input gives
// the same hits as the file; what is not a regular file is refused as a
// database or data file instead of stalling the run; outputs to a device are
// written into it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// More than a stream buffer's worth of lines, so that bytes read ahead and
// thrown away show as missing hits.
std::string manyHits(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "10.0.0." + std::to_string(i % 200) + " - - [07/Jan/2004:10:" + std::to_string(10 + i % 50) +
                ":00 +0000] \"GET /page" + std::to_string(i % 40) + ".html HTTP/1.1\" 200 " + std::to_string(i) +
                " \"-\" \"Agent\"\n";
    }
    return text;
}

// Gives each test a log of 3000 hits and two more ways to start the program besides the sandbox's
// own: through bash, where the shell has to set up a pipe, and with a time limit, where a wrong
// open or read could block for ever.
class StreamInput : public ::testing::Test {
protected:
    void SetUp() override { sandbox.write("access.log", manyHits(3000)); }

    // The run through bash, for process substitution and a writer beside it.
    CliRun shell(const std::string& script) const { return sandbox.runProgram("bash", {"-c", script}); }
    // The program's path goes into the bash scripts without quotes, so it must not contain spaces
    // or characters special to the shell.
    std::string cli() const { return TRAWLEX_CLI; }

    // A run that must end by itself within the time; a stalled one is killed.
    CliRun runWithin(const std::vector<std::string>& args, int seconds) const {
        const int pid = sandbox.start(args);
        // The steady clock is not moved by changes to the system time, so the limit holds even if
        // the clock is set during the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running. Once it has ended, the
        // same call collects its status and the loop stops.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Collects the killed child, which would otherwise remain as a zombie. SIGKILL
                // cannot be caught, so this wait does not depend on the program's cooperation.
                waitpid(pid, &status, 0);
                // An exit status lies between 0 and 255, so -9 cannot be mistaken for one, and
                // tests can tell a stall from a refusal.
                return CliRun{-9, "", "stalled"};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        CliRun run;
        // WEXITSTATUS has a meaning only after a normal exit. A run ended by a signal of its own
        // gives -1, distinct from the -9 of a stall.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The output files are read only now that the program has ended, so they are complete.
        run.err = sandbox.read("stderr.txt");
        run.out = sandbox.read("stdout.txt");
        return run;
    }

    CliSandbox sandbox;
    // Must stay below `sandbox`: members are initialized in the order of their declaration, and
    // this one calls it.
    const std::string log = sandbox.path("access.log");
};

TEST_F(StreamInput, APipeANamedPipeAndStandardInputGiveTheFilesHits) {
    const CliRun fromFile = sandbox.run({"show", log, "--type", "total", "--format", "csv"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // Checks the reference itself. Otherwise a loss of hits common to files and pipes would still
    // compare as equal.
    ASSERT_NE(fromFile.out.find("3000"), std::string::npos) << fromFile.out;
    const std::string fifo = sandbox.path("log.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string show = cli() + " show ";
    const std::string total = " --type total --format csv";
    const struct {
        const char* how;
        // In the named pipe case the writer runs in the background, because opening a named pipe
        // for writing blocks until a reader opens it; in the foreground, `show` would never start.
        std::string script;
    } cases[] = {
        {"process substitution", show + "<(cat '" + log + "')" + total},
        {"named pipe", "cat '" + log + "' > '" + fifo + "' & " + show + "'" + fifo + "'" + total},
        {"standard input", "cat '" + log + "' | " + show + "-" + total},
        {"/dev/stdin", "cat '" + log + "' | " + show + "/dev/stdin" + total},
    };
    for (const auto& c : cases) {
        const CliRun run = shell(c.script);
        EXPECT_EQ(run.status, 0) << c.how << ": " << run.err;
        EXPECT_EQ(run.out, fromFile.out) << c.how;
    }
}

TEST_F(StreamInput, ReportAndChartOfAPipeCountEveryHit) {
    const CliRun report = shell(cli() + " report <(cat '" + log + "') -o '" + sandbox.path("r.html") + "'");
    ASSERT_EQ(report.status, 0) << report.err;
    // The report writes its counts with a thousands separator, unlike the plain 3000 in the CSV.
    EXPECT_NE(sandbox.read("r.html").find("3,000"), std::string::npos);
    const CliRun fromFile = sandbox.run({"report", log, "-o", sandbox.path("f.html")});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;

    // Forty rows take in every page of the log, /page0 to /page39. The quotes around the view name
    // are for bash; the run on the file passes the same options as separate arguments.
    const std::string chart = " chart --view 'File Summary' --first 40 ";
    ASSERT_EQ(shell(cli() + chart + "<(cat '" + log + "') -o '" + sandbox.path("p.svg") + "'").status, 0);
    ASSERT_EQ(sandbox.run({"chart", log, "--view", "File Summary", "--first", "40", "-o", sandbox.path("f.svg")}).status,
              0);
    // The charts differ only in their title, which names the input.
    const auto body = [](std::string svg) { return svg.substr(svg.find("<rect")); };
    EXPECT_EQ(body(sandbox.read("p.svg")), body(sandbox.read("f.svg")));
}

TEST_F(StreamInput, ANamedPipeOrADeviceIsRefusedAsADatabaseAtOnce) {
    const std::string fifo = sandbox.path("site.twx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nothing opens the other end of the named pipe, so an ordinary blocking open would wait for
    // ever. The runs cover commands that only read a database as well as those that write one.
    const std::vector<std::vector<std::string>> runs = {
        {"show", fifo},
        {"views", fifo},
        {"view", "add", "Mine", "--db", fifo, "--type", "summary", "--columns", "File"},
        {"read", "--append", log, "--db", fifo},
        {"read", log, "--db", fifo},
        {"show", "/dev/zero", "--type", "total"},  // read as a log: no lines end
    };
    for (const auto& args : runs) {
        const CliRun run = runWithin(args, 20);
        EXPECT_NE(run.status, -9) << args[0] << " " << args[1] << " stalled";
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << ": " << run.err;
    }
    // Saving through a temporary file and a rename would put a regular file in the pipe's place
    // without blocking, which the exit status alone would not show.
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the named pipe was replaced";
}

TEST_F(StreamInput, ASearchEngineFileThatIsNoRegularFileIsRefused) {
    const std::string fifo = sandbox.path("engines.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& engines : {fifo, std::string("/dev/zero")}) {
        // Each of these could hang in its own way: the named pipe has no writer, and /dev/zero has
        // no end.
        const CliRun run = runWithin({"show", log, "--search-engines", engines}, 20);
        EXPECT_EQ(run.status, 2) << engines << ": " << run.err;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

TEST_F(StreamInput, AReportOrChartToADeviceIsWrittenIntoIt) {
    // A link to a device, so the program has to follow it to find out that the target is not a
    // regular file.
    const std::string link = sandbox.path("out.svg");
    std::filesystem::create_symlink("/dev/stdout", link);
    const CliRun chart = sandbox.run({"chart", log, "--view", "File Summary", "-o", link});
    EXPECT_EQ(chart.status, 0) << chart.err;
    EXPECT_NE(chart.out.find("<svg"), std::string::npos);
    const CliRun report = sandbox.run({"report", log, "-o", "/dev/stdout"});
    EXPECT_EQ(report.status, 0) << report.err;
    // rfind with position 0 can match only at the very start, so no other output may come before
    // the document.
    EXPECT_EQ(report.out.rfind("<!DOCTYPE html>", 0), 0u);
    // Replacing the output path with a finished file would have removed the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(StreamInput, AReportThatCannotBeWrittenSaysWhy) {
    const CliRun run = sandbox.run({"report", log, "-o", sandbox.path("no-such-folder/r.html")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write the report (No such file or directory)"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace trawlex::testing
