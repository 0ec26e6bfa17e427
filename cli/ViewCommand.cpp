/*
 * Registers `view add` and `view delete` and carries out whichever was parsed. The options write
 * into a ViewArgs that runView reads after parsing, and what the arguments alone can show to be
 * wrong is refused there, before the database is held and loaded. Then addView or deleteView edits
 * one type's list in the loaded book, and the book is saved while the hold lasts. A refusal on the
 * way is thrown as an exception, so saveDatabase is not reached and nothing is written back.
 */
#include "cli/ViewCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/ValueLists.h"
#include "cli/ViewChoice.h"
#include "filters/FilterRules.h"
#include "views/ViewRules.h"

namespace trawlex::cli {

namespace {

void addTypeOption(CLI::App& command, ViewArgs& a) {
    command.add_option("--type", a.type, "View type: record, summary, visits or total")
        ->required()
        ->check(CLI::IsMember(viewTypeWords(), CLI::ignore_case))
        ->type_name("TYPE");
}

void addCommonOptions(CLI::App& command, ViewArgs& a) {
    addNameAndDatabase(command, a.name, "Name of the view", a.database);
    addTypeOption(command, a);
    addSettingsOptions(command, a.settings);
    addNoWaitOption(command, a.noWait);
}

// The enum's value is the index, so the order of ViewType, viewsByType and viewTypeWords has to
// agree. The list is returned by reference because callers add to it and erase from it in place.
std::vector<ViewPtr>& viewList(RecordBook& book, ViewType type) {
    return book.viewsByType[static_cast<std::size_t>(type)];
}

// A copy of the --from view under the new name: its columns, sort order and
// reverse flag as they are.
ViewPtr copiedView(const RecordBook& book, ViewType type, const ViewArgs& a) {
    const ViewPtr source = findViewNamed(book, type, a.from);
    if (!source) {
        throw usageError("--from: no " + viewTypeWords()[static_cast<std::size_t>(type)] + " view named '" + a.from +
                         "'; views: " + viewNames(book, type));
    }
    // The copy path tests for an empty name itself, since it does not go through makeNewView,
    // which is given the name on the other path.
    if (a.name.empty()) throw usageError(ViewNameMissingText);
    // Copies the definition, not the pointer: renaming through a shared pointer to the source
    // would rename the source view too.
    auto view = std::make_shared<ViewDetails>(*source);
    view->name = a.name;
    return view;
}

void addView(RecordBook& book, ViewType type, const ViewArgs& a) {
    ViewPtr view;
    if (!a.from.empty()) {
        view = copiedView(book, type, a);
    } else if (auto refusal = makeNewView(type, columnsForType(type, splitTrimmedList(a.columns)), a.name, view)) {
        throw usageError(*refusal);
    }
    // Views are named on the command line, so a second view of one name
    // could never be chosen.
    if (RecordBook::findView(viewList(book, type), a.name)) {
        throw usageError(nameUsedText(a.name));
    }
    // Done after the copy, so --sort rearranges the keys taken from --from: keys A, B, C with
    // --sort C become C, A, B. Done before the push, so a refused heading leaves the list as it
    // was.
    putSortKeysFirst(*view, splitTrimmedList(a.sortColumns), a.reverse);
    viewList(book, type).push_back(view);
}

void deleteView(RecordBook& book, ViewType type, const ViewArgs& a) {
    std::vector<ViewPtr>& list = viewList(book, type);
    // This refusal depends on the type and the count alone, so it is reported even when the name
    // matches no view.
    if (auto refusal = deleteViewRefusal(type, list.size())) {
        throw usageError(*refusal);
    }
    const ViewPtr view = findViewNamed(book, type, a.name);
    // Must come before the erase: a built-in view is not among the stored ones, and erasing the
    // end() that std::find would then return is undefined.
    if (view && book.isBuiltIn(view)) {
        throw usageError("'" + view->name + "' is a built-in view, which no database stores");
    }
    if (!view) {
        throw usageError(a.database + ": no " + viewTypeWords()[static_cast<std::size_t>(type)] + " view named '" +
                         a.name + "'; views: " + viewNames(book, type));
    }
    list.erase(std::find(list.begin(), list.end(), view));
    // The pointer in `view` keeps the definition alive past the erase, so it can still be compared
    // with the current view.
    if (book.currentView == view) {
        book.currentView = list.front();
    }
}

}  // namespace

CLI::App* addViewCommand(CLI::App& app, ViewArgs& a) {
    CLI::App* view = app.add_subcommand("view", "Add or delete a view definition of a database");
    view->require_subcommand(1);
    a.add = view->add_subcommand("add", "Add a view of your own to a database");
    addCommonOptions(*a.add, a);
    CLI::Option* columns = addListOption(*a.add, "--columns", a.columns, "Its columns (headings), left to right, e.g. \"Search String,Bytes\"",
                  "COLUMNS");
    // Giving both --from and --columns fails at parsing, which leaves runView just the case of
    // neither to refuse.
    a.add->add_option("--from", a.from, "Copy the columns and sort order of this view (built-in views included)")
        ->type_name("VIEW")
        ->excludes(columns);
    addListOption(*a.add, "--sort", a.sortColumns, "Sort by these columns first; a list or repeated", "COLUMNS");
    a.add->add_flag("--reverse", a.reverse, "Reverse the sort order");
    a.add->footer(
        "Summary and visit views always hold Hits and Order (added at the end when not given); a new\n"
        "summary view sorts by Hits first.\n"
        "\n"
        "Example:\n"
        "  trawlex-cli view add \"Search Phrases\" --db site.twx --type summary --columns \"Search String\"\n"
        "  trawlex-cli view add \"My Days\" --db site.twx --type summary --from Days");
    a.remove = view->add_subcommand("delete", "Delete a view from a database");
    addCommonOptions(*a.remove, a);
    return view;
}

void runView(const ViewArgs& a) {
    applySettingsOverrides(a.settings);
    const ViewType type = *viewTypeFromWord(a.type);
    if (a.add->parsed() && a.from.empty() && a.columns.empty()) {
        throw usageError("view add: give --columns or --from");
    }
    if (a.add->parsed() && a.from.empty()) {
        // The name and the columns are checked before a large file is read.
        ViewPtr check;
        // The view made here is thrown away; addView makes it again once the book is loaded. With
        // --from this check is skipped, because the source view may be in the database not yet
        // read.
        if (auto refusal = makeNewView(type, columnsForType(type, splitTrimmedList(a.columns)), a.name, check)) {
            throw usageError(*refusal);
        }
        putSortKeysFirst(*check, splitTrimmedList(a.sortColumns), a.reverse);
    }
    RecordBook& book = bookForThisRun();
    // Held before the load and until the function returns, so load, edit and save fall within one
    // hold.
    const HeldDatabase held(a.database, a.noWait);
    loadDatabase(book, a.database);
    if (a.add->parsed()) {
        addView(book, type, a);
    } else {
        deleteView(book, type, a);
    }
    saveDatabase(book, held);
    printStatus(std::string(a.add->parsed() ? "Added" : "Deleted") + " the " + viewTypeName(type) + " view '" +
                a.name + "'. Saved " + a.database + ".");
}

}  // namespace trawlex::cli
