#include "listing/ViewChoices.h"

#include <algorithm>

#include "book/RecordBook.h"

namespace trawlex {

namespace {

std::vector<BuiltInViewSource>& sources() {
    static std::vector<BuiltInViewSource> all;
    return all;
}

}  // namespace

void addBuiltInViews(BuiltInViewSource source) {
    if (source) sources().push_back(std::move(source));
}

void clearBuiltInViews() { sources().clear(); }

std::vector<ViewChoice> viewChoices(const RecordBook& book, ViewType type) {
    std::vector<ViewChoice> choices;
    for (const ViewPtr& view : book.viewsByType[static_cast<std::size_t>(type)]) {
        if (view) choices.push_back({view->name, false});
    }
    const auto taken = [&](const std::string& name) {
        return std::any_of(choices.begin(), choices.end(), [&](const ViewChoice& c) { return c.name == name; });
    };
    for (const BuiltInViewSource& source : sources()) {
        for (std::string& name : source(type)) {
            if (!name.empty() && !taken(name)) choices.push_back({std::move(name), true});
        }
    }
    return choices;
}

}  // namespace trawlex
