/*
 * Adds, deletes or selects a filter set kept in a database file. The three subcommands share one
 * FilterArgs, and the one that was parsed decides the action. runFilter builds a new set before it
 * loads anything, lets doFilterCommand change the loaded book in memory, and then saves it. A
 * refusal is thrown before the save, so the file is not rewritten.
 */
#include "cli/FilterCommand.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "book/RecordBook.h"
#include "cli/BookInput.h"
#include "cli/CliError.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/ViewChoice.h"
#include "filters/FilterRules.h"
#include "settings/Options.h"

namespace trawlex::cli {

namespace {

void addCommonOptions(CLI::App& command, FilterArgs& a) {
    addNameAndDatabase(command, a.name, "Name of the filter set", a.database);
    addSettingsOptions(command, a.settings);
    addNoWaitOption(command, a.noWait);
}

// A set as the Filter dialog's New makes it, or with "All" off and nothing
// set but the criteria given.
Filter newFilter(const FilterArgs& a) {
    // Names the drill-down option at fault: with --referrer given, the message begins "--referrer
    // cannot be kept".
    if (const std::string kept = unsavedCriterion(a.criteria); !kept.empty()) {
        throw usageError(kept + " cannot be kept in a saved filter set (the database keeps dates, files, "
                                "domains, codes, virtual hosts, crawlers, countries, agent classes and the "
                                "check boxes); give it to show instead");
    }
    Filter filter;
    if (anyCriterionGiven(a.criteria)) {
        filter = criteriaBase(nullptr);
        applyCriteria(a.criteria, filter, options().dateFormat);
    }
    filter.name = a.name;
    return filter;
}

int indexOf(const RecordBook& book, const FilterPtr& set) {
    for (std::size_t i = 0; i < book.filterSets.size(); ++i) {
        // Compares pointers, not names, so it finds the very set that was looked up.
        if (book.filterSets[i] == set) return static_cast<int>(i);
    }
    return -1;
}

// `made` is set only for "add"; without it the action is delete or select. Returns the sentence
// that runFilter prints as the status.
std::string doFilterCommand(RecordBook& book, const FilterArgs& a, const Filter* made) {
    if (made) {
        if (auto refusal = filterNameRefusal(book.filterSets, made->name)) {
            throw usageError(*refusal);
        }
        // The new set goes to the end, so the index of the current set stays right and adding does
        // not select.
        book.filterSets.push_back(std::make_shared<Filter>(*made));
        return "Added the filter set '" + a.name + "'";
    }
    // Asked before the name is looked up, so a list that may not lose a set is refused whatever
    // name was given.
    if (a.remove->parsed()) {
        if (auto refusal = deleteFilterRefusal(book.filterSets)) {
            throw usageError(*refusal);
        }
    }
    FilterPtr set;
    try {
        set = findFilterSet(book, a.name);
    } catch (const CliError& error) {
        // Puts the database's path before the message and keeps the status.
        throw CliError(error.status, a.database + ": " + error.what());
    }
    const int index = indexOf(book, set);
    if (a.select->parsed()) {
        book.currentFilter = index;
        return "Made the filter set '" + set->name + "' current";
    }
    // `set` still shares ownership, so its name can be read for the message after the erase.
    book.filterSets.erase(book.filterSets.begin() + index);
    // The dialog shows the first set after a delete; a current set later in
    // the list moves up with it.
    if (book.currentFilter == index) {
        book.currentFilter = 0;
    } else if (book.currentFilter > index) {
        // With set 3 current and set 1 deleted, the current set is now at 2. A current set before
        // the deleted one keeps its index.
        --book.currentFilter;
    }
    return "Deleted the filter set '" + set->name + "'";
}

}  // namespace

CLI::App* addFilterCommand(CLI::App& app, FilterArgs& a) {
    CLI::App* filter = app.add_subcommand("filter", "Add, delete or select a filter set of a database");
    // Exactly one subcommand must be given, which is why doFilterCommand can take what is neither
    // add nor select as a delete.
    filter->require_subcommand(1);
    a.add = filter->add_subcommand("add", "Add a filter set with the criteria given");
    addCommonOptions(*a.add, a);
    addFilterCriteriaOptions(*a.add, a.criteria);
    a.add->footer(
        "Without criteria the set counts every hit, as a new set of the Filter dialog does.\n"
        "\n"
        "Example:\n"
        "  trawlex-cli filter add \"Errors\" --db site.twx --include-codes 404,500");
    a.remove = filter->add_subcommand("delete", "Delete a filter set");
    addCommonOptions(*a.remove, a);
    a.select = filter->add_subcommand("select", "Make a filter set the current one");
    addCommonOptions(*a.select, a);
    return filter;
}

void runFilter(const FilterArgs& a) {
    applySettingsOverrides(a.settings);
    std::optional<Filter> made;
    if (a.add->parsed()) {
        made = newFilter(a);  // checked before a large file is read
    }
    RecordBook& book = bookForThisRun();
    // Taken before the load and kept until after the save, so reading, changing and writing fall
    // under one hold.
    const HeldDatabase held(a.database, a.noWait);
    loadDatabase(book, a.database);
    const std::string done = doFilterCommand(book, a, made ? &*made : nullptr);
    saveDatabase(book, held);
    printStatus(done + ". Saved " + a.database + ".");
}

}  // namespace trawlex::cli
