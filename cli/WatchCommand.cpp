/*
 * Follows growing logs into a database until a signal or the dashboard's quit key stops it.
 * runWatch checks the arguments, takes the terminal, opens and locks the database, and hands the
 * book, LiveDatabase and LiveRead to a Watch. Its loop reads new lines, saves when a save is due,
 * redraws, and then sleeps until the nearest of those is due or a log changes. The same book is
 * read into, saved and shown, in turn within that one loop. After a stop, a last read and save
 * take in what was written meanwhile.
 */
#include "cli/WatchCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "book/BookFile.h"
#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/Dashboard.h"
#include "cli/WatchDisplay.h"
#include "cli/DateRange.h"
#include "cli/WatchSignals.h"
#include "core/TextHelpers.h"
#include "ingest/FileWatch.h"
#include "live/LiveDatabase.h"
#include "live/LiveRead.h"

namespace trawlex::cli {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A burst of writes is read together: a step at most this often while lines
// come, and a look at least this often while nothing seems to happen (in
// case a change went unseen).
constexpr milliseconds MinStep{200};
constexpr milliseconds IdleLook{1000};
// The longest the dashboard goes between drawings while the loop is waiting; a key that changes
// the view brings the next one forward.
constexpr milliseconds Redraw{1000};

std::string records(std::size_t n) {
    return groupThousands(static_cast<unsigned long long>(n)) + (n == 1 ? " record" : " records");
}

void checkFollowable(const std::vector<std::string>& logs) {
    for (const std::string& log : logs) {
        if (log == "-") {
            throw usageError("watch follows files by name; standard input ('-') cannot be followed");
        }
        // The length test keeps the subtraction from wrapping round on short names, and lets a
        // file called just ".gz" through.
        if (log.size() > 3 && log.compare(log.size() - 3, 3, ".gz") == 0) {
            throw usageError(log + ": a compressed log does not grow; read it with 'read --append'");
        }
        std::error_code error;
        // With an error code, a log that does not exist yet gives false here instead of throwing,
        // so it is accepted and waited for.
        if (std::filesystem::is_directory(log, error)) {
            throw fileError(log, "cannot follow it (it is a directory)");
        }
    }
}

// Takes the last record in the list as the latest, so it counts on the records being in time
// order. An empty book has no such time, and back() on it would be undefined.
std::optional<DateTime> lastRecordHeld(const RecordBook& book) {
    if (book.records.empty()) {
        return std::nullopt;
    }
    return book.records.back()->dateTime;
}

// The database as the watch begins: the one in the file, locked before it is
// loaded so that no other program's save comes between, or a new one written
// at once, so that the file exists and is held.
void openDatabase(RecordBook& book, LiveDatabase& database) {
    const std::string& path = database.path();
    checkReplaceable(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const auto failure = database.create(book);
        if (!failure) return;
        // A failed create has two meanings: if the file is still missing, writing failed; if it is
        // there now, someone else made it and it is opened like any existing database.
        if (!std::filesystem::exists(path, error)) {
            throw fileError(path, "cannot write database file (" + *failure + ")");
        }
        // Another program made it meanwhile: it is taken as it is now.
    }
    if (!database.lock()) {
        // A lock can fail without another holder, for instance on a file that cannot be opened.
        // Loading it then gives an error that names the actual trouble.
        if (!heldByAnother(path)) loadDatabase(book, path, AfterLoad::ReadFollows);  // names what is wrong with it
        throw fileError(path, "another program is changing this database" + holderText(path) +
                                  " (it is locked); not started");
    }
    loadDatabase(book, path, AfterLoad::ReadFollows);
}

class Watch {
public:
    // Keeps references to the arguments, book, database and reader, so runWatch must keep them
    // alive for as long as the Watch.
    Watch(const WatchArgs& args, RecordBook& book, LiveDatabase& database, LiveRead& live)
        : args(args), book(book), database(database), live(live),
          watch(args.logs, args.poll ? FileWatch::Mode::Polling : FileWatch::Mode::Inotify) {}

