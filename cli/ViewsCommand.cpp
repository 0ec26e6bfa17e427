#include "cli/ViewsCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/ViewChoice.h"
#include "listing/TextEscaping.h"

namespace trawlex::cli {

namespace {

std::string headings(const std::vector<ColumnId>& columns) {
    std::string text;
    for (ColumnId column : columns) {
        text += (text.empty() ? "" : ", ") + columnInfo(column).heading;
    }
    return text.empty() ? "(none)" : text;
}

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
            const bool current = book.currentViewType == type && book.currentView == view;
            out << mark(current) << terminalText(view->name) << (book.isBuiltIn(view) ? " (built in)" : "") << '\n'
                << "      columns: " << headings(view->columns) << '\n'
                << "      sort:    " << headings(view->sortOrder) << (view->reverse ? " (reversed)" : "") << '\n';
        }
        out << '\n';
    }
    out << "Filter sets\n";
    for (std::size_t i = 0; i < book.filterSets.size(); ++i) {
        const bool current = static_cast<std::size_t>(book.currentFilter) == i;
        out << mark(current) << terminalText(book.filterSets[i]->name) << '\n';
    }
}

CLI::App* addViewsCommand(CLI::App& app, ViewsArgs& a) {
    CLI::App* views = app.add_subcommand("views", "List the view definitions and filter sets of a database");
    views->add_option("database", a.database, "Database file (.twx)")->required()->type_name("DB");
    addSettingsOptions(*views, a.settings);
    return views;
}

void runViews(const ViewsArgs& a) {
    applySettingsOverrides(a.settings);
    RecordBook& book = bookForThisRun();
    loadDatabase(book, a.database);
    writeViewList(std::cout, book);
    std::cout.flush();
    if (!std::cout) {
        throw inputError("standard output: write error");
    }
}

}  // namespace trawlex::cli
