/*
 * Prints the view definitions and filter sets of a database file or a ClickHouse table, or copies
 * them from a file to beside a table. runViews takes one of three ways: with --copy-to it copies,
 * reports and returns; otherwise it attaches the table or loads the file into the run's book. The
 * last two end in writeViewList, which reads the book without changing it. Setting overrides are
 * applied first, ahead of the loading and connecting.
 */
#include "cli/ViewsCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/ViewChoice.h"
#include "cli/WarehouseConnection.h"
#include "listing/TextEscaping.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::cli {

namespace {

// Joins the headings with a comma, so two columns read "Hits, Bytes"; an empty list reads
// "(none)", which keeps the line from ending in nothing.
std::string headings(const std::vector<ColumnId>& columns) {
    std::string text;
    for (ColumnId column : columns) {
        text += (text.empty() ? "" : ", ") + columnInfo(column).heading;
    }
    return text.empty() ? "(none)" : text;
}

// Both marks are two characters wide, so names line up whether current or not.
const char* mark(bool current) { return current ? "* " : "  "; }

}  // namespace

void writeViewList(std::ostream& out, const RecordBook& book) {
    for (ViewType type : AllViewTypes) {
        out << viewTypeName(type) << " views\n";
        const auto views = book.offeredViews(type);
        if (views.empty()) {
            out << "  (none)\n";
        }
        for (const ViewPtr& view : views) {
            // The type is compared as well as the pointer, so the mark appears under the current
            // type's heading alone.
            const bool current = book.currentViewType == type && book.currentView == view;
            out << mark(current) << terminalText(view->name) << (book.isBuiltIn(view) ? " (built in)" : "") << '\n'
                << "      columns: " << headings(view->columns) << '\n'
                << "      sort:    " << headings(view->sortOrder) << (view->reverse ? " (reversed)" : "") << '\n';
        }
        out << '\n';
    }
    out << "Filter sets\n";
    for (std::size_t i = 0; i < book.filterSets.size(); ++i) {
        // The current filter is a signed index. A negative one converts to a huge unsigned value
        // that equals no position, so no set is marked.
        const bool current = static_cast<std::size_t>(book.currentFilter) == i;
        out << mark(current) << terminalText(book.filterSets[i]->name) << '\n';
    }
}

CLI::App* addViewsCommand(CLI::App& app, ViewsArgs& a) {
    CLI::App* views = app.add_subcommand("views", "List the view definitions and filter sets of a database");
    views->add_option("database", a.database, "Database file (.twx), or a clickhouse:// table of hits")
        ->required()
        ->type_name("DB");
    views->add_option("--copy-to", a.copyTo,
                      "Copy the database's views and filter sets beside this ClickHouse table of hits")
        ->type_name("clickhouse://HOST:PORT/DATABASE.TABLE");
    addSettingsOptions(*views, a.settings);
    views->footer(
        "A table's views are those copied beside it (DATABASE.TABLE_views), else the defaults;\n"
        "--views FILE.twx on show, chart and report takes precedence.\n"
        "\n"
        "Examples:\n"
        "  trawlex-cli views site.twx --copy-to clickhouse://127.0.0.1:8123/web.hits\n"
        "  trawlex-cli views clickhouse://127.0.0.1:8123/web.hits");
    return views;
}

void runViews(const ViewsArgs& a) {
    applySettingsOverrides(a.settings);
    RecordBook& book = bookForThisRun();
    const bool table = warehouse::looksLikeWarehouse(a.database);
    // An empty copyTo means the option was not given. The copy loads the database by itself, so
    // this branch returns before the loading below.
    if (!a.copyTo.empty()) {
        if (table) throw usageError("--copy-to copies from a database file (.twx), not from a table");
        copyDefinitionsToTable(a.database, a.copyTo);
        std::cout << "Copied the views and filter sets of " << terminalText(a.database) << " beside "
                  << warehouseAddress(a.copyTo).qualifiedTable() << ".\n";
        std::cout.flush();
        return;
    }
    if (table) {
        attachWarehouse(book, a.database);
    } else {
        loadDatabase(book, a.database);
    }
    writeViewList(std::cout, book);
    std::cout.flush();
    // Tested after the flush, since buffered output may fail only when it is written out, for
    // example to a full disk. Without the test a cut-off list would end as a success.
    if (!std::cout) {
        throw inputError("standard output: write error");
    }
}

}  // namespace trawlex::cli
