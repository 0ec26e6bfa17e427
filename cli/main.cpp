// trawlex-cli: the batch front end over the engine. Each command runs to the
// end or fails with one line on standard error and exit status 1 (a wrong
// command line) or 2 (a file that cannot be read, written or understood).
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "cli/ChartCommand.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/ReadCommand.h"
#include "cli/ReportCommand.h"
#include "cli/ShowCommand.h"
#include "cli/ViewsCommand.h"

using namespace trawlex::cli;

namespace {

const char* const Footer =
    "Exit status: 0 on success, 1 for a wrong command line, 2 for a file that cannot be read,\n"
    "written or understood. Options are read from the settings of the desktop program;\n"
    "the settings options of each command change them for one run only.\n"
    "\n"
    "Examples:\n"
    "  trawlex-cli read access.log --db site.twx\n"
    "  trawlex-cli read --append access.log.1.gz --db site.twx\n"
    "  trawlex-cli show site.twx --view \"File Summary\" --format csv\n"
    "  trawlex-cli views site.twx\n"
    "  trawlex-cli report site.twx -o report.html\n"
    "  trawlex-cli chart site.twx --view \"File Summary\" --first 20 -o top-files.png";

// CLI11 reports a wrong command line in its own words over two lines; this
// program keeps to one line and names the command whose help explains it.
int usageFailure(const CLI::App& app, const CLI::ParseError& error) {
    if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&error)) {
        printError("a command is required: read, show, views, report or chart (see '" + app.get_name() + " --help')");
        return ExitUsage;
    }
    std::string help = app.get_name();
    for (const CLI::App* command : app.get_subcommands()) {
        help += " " + command->get_name();
    }
    printError(std::string(error.what()) + " (see '" + help + " --help')");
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
        printError("unknown option '" + first + "' (options follow the command: read, show, views, report or chart; " + help + ")");
    } else {
        printError("unknown command '" + first + "' (commands: read, show, views, report, chart; " + help + ")");
    }
    return true;
}

struct Commands {
    CLI::App* read;
    const ReadArgs& readArgs;
    CLI::App* show;
    const ShowArgs& showArgs;
    CLI::App* views;
    const ViewsArgs& viewsArgs;
    CLI::App* report;
    const ReportArgs& reportArgs;
    CLI::App* chart;
    const ChartArgs& chartArgs;
};

void runParsed(const Commands& c) {
    if (c.read->parsed()) {
        runRead(c.readArgs);
    } else if (c.show->parsed()) {
        runShow(c.showArgs);
    } else if (c.views->parsed()) {
        runViews(c.viewsArgs);
    } else if (c.report->parsed()) {
        runReport(c.reportArgs);
    } else if (c.chart->parsed()) {
        runChart(c.chartArgs);
    }
}

int run(const Commands& commands) {
    try {
        runParsed(commands);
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
    ReportArgs reportArgs;
    ChartArgs chartArgs;
    CLI::App* read = addReadCommand(app, readArgs);
    CLI::App* show = addShowCommand(app, showArgs);
    CLI::App* views = addViewsCommand(app, viewsArgs);
    CLI::App* report = addReportCommand(app, reportArgs);
    CLI::App* chart = addChartCommand(app, chartArgs);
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
    return run({read, readArgs, show, showArgs, views, viewsArgs, report, reportArgs, chart, chartArgs});
}
