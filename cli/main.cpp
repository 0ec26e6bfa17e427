// trawlex-cli: the batch front end over the engine. Each command runs to the
// end or fails with one line on standard error and exit status 1 (a wrong
// command line) or 2 (a file that cannot be read, written or understood).
#include <CLI/CLI.hpp>

#include <exception>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/CliError.h"
#include "cli/ChartCommand.h"
#include "cli/CliMessages.h"
#include "cli/ExportCommand.h"
#include "cli/FilterCommand.h"
#include "cli/ReadCommand.h"
#include "cli/ReportCommand.h"
#include "cli/ShowCommand.h"
#include "cli/ViewCommand.h"
#include "cli/ViewsCommand.h"
#include "cli/WatchCommand.h"

using namespace trawlex::cli;

namespace {

const char* const Footer =
    "Exit status: 0 on success, 1 for a wrong command line, 2 for a file that cannot be read,\n"
    "written or understood. Options are read from the settings of the desktop program;\n"
    "the settings options of each command change them for one run only.\n"
    "\n"
    "Examples:\n"
    "  trawlex-cli read access.log --db site.twx\n"
    "  trawlex-cli views site.twx\n"
    "  trawlex-cli report site.twx -o report.html\n"
    "  trawlex-cli chart site.twx --view \"File Summary\" --first 20 -o top-files.png\n"
    "  # which pages give 404s\n"
    "  trawlex-cli show site.twx --type summary --columns File --include-codes 404\n"
    "  # the search phrases people used\n"
    "  trawlex-cli show site.twx --type summary --columns \"Search String\" --search-engine-only\n"
    "  # the traffic of one day, page by page\n"
    "  trawlex-cli show site.twx --view \"File Summary\" --from 05/01/04 --to 05/01/04";

// CLI11 reports a wrong command line in its own words over two lines; this
// program keeps to one line and names the command whose help explains it.
int usageFailure(const CLI::App& app, const CLI::ParseError& error) {
    if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&error)) {
        printError("a command is required: read, show, views, view, filter, report, chart, watch or export (see '" +
                   app.get_name() +
                   " --help')");
        return ExitUsage;
    }
    // The innermost command given ("filter add") has the help that explains it.
    std::string help = app.get_name();
    const CLI::App* level = &app;
    while (!level->get_subcommands().empty()) {
        level = level->get_subcommands().front();
        help += " " + level->get_name();
    }
    std::string what = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) && what.rfind("A subcommand is required", 0) == 0) {
        const std::vector<const CLI::App*> commands = level->get_subcommands({});
        std::string names;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i]->get_name();
        }
        what = "a command is required after '" + level->get_name() + "': " + names;
    }
    printError(what + " (see '" + help + " --help')");
    return ExitUsage;
}

// The first word must be a command or a request for help: anything else
// would read as "a command is required", which hides the typing mistake.
bool firstWordIsWrong(const CLI::App& app, int argc, char** argv) {
    if (argc < 2) {
        return false;
    }
    const std::string first = argv[1];
    if (first == "-h" || first == "--help" || first == "--version") {
        return false;
    }
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == first) {
            return false;
        }
    }
    const std::string help = "see '" + app.get_name() + " --help'";
    if (first.rfind('-', 0) == 0) {
        printError("unknown option '" + first +
                   "' (options follow the command: read, show, views, view, filter, report, chart, watch or export; " + help + ")");
    } else {
        printError("unknown command '" + first + "' (commands: read, show, views, view, filter, report, chart, watch, export; " + help + ")");
    }
    return true;
}

// Each command with what it was given and how it runs.
struct Command {
    CLI::App* app;
    std::function<void()> run;
};

int run(const std::vector<Command>& commands) {
    try {
        for (const Command& command : commands) {
            if (command.app->parsed()) {
                command.run();
                break;
            }
        }
        return ExitSuccess;
    } catch (const CliError& error) {
        printError(error.what());
        return error.status;
    } catch (const std::bad_alloc&) {
        printError("out of memory");
        return ExitBadInput;
    } catch (const std::exception& error) {
        printError(error.what());
        return ExitBadInput;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    InstalledMessages messages;

    CLI::App app{"Trawlex: web-server access-log analysis from the command line."};
    app.name(ProgramName);
    app.set_version_flag("--version", "trawlex-cli 1.0");
    app.require_subcommand(1);

    ReadArgs readArgs;
    ShowArgs showArgs;
    ViewsArgs viewsArgs;
    ViewArgs viewArgs;
    FilterArgs filterArgs;
    ReportArgs reportArgs;
    ChartArgs chartArgs;
    WatchArgs watchArgs;
    ExportArgs exportArgs;
    const std::vector<Command> commands{
        {addReadCommand(app, readArgs), [&] { runRead(readArgs); }},
        {addShowCommand(app, showArgs), [&] { runShow(showArgs); }},
        {addViewsCommand(app, viewsArgs), [&] { runViews(viewsArgs); }},
        {addViewCommand(app, viewArgs), [&] { runView(viewArgs); }},
        {addFilterCommand(app, filterArgs), [&] { runFilter(filterArgs); }},
        {addReportCommand(app, reportArgs), [&] { runReport(reportArgs); }},
        {addChartCommand(app, chartArgs), [&] { runChart(chartArgs); }},
        {addWatchCommand(app, watchArgs), [&] { runWatch(watchArgs); }},
        {addExportCommand(app, exportArgs), [&] { runExport(exportArgs); }},
    };
    app.footer(Footer);  // set after the commands, which would inherit it

    if (firstWordIsWrong(app, argc, argv)) {
        return ExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForAllHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return usageFailure(app, error);
    }
    return run(commands);
}
