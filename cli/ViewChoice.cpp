#include "cli/ViewChoice.h"

#include <algorithm>
#include <cctype>

#include "book/RecordBook.h"
#include "cli/CliError.h"
#include "core/TextHelpers.h"

namespace trawlex::cli {

namespace {

constexpr ViewType AllTypes[] = {ViewType::Record, ViewType::Summary, ViewType::Visits, ViewType::TotalSummary};

const std::vector<ViewPtr>& viewsOf(const RecordBook& book, ViewType type) {
    return book.viewsByType[static_cast<std::size_t>(type)];
}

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
ViewPtr findViewNamed(const std::vector<ViewPtr>& views, const std::string& name) {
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

std::string allViewNames(const RecordBook& book) {
    std::string list;
    for (ViewType type : AllTypes) {
        for (const ViewPtr& view : viewsOf(book, type)) {
            list += (list.empty() ? "" : ", ") + view->name + " (" + lowerTypeName(type) + ")";
        }
    }
    return list.empty() ? "(none)" : list;
}

ColumnId columnOfView(const ViewDetails& view, const std::string& heading) {
    for (ColumnId column : view.columns) {
        if (compareNoCase(columnInfo(column).heading, heading) == 0) {
            return column;
        }
    }
    throw usageError("--sort: '" + heading + "' is not a column of the view '" + view.name +
                     "' (columns: " + nameList(view.columns, [](ColumnId c) { return columnInfo(c).heading; }) + ")");
}

}  // namespace

const std::vector<std::string>& viewTypeWords() {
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

void chooseFilter(RecordBook& book, const std::string& name) {
    int index = book.findFilter(name);
    for (std::size_t i = 0; index < 0 && i < book.filterSets.size(); ++i) {
        if (compareNoCase(book.filterSets[i]->name, name) == 0) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        throw inputError("no filter set named '" + name +
                         "'; filter sets: " + nameList(book.filterSets, [](const FilterPtr& f) { return f->name; }));
    }
    book.selectFilter(book.filterSets[static_cast<std::size_t>(index)]->name);
    book.applyFilter();
}

void chooseView(RecordBook& book, std::optional<ViewType> type, const std::optional<std::string>& name) {
    if (!type && !name) {
        type = ViewType::TotalSummary;
    }
    if (type) {
        const auto& views = viewsOf(book, *type);
        if (views.empty()) {
            throw inputError("the database holds no " + lowerTypeName(*type) + " views");
        }
        ViewPtr view = name ? findViewNamed(views, *name) : views.front();
        if (!view) {
            throw inputError("no " + lowerTypeName(*type) + " view named '" + *name +
                             "'; views: " + nameList(views, [](const ViewPtr& v) { return v->name; }));
        }
        book.selectView(*type, view->name);
        return;
    }
    for (ViewType each : AllTypes) {
        if (ViewPtr view = findViewNamed(viewsOf(book, each), *name)) {
            book.selectView(each, view->name);
            return;
        }
    }
    throw inputError("no view named '" + *name + "'; views: " + allViewNames(book));
}

void applySortKeys(RecordBook& book, const std::vector<std::string>& headings, bool reverse) {
    ViewDetails& view = *book.currentView;
    std::vector<ColumnId> front;
    for (const std::string& heading : headings) {
        const ColumnId column = columnOfView(view, heading);
        if (std::find(front.begin(), front.end(), column) == front.end()) {
            front.push_back(column);
        }
    }
    if (front.empty() && !reverse) {
        return;
    }
    std::vector<ColumnId> order = front;
    for (ColumnId key : view.sortOrder) {
        if (std::find(front.begin(), front.end(), key) == front.end()) {
            order.push_back(key);
        }
    }
    view.sortOrder = std::move(order);
    view.reverse = reverse;
    book.sortRows();
}

}  // namespace trawlex::cli