    void run(WatchDisplay* dashboard) {
        // Both times start at the clock's zero, in the past, and `woken` starts true, so the first
        // pass reads and draws at once.
        Clock::time_point lastStep{};
        Clock::time_point nextDraw{};
        bool woken = true;
        while (!stopRequested()) {
            Clock::time_point now = Clock::now();
            // A change seen 50 ms after the last step waits until 200 ms have passed, so a burst
            // is read in one go. With no change the next step comes after 1000 ms, and a reader
            // that is behind steps without any pause.
            if ((woken && now - lastStep >= MinStep) || now - lastStep >= IdleLook || live.behind()) {
                step();
                lastStep = now;
                woken = false;
            }
            if (database.due(now)) {
                step();  // the save holds every line written up to it
                lastStep = now;
                save(now);
            }
            if (dashboard && now >= nextDraw) {
                dashboard->draw(status());
                nextDraw = now + Redraw;
            }
            // More lines are ready, so the wait is skipped. Going back to the top still gives a
            // stop request, a due save and a redraw their turn between steps.
            if (live.behind()) {
                continue;
            }
            // Read again because the step, save and drawing above took time that must not be added
            // to the wait.
            now = Clock::now();
            Clock::time_point until = woken ? lastStep + MinStep : lastStep + IdleLook;
            if (dashboard) {
                until = std::min(until, nextDraw);
            }
            if (database.hasUnsaved()) {
                until = std::min(until, database.nextTry());
            }
            // The cast drops fractions, so 199.6 ms would become 199 and the loop would wake just
            // before anything is due; the extra millisecond prevents that. A time already past
            // gives a negative value, which is raised to 0 below.
            const auto timeout = std::chrono::duration_cast<milliseconds>(until - now) + milliseconds(1);
            // Once woken, the pause before the next step needs no more events.
            const FileWatch::Woken w =
                watch.wait(std::max(timeout, milliseconds(0)), dashboard ? STDIN_FILENO : -1, !woken);
            // Keeps an earlier change in mind: a wait ended by a key or by the timeout must not
            // cancel the step still owed.
            woken = woken || w.changed;
            // Keys, and a resize (which ends the wait with a signal), are
            // looked at after every wait.
            if (dashboard) {
                const WatchDisplay::Request request = dashboard->handleKeys();
                if (request == WatchDisplay::Request::Quit) {
                    break;
                }
                if (request == WatchDisplay::Request::Redraw) {
                    nextDraw = Clock::now();  // show what the key changed at once
                }
            }
        }
        // The lines written up to the stop are read and saved.
        do {
            // Runs at least once even if the reader was not behind, since lines may have come
            // after the last step in the loop.
            step();
        } while (live.behind());
        if (dashboard) {
            // The dashboard gives the terminal back before the last save and the messages that
            // follow.
            dashboard->close();
        }
        if (database.hasUnsaved()) {
            // Saved whether or not the interval has passed, as there will be no later chance.
            save(Clock::now());
        }
        // A failed save during the loop is tried again later; one still standing at the end
        // becomes the error the command ends with.
        if (!database.lastFailure().empty()) {
            throw fileError(database.path(), "cannot write database file (" + database.lastFailure() +
                                                  "); the file holds the last save");
        }
        if (dashboard) {
            printStatus(lastSave.empty() ? "Nothing new to save in " + database.path() + "."
                                         : lastSave + " in " + database.path() + ".");
        }
    }

private:
    void step() {
        // The database is marked as changed only when the step reports something, so quiet logs
        // cause no saves.
        if (live.step() > 0) {
            database.changed();
        }
    }

    void save(Clock::time_point now) {
        // Has to come before the save, which writes the book as this call leaves it.
        live.orderForSave();
        const std::size_t held = book.records.size();
        const auto failure = database.save(book, now);
        if (failure) {
            lastSave = "Save failed: " + *failure;
            if (args.noUi) {
                printError(database.path() + ": cannot write database file (" + *failure +
                           "); the file is left as it was; trying again in " +
                           std::to_string(database.interval().count()) + " s");
            }
            // Returns before addedAtLastSave moves on, so the next good save counts from the last
            // good one: 100 added at that save, 130 at the failure and 150 at the next success
            // gives "50 added".
            return;
        }
        const long long added = live.totals().added - addedAtLastSave;
        addedAtLastSave = live.totals().added;
        lastSave = "Saved " + records(held);
        if (args.noUi) {
            std::cout << "Saved " << database.path() << ": " << records(held) << ", "
                      << groupThousands(static_cast<unsigned long long>(added)) << " added since the last save; "
                      << groupThousands(static_cast<unsigned long long>(live.totals().notUnderstood)) << " lines not understood." << std::endl;
        }
    }

