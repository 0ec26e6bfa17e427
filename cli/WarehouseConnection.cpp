/*
 * Connects a run to a ClickHouse table of hits: it checks the address, gathers credentials and
 * limits, and makes the book's rows come from the server. attachWarehouse loads the definitions,
 * records the connection in one static Attached and sets the book's rowsElsewhere function;
 * warehouseDailySeries and prefetchQueries depend on that connection. prefetchQueries replaces
 * rowsElsewhere for as long as its guard lives. Definitions travel to and from the server as the
 * bytes of a whole database file, by way of a scratch file. Warehouse errors are caught here and
 * thrown on as input errors.
 */
#include "cli/WarehouseConnection.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <CLI/CLI.hpp>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "settings/SettingsStore.h"
#include "warehouse/CurlTransport.h"
#include "book/BookFile.h"
#include "warehouse/QueryPrefetch.h"
#include "warehouse/ViewTable.h"
#include "warehouse/WarehouseRows.h"

namespace trawlex::cli {

namespace {

// An unset variable and one set to nothing both give an empty string, so callers fall back to the
// setting in either case.
std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// No setting, or an empty one, means an empty password, but a named file that cannot be read is an
// error: going on without the password would hide the cause.
std::string passwordFromFile() {
    std::string path;
    if (!readText("ClickHousePasswordFile", path) || path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fileError(path, "cannot be read (the setting ClickHousePasswordFile names it)");
    std::string password;
    std::getline(in, password);
    // getline drops the "\n" but leaves the "\r" of a file with Windows line ends, which would
    // otherwise count as part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

// Shared by the option, which writes into it through the reference, and by attachWarehouse, which
// reads it. An empty path means --views was not given.
std::string& viewsFile() {
    static std::string path;
    return path;
}

// A wrong value in the environment stops the run, while a stored setting outside 1 to 86400 is
// passed over and 300 is used.
long timeoutSeconds() {
    const std::string text = fromEnvironment("TRAWLEX_CLICKHOUSE_TIMEOUT");
    if (!text.empty()) {
        char* end = nullptr;
        const long seconds = std::strtol(text.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "30s" leaves `end` at "s" and is
        // refused. A number too large for a long comes back as LONG_MAX and fails the upper limit.
        if (*end != '\0' || seconds < 1 || seconds > 86400) {
            throw usageError("TRAWLEX_CLICKHOUSE_TIMEOUT must be a number of seconds from 1 to 86400");
        }
        return seconds;
    }
    uint32_t seconds = 0;
    if (readNumber("ClickHouseTimeout", seconds) && seconds >= 1 && seconds <= 86400) return seconds;
    return 300;
}

}  // namespace

warehouse::WarehouseAddress warehouseAddress(const std::string& text) {
    std::string problem;
    const auto address = warehouse::parseWarehouseAddress(text, problem);
    if (!address) throw usageError("wrong ClickHouse address: " + problem);
    return *address;
}

// User, password and certificate file are each looked for in the environment first, then in the
// settings. The password's setting names a file, so it takes the extra step through
// passwordFromFile.
std::unique_ptr<warehouse::HttpTransport> connectWarehouse(const warehouse::WarehouseAddress& address) {
    warehouse::Credentials credentials;
    credentials.user = fromEnvironment("TRAWLEX_CLICKHOUSE_USER");
    if (credentials.user.empty()) readText("ClickHouseUser", credentials.user);
    credentials.password = fromEnvironment("TRAWLEX_CLICKHOUSE_PASSWORD");
    if (credentials.password.empty()) credentials.password = passwordFromFile();
    warehouse::TransportLimits limits;
    limits.answerSeconds = timeoutSeconds();
    limits.caFile = fromEnvironment("TRAWLEX_CLICKHOUSE_CA_FILE");
    if (limits.caFile.empty()) readText("ClickHouseCaFile", limits.caFile);
    try {
        return std::make_unique<warehouse::CurlTransport>(address, credentials, limits);
    } catch (const warehouse::WarehouseError& error) {
        throw inputError(error.what());
    }
}

}  // namespace trawlex::cli

namespace trawlex::cli {

void addViewsFileOption(CLI::App& command) {
    command.add_option("--views", viewsFile(), "With a clickhouse:// input: the database whose views and filter sets to use")
        ->type_name("FILE.twx");
}

bool viewsFileGiven() { return !viewsFile().empty(); }

namespace {

// The table this run's book is attached to.
struct Attached {
    warehouse::WarehouseAddress address;
    std::shared_ptr<warehouse::HttpTransport> transport;
};

// A null transport means that no table is attached; warehouseDailySeries and prefetchQueries test
// for it before use.
Attached& attached() {
    static Attached table;
    return table;
}

}  // namespace

std::vector<std::vector<uint64_t>> warehouseDailySeries(const RecordBook& book, const std::vector<RowPtr>& rows,
                                                        Date from, Date to, warehouse::DayMeasure measure) {
    const Attached& table = attached();
    if (!table.transport) throw inputError("no ClickHouse table is attached");
    try {
        return warehouse::warehouseDailySeries(book, *table.transport, table.address, rows, from, to, measure);
    } catch (const warehouse::WarehouseError& error) {
        throw inputError(error.what());
    }
}

namespace {

// A file of this run's own in the temporary folder, removed when it goes.
class ScratchDatabase {
public:
    ScratchDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trawlex-views-XXXXXX.twx").string();
        // mkstemps creates the file and writes the unique name over the X's in `pattern`. The 4 is
        // the length of the suffix ".twx", which it must leave alone.
        const int fd = mkstemps(pattern.data(), 4);
        if (fd < 0) throw inputError("cannot make a temporary file for the view definitions");
        // The descriptor is not needed, as the file is opened again by its path; closing it leaves
        // the file in place and the name taken.
        close(fd);
        name = pattern;
    }
    ~ScratchDatabase() {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::filesystem::remove(name, ignored);
    }
    // A copy would remove the same file a second time, perhaps while the other object still needs
    // it.
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    const std::string& path() const { return name; }

private:
    std::string name;
};

// The definitions the views table beside the hits holds, when it holds any:
// checked by the database loader as any file is.
void loadTableDefinitions(RecordBook& book, warehouse::HttpTransport& transport,
                          const warehouse::WarehouseAddress& address) {
    std::optional<std::string> definitions;
    try {
        definitions = warehouse::loadDefinitions(transport, address);
    } catch (const warehouse::WarehouseError& error) {
        throw inputError(error.what());
    }
    // With nothing stored beside the hits, the book keeps the definitions it already has.
    if (!definitions) return;
    const ScratchDatabase scratch;
    {
        // The stream has a scope of its own, so the file is closed before the loader opens it. The
        // flush below brings out a write error that buffering would hide.
        std::ofstream out(scratch.path(), std::ios::binary | std::ios::trunc);
        out.write(definitions->data(), static_cast<std::streamsize>(definitions->size()));
        if (!out.flush()) throw inputError("cannot write a temporary file for the view definitions");
    }
    const std::string table = warehouse::viewTableOf(address).qualifiedTable();
    try {
        loadDatabase(book, scratch.path(), AfterLoad::ViewFollows);
    } catch (const CliError& error) {
        std::string reason = error.what();
        // The loader's message may begin with the scratch file's path, which means nothing to the
        // user. The path and the two characters ": " are cut off, and the table is named instead.
        if (reason.rfind(scratch.path() + ": ", 0) == 0) reason = reason.substr(scratch.path().size() + 2);
        throw inputError("the view definitions in " + table + " cannot be used: " + reason);
    }
    // Only its definitions count, whatever else the copy holds: the hits are the table's.
    book.records.clear();
    book.filteredRecords.clear();
    book.rows.clear();
}

}  // namespace

void copyDefinitionsToTable(const std::string& database, const std::string& text) {
    // The address is parsed before the database is loaded, so a mistyped one is refused without
    // reading a large file.
    const warehouse::WarehouseAddress address = warehouseAddress(text);
    RecordBook& book = bookForThisRun();
    loadDatabase(book, database, AfterLoad::ViewFollows);
    // Emptied so that the file stored beside the table carries the definitions without the hits.
    // This touches the book in memory; the save below goes to the scratch file, not to the
    // database.
    book.records.clear();
    book.filteredRecords.clear();
    book.rows.clear();
    const ScratchDatabase scratch;
    saveDatabase(book, scratch.path());
    std::ifstream in(scratch.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto transport = connectWarehouse(address);
    try {
        warehouse::saveDefinitions(*transport, address, bytes);
    } catch (const warehouse::WarehouseError& error) {
        throw inputError(error.what());
    }
}

void attachWarehouse(RecordBook& book, const std::string& text) {
    const warehouse::WarehouseAddress address = warehouseAddress(text);
    if (!viewsFile().empty()) {
        loadDatabase(book, viewsFile(), AfterLoad::ViewFollows);
        // Only its definitions count: the hits are the table's.
        book.records.clear();
        book.filteredRecords.clear();
        book.rows.clear();
    }
    std::shared_ptr<warehouse::HttpTransport> transport = connectWarehouse(address);
    // Tried only without --views, which therefore takes precedence over what the table's own views
    // table holds.
    if (viewsFile().empty()) loadTableDefinitions(book, *transport, address);
    // Recorded once the connection is made and the definitions are loaded, so a failure in either
    // leaves no table attached.
    attached() = Attached{address, transport};
    // The address is captured by value and the transport as a shared pointer, so the function
    // stays usable after this call returns.
    book.rowsElsewhere = [address, transport](RecordBook& each) {
        try {
            warehouse::buildWarehouseRows(each, *transport, address);
        } catch (const warehouse::WarehouseError& error) {
            throw inputError(error.what());
        }
    };
}

}  // namespace trawlex::cli

namespace trawlex::cli {

namespace {

// The connections a report's queries go on at once: the server works each
// query on several cores of its own, so a few side by side fill it.
// TRAWLEX_CLICKHOUSE_CONNECTIONS sets another number (1: one after another).
std::size_t prefetchConnections() {
    const std::string text = fromEnvironment("TRAWLEX_CLICKHOUSE_CONNECTIONS");
    if (text.empty()) return 6;
    char* end = nullptr;
    const long connections = std::strtol(text.c_str(), &end, 10);
    // Takes whole numbers from 1 to 64: "8x" stops at "x" and is refused, as are 0 and 65.
    if (*end != '\0' || connections < 1 || connections > 64) {
        throw usageError("TRAWLEX_CLICKHOUSE_CONNECTIONS must be a number of connections from 1 to 64");
    }
    return static_cast<std::size_t>(connections);
}

// Gives the book back its one connection when the answers fetched ahead go.
struct LiveRowsAgain {
    // A reference, so the book must outlive the guard that prefetchQueries returns.
    RecordBook& book;
    std::function<void(RecordBook&)> live;
    ~LiveRowsAgain() { book.rowsElsewhere = live; }
};

std::function<void(RecordBook&)> rowsThrough(const warehouse::WarehouseAddress& address,
                                             std::shared_ptr<warehouse::HttpTransport> transport) {
    return [address, transport](RecordBook& each) {
        try {
            warehouse::buildWarehouseRows(each, *transport, address);
        } catch (const warehouse::WarehouseError& error) {
            throw inputError(error.what());
        }
    };
}

}  // namespace

// Returns null without running `dryRun` when no table is attached or when one connection is set;
// the book then goes on asking the server directly. Otherwise the rows function changes three
// times: to the recorder for the dry run, to an empty one while the view is put back, then to the
// fetched answers.
std::shared_ptr<void> prefetchQueries(RecordBook& book, const std::function<void()>& dryRun) {
    const Attached& table = attached();
    if (!table.transport || !book.rowsElsewhere) return nullptr;
    const std::size_t connections = prefetchConnections();
    if (connections == 1) return nullptr;
    const warehouse::WarehouseAddress address = table.address;
    // The temporary is copied into the shared object and then destroyed, which runs its destructor
    // here. That is harmless as long as rowsElsewhere is still the live function, so this line
    // must stay ahead of the first replacement. From here on, an exception also restores the live
    // function.
    auto guard = std::make_shared<LiveRowsAgain>(LiveRowsAgain{book, book.rowsElsewhere});
    const ViewType type = book.currentViewType;
    // The view is remembered by name, to be chosen again through selectView; an empty name means
    // there was none to go back to.
    const std::string view = book.currentView ? book.currentView->name : std::string();
    const int filter = book.currentFilter;

    auto recorder = std::make_shared<warehouse::ListingTransport>();
    book.rowsElsewhere = rowsThrough(address, recorder);
    try {
        dryRun();
    } catch (const std::exception&) {
        // Empty answers may take the pass off its usual way; the queries
        // listed so far are still the command's own, and the rest go live.
    }
    // Back to the view and filter set in force before, with no query asked.
    book.rowsElsewhere = [](RecordBook& each) { each.rows.clear(); };
    book.temporaryFilter = nullptr;
    book.currentFilter = filter;
    // Comes after the rows function that merely clears the rows, so that choosing the view again
    // sends no query, and after the filter index is restored.
    if (!view.empty()) book.selectView(type, view);

    // The factory captures the address by value and opens further connections to the same server
    // as they are wanted. The transport passed by reference is kept alive by the static Attached.
    auto prefetched = std::make_shared<warehouse::PrefetchedTransport>(
        *table.transport, recorder->queries(), connections,
        [address]() -> std::unique_ptr<warehouse::HttpTransport> { return connectWarehouse(address); });
    book.rowsElsewhere = rowsThrough(address, prefetched);
    // Although returned as a shared_ptr<void>, it still runs LiveRowsAgain's destructor when the
    // last copy goes, and that puts the live function back.
    return guard;
}

}  // namespace trawlex::cli
