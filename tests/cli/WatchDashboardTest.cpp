// The dashboard of `trawlex-cli watch`, run in a tmux window of its own
// while this process writes the log: each key is sent with send-keys and the
// screen read back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

using namespace std::chrono_literals;

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class DashboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
        socket = "trawlex-test-" + std::to_string(::getpid());
    }
    void TearDown() override {
        if (!socket.empty()) tmux({"kill-server"});
    }

    CliRun tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"-L", socket});
        return sandbox.runProgram("tmux", args);
    }

    void start(int width, int height, const std::string& term = "xterm-256color") {
        const std::string command = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=" + term + " TRAWLEX_CONFIG_DIR=" +
                                    sandbox.settingsFolder() + " " + TRAWLEX_CLI + " watch " + log() + " --db " + db() +
                                    " --from-start; echo exited $? >" + sandbox.path("exit.txt") + "; sleep 30";
        ASSERT_EQ(tmux({"new-session", "-d", "-s", "dash", "-x", std::to_string(width), "-y", std::to_string(height),
                        command})
                      .status,
                  0);
    }

    // The screen once it shows `wanted` and not `gone` (up to ten seconds,
    // for a loaded machine), or as it is then.
    std::string screenWith(const std::string& wanted, const std::string& gone = {}) const {
        std::string screen;
        for (int i = 0; i < 200; ++i) {
            screen = tmux({"capture-pane", "-p", "-J", "-t", "dash"}).out;
            if (screen.find(wanted) != std::string::npos && (gone.empty() || screen.find(gone) == std::string::npos)) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return screen;
    }

    void keys(const std::string& key) const { tmux({"send-keys", "-t", "dash", key}); }

    void write(const std::string& lines) const { std::ofstream(log(), std::ios::app | std::ios::binary) << lines; }

    std::string log() const { return sandbox.path("access.log"); }
    std::string db() const { return sandbox.path("site.twx"); }

    CliSandbox sandbox;
    std::string socket;
};

std::string hit(const std::string& time, const std::string& file, int code, const std::string& referrer) {
    return "10.0.0.1 - - [05/Jan/2004:" + time + " +0000] \"GET " + file + " HTTP/1.1\" " + std::to_string(code) +
           " 100 \"" + referrer + "\" \"Agent\"\n";
}

TEST_F(DashboardTest, ShowsTheTrafficAsItComesAndAnswersEachKey) {
    // A database with a second filter set, and a hit the watch must not add again.
    write(hit("10:00:00", "/index.html", 200, "-"));
    ASSERT_EQ(sandbox.run({"read", log(), "--db", db()}).status, 0);
    ASSERT_EQ(sandbox.run({"filter", "add", "Errors", "--db", db(), "--include-codes", "404"}).status, 0);
    start(110, 30);
    EXPECT_NE(screenWith("Hits 1 ").find("Hits 1 "), std::string::npos);

    // Hostile and wide texts as they come: escapes shown, never obeyed.
    write(hit("10:01:00", "/\x1b[2Jgone.html", 404, "http://\xe4\xb8\xad\xe6\x96\x87.example/") +
          hit("10:02:00", "/index.html", 200, "-") + hit("10:02:30", "/index.html", 200, "-"));
    const std::string overview = screenWith("Hits 4 ");
    EXPECT_NE(overview.find("Hits 4 "), std::string::npos) << overview;
    EXPECT_NE(overview.find("/\\x1b[2Jgone.html"), std::string::npos) << overview;
    EXPECT_NE(overview.find("http://\xe4\xb8\xad\xe6\x96\x87.example/"), std::string::npos) << overview;
    EXPECT_NE(overview.find("Top files"), std::string::npos);
    EXPECT_NE(overview.find("Status codes"), std::string::npos);

    keys("3");  // the status codes over the whole screen
    // The overview shows the codes too: wait for the other panels to go.
    const std::string codes = screenWith("    3 200", "Top files");
    EXPECT_NE(codes.find("    3 200"), std::string::npos) << codes;
    EXPECT_NE(codes.find("    1 404"), std::string::npos) << codes;
    EXPECT_EQ(codes.find("Top files"), std::string::npos) << codes;

    keys("Tab");  // from the last panel back to the overview
    EXPECT_NE(screenWith("Top files").find("Top referrers"), std::string::npos);

    keys("t");
    EXPECT_NE(screenWith("Window: today").find("Window: today"), std::string::npos);
    keys("t");
    EXPECT_NE(screenWith("Window: everything").find("Window: everything"), std::string::npos);

    keys("f");
    const std::string errors = screenWith("Filter: Errors");
    EXPECT_NE(errors.find("Hits 1 "), std::string::npos) << errors;
    keys("F");
    EXPECT_NE(screenWith("Filter: General").find("Hits 4 "), std::string::npos);

    tmux({"resize-window", "-t", "dash", "-x", "50", "-y", "20"});
    const std::string narrow = screenWith("-50 min");
    EXPECT_EQ(narrow.find("Top referrers"), std::string::npos) << narrow;  // one panel fits
    EXPECT_NE(narrow.find("Top files"), std::string::npos) << narrow;

    keys("q");
    for (int i = 0; i < 200 && !std::filesystem::exists(sandbox.path("exit.txt")); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sandbox.read("exit.txt"), "exited 0\n");
    const CliRun shown = sandbox.run({"show", db(), "--type", "record", "--format", "csv", "--columns", "File"});
    EXPECT_EQ(lines(shown.out).size(), 5u) << shown.out;  // the heading and the four hits
}

TEST_F(DashboardTest, ATerminalItDoesNotKnowEndsTheRunBeforeAnyFileIsWritten) {
    start(80, 24, "no-such-terminal");
    const std::string screen = screenWith("--no-ui");
    EXPECT_NE(screen.find("cannot show the dashboard; give --no-ui"), std::string::npos) << screen;
    for (int i = 0; i < 200 && !std::filesystem::exists(sandbox.path("exit.txt")); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sandbox.read("exit.txt"), "exited 1\n");
    EXPECT_FALSE(std::filesystem::exists(db()));
}

}  // namespace
}  // namespace trawlex::testing