    WatchStatus status() const {
        return WatchStatus{live, database, lastSave};
    }

    const WatchArgs& args;
    RecordBook& book;
    LiveDatabase& database;
    LiveRead& live;
    FileWatch watch;
    long long addedAtLastSave = 0;
    // The outcome of the latest save, good or bad. The dashboard shows it through status(), and
    // the closing message repeats it; empty means no save was tried.
    std::string lastSave;
};

}  // namespace

CLI::App* addWatchCommand(CLI::App& app, WatchArgs& a) {
    CLI::App* watch = app.add_subcommand("watch", "Follow growing logs into a database, as tail -F follows them");
    watch->add_option("logs", a.logs, "Access logs to follow (a log not there yet is waited for)")
        ->required()
        ->type_name("LOG");
    watch->add_option("--db", a.database, "Database file to keep current (created when missing)")
        ->required()
        ->type_name("FILE.twx");
    watch->add_option("--save-every", a.saveEvery, "Save the database every N seconds while hits come (and on exit)")
        ->check(CLI::Range(1, 86400))
        ->type_name("SECONDS");
    watch->add_flag("--from-start", a.fromStart,
                    "Read each log from its start (hits up to the database's last record are left out)");
    watch->add_flag("--no-ui", a.noUi, "No dashboard: print one line per save (for a service)");
    watch->add_flag("--poll", a.poll, "Look at the logs four times a second instead of using inotify");
    addSettingsOptions(*watch, a.settings);
    watch->footer(
        "SIGINT, SIGTERM and SIGHUP (and q in the dashboard) stop it: the lines written up to then\n"
        "are read and the database saved. A log rotated by rename or by copy and truncate is\n"
        "followed to its new file.\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli watch /var/log/nginx/access.log --db site.twx\n"
        "  trawlex-cli watch access.log --db site.twx --no-ui --save-every 30");
    return watch;
}

void runWatch(const WatchArgs& a) {
    applySettingsOverrides(a.settings);
    checkFollowable(a.logs);
    // The dashboard needs both ends to be a terminal: output to draw on and input for its keys. A
    // pipe on either side is refused unless --no-ui is given.
    const bool wantUi = !a.noUi && ::isatty(STDOUT_FILENO) && ::isatty(STDIN_FILENO);
    if (!a.noUi && !wantUi) {
        throw usageError("the dashboard needs a terminal; give --no-ui to watch without one");
    }
    // Installed before the database is loaded, so a stop asked for during a long load is noticed
    // when run first tests for it; the final read and save still follow.
    installStopSignals();

    RecordBook& book = bookForThisRun();
    // The terminal is taken first: one it cannot draw on ends the run before
    // any file is touched.
    std::unique_ptr<Dashboard> dashboard = wantUi ? std::make_unique<Dashboard>(book) : nullptr;
    LiveDatabase database(a.database, std::chrono::seconds(a.saveEvery));
    openDatabase(book, database);
    // No range was typed, so the last record held is what limits the reading: hits up to it are
    // left out, which keeps --from-start from adding them twice.
    const ReadRange range = readRange(TypedRange{}, lastRecordHeld(book));
    LiveRead live(book, a.logs, a.fromStart ? FollowStart::FromStart : FollowStart::AtEnd, range.start, range.end);
    if (!wantUi) {
        // Once this line is out, every line written to the logs is taken.
        std::cout << "Following " << a.logs.size() << (a.logs.size() == 1 ? " log" : " logs") << " into "
                  << database.path() << " (" << records(book.records.size()) << " held; saved every " << a.saveEvery
                  << " s)." << std::endl;
    }
    // Declared last and so destroyed first, ahead of the reader, database and dashboard it refers
    // to.
    Watch watch(a, book, database, live);
    watch.run(dashboard.get());
}

}  // namespace trawlex::cli
