/*
 * Finds views, filter sets and columns by the names a user types, and makes the chosen ones
 * current in the book. Case is ignored, though for views and filter sets an exact match wins, and
 * a name that is not found becomes a usage error listing what is on offer. Choosing hands the
 * found item's stored name to the book, not the typed one. Sort keys act on the current view, so a
 * view must be chosen before applySortKeys.
 */
#include "cli/ViewChoice.h"

#include <algorithm>
#include <cctype>

#include "book/RecordBook.h"
#include "cli/CliError.h"
#include "core/TextHelpers.h"
#include "views/BuiltInViews.h"

namespace trawlex::cli {

namespace {

// The order matters twice: viewTypeFromWord pairs these with viewTypeWords by position, and
// chooseView searches them from first to last, so a view name held by two types means the earlier
// type.
constexpr ViewType AllTypes[] = {ViewType::Record, ViewType::Summary, ViewType::Visits, ViewType::TotalSummary};

// The database's own views, then the built-in ones.
std::vector<ViewPtr> viewsOf(const RecordBook& book, ViewType type) { return book.offeredViews(type); }

std::string lowerTypeName(ViewType type) {
    std::string name = viewTypeName(type);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

template <typename Items, typename NameOf>
std::string nameList(const Items& items, NameOf nameOf) {
    std::string list;
    for (const auto& item : items) {
        list += (list.empty() ? "" : ", ") + nameOf(item);
    }
    return list.empty() ? "(none)" : list;
}

// The first view named exactly so, else the first whose name differs only in case.
ViewPtr findIn(const std::vector<ViewPtr>& views, const std::string& name) {
    if (ViewPtr exact = RecordBook::findView(views, name)) {
        return exact;
    }
    for (const ViewPtr& view : views) {
        if (compareNoCase(view->name, name) == 0) {
            return view;
        }
    }
    return nullptr;
}

std::string headingList(const std::vector<ColumnId>& columns) {
    return nameList(columns, [](ColumnId c) { return columnInfo(c).heading; });
}

// Only columns the view shows are searched, so rows cannot be sorted by a hidden one.
ColumnId columnOfView(const ViewDetails& view, const std::string& heading) {
    for (ColumnId column : view.columns) {
        if (compareNoCase(columnInfo(column).heading, heading) == 0) {
            return column;
        }
    }
    throw usageError("--sort: '" + heading + "' is not a column of the view '" + view.name +
                     "' (columns: " + headingList(view.columns) + ")");
}

}  // namespace

ViewPtr findViewNamed(const RecordBook& book, ViewType type, const std::string& name) {
    return findIn(viewsOf(book, type), name);
}

std::string viewNames(const RecordBook& book, ViewType type) {
    return nameList(viewsOf(book, type), [](const ViewPtr& v) { return v->name; });
}

std::string allViewNames(const RecordBook& book) {
    std::string list;
    for (ViewType type : AllTypes) {
        for (const ViewPtr& view : viewsOf(book, type)) {
            list += (list.empty() ? "" : ", ") + view->name + " (" + lowerTypeName(type) + ")";
        }
    }
    return list.empty() ? "(none)" : list;
}

// The result is never empty and holds each column once, in the order typed: "bytes,File,Bytes"
// gives Bytes, File.
std::vector<ColumnId> columnsForType(ViewType type, const std::vector<std::string>& headings) {
    std::vector<ColumnId> offered;
    availableColumns(type, offered);
    std::vector<ColumnId> columns;
    for (const std::string& heading : headings) {
        const auto found = std::find_if(offered.begin(), offered.end(), [&](ColumnId c) {
            return compareNoCase(columnInfo(c).heading, heading) == 0;
        });
        if (found == offered.end()) {
            // Looks through all columns only to word the message: a heading that other types may
            // show is told apart from one that does not exist at all.
            bool exists = false;
            for (uint32_t c = 0; c < ColumnCount; ++c) {
                exists = exists || compareNoCase(columnInfo(static_cast<ColumnId>(c)).heading, heading) == 0;
            }
            throw usageError("--columns: " + std::string(exists ? "a " + lowerTypeName(type) + " view cannot show '"
                                                                : "no column is called '") +
                             heading + "' (" + lowerTypeName(type) + " views offer: " + headingList(offered) + ")");
        }
        if (std::find(columns.begin(), columns.end(), *found) == columns.end()) {
            columns.push_back(*found);
        }
    }
    // Reached only when headings is empty, since each heading adds a column, repeats one or
    // throws.
    if (columns.empty()) {
        throw usageError("--columns: no column given (" + lowerTypeName(type) +
                         " views offer: " + headingList(offered) + ")");
    }
    return columns;
}

// The book selects by name, so the view goes to the front of its type's list, where a search from
// the start meets it before a namesake.
void showAdHocView(RecordBook& book, ViewType type, ViewPtr view) {
    auto& list = book.viewsByType[static_cast<std::size_t>(type)];
    list.insert(list.begin(), view);
    book.selectView(type, view->name);
}

const std::vector<std::string>& viewTypeWords() {
    // Must keep the order of AllTypes: "summary" at index 1 stands for AllTypes[1],
    // ViewType::Summary.
    static const std::vector<std::string> words{"record", "summary", "visits", "total"};
    return words;
}

std::optional<ViewType> viewTypeFromWord(std::string_view word) {
    const auto& words = viewTypeWords();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (compareNoCase(words[i], word) == 0) {
            return AllTypes[i];
        }
    }
    return std::nullopt;
}

FilterPtr findFilterSet(const RecordBook& book, const std::string& name) {
    int index = book.findFilter(name);
    // Runs only when the exact search gave a negative index, and stops at the first match because
    // index is then no longer negative.
    for (std::size_t i = 0; index < 0 && i < book.filterSets.size(); ++i) {
        if (compareNoCase(book.filterSets[i]->name, name) == 0) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        throw usageError("no filter set named '" + name +
                         "'; filter sets: " + nameList(book.filterSets, [](const FilterPtr& f) { return f->name; }));
    }
    return book.filterSets[static_cast<std::size_t>(index)];
}

void chooseFilter(RecordBook& book, const std::string& name) {
    book.selectFilter(findFilterSet(book, name)->name);
    book.filterRecords();
}

// A type alone gives its first offered view, a type with a name searches that type only, and a
// name alone searches every type. With neither, the Total Summary type is used.
void chooseView(RecordBook& book, std::optional<ViewType> type, const std::optional<std::string>& name) {
    if (!type && !name) {
        type = ViewType::TotalSummary;
    }
    if (type) {
        const auto views = viewsOf(book, *type);
        if (views.empty()) {
            throw inputError("the database holds no " + lowerTypeName(*type) + " views");
        }
        // front() may be read because an empty list was refused just above.
        ViewPtr view = name ? findIn(views, *name) : views.front();
        if (!view) {
            throw usageError("no " + lowerTypeName(*type) + " view named '" + *name +
                             "'; views: " + viewNames(book, *type));
        }
        book.selectView(*type, view->name);
        return;
    }
    // Only a name without a type gets this far, so *name holds a value.
    for (ViewType each : AllTypes) {
        if (ViewPtr view = findIn(viewsOf(book, each), *name)) {
            book.selectView(each, view->name);
            return;
        }
    }
    throw usageError("no view named '" + *name + "'; views: " + allViewNames(book));
}

bool showsCrawlersOnly(const RecordBook& book) { return book.narrowsToCrawlers(); }

// Changes the current view's own sort order in place, and sorts again only when something was
// asked for.
void applySortKeys(RecordBook& book, const std::vector<std::string>& headings, bool reverse) {
    if (putSortKeysFirst(*book.currentView, headings, reverse)) {
        book.sortRows();
    }
}

// Puts the named columns first and keeps the view's other keys behind them to break ties: with a
// sort order of Hits, File, sorting by File gives File, Hits. Every heading is resolved before the
// view is written to, so an unknown one throws and leaves it unchanged.
bool putSortKeysFirst(ViewDetails& view, const std::vector<std::string>& headings, bool reverse) {
    std::vector<ColumnId> front;
    for (const std::string& heading : headings) {
        const ColumnId column = columnOfView(view, heading);
        if (std::find(front.begin(), front.end(), column) == front.end()) {
            front.push_back(column);
        }
    }
    // With nothing asked for, the view keeps its own reverse flag as well as its keys.
    if (front.empty() && !reverse) {
        return false;
    }
    std::vector<ColumnId> order = front;
    for (ColumnId key : view.sortOrder) {
        if (std::find(front.begin(), front.end(), key) == front.end()) {
            order.push_back(key);
        }
    }
    view.sortOrder = std::move(order);
    // Replaces the view's flag and does not toggle it: sort columns given without --reverse turn
    // off a reversal the view had.
    view.reverse = reverse;
    return true;
}

}  // namespace trawlex::cli
