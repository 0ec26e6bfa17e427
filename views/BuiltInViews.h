// Views offered in every database without being stored in it: the record
// book makes its own copies of them (so that sorting one by a heading changes
// that book's copy only) and lists them after the database's own views. A
// database view of the same name and type hides the built-in one; saving a
// built-in view as one's own stores a copy in the database.
#pragma once

#include <string>
#include <vector>

#include "views/ColumnTable.h"
#include "views/ViewDetails.h"

namespace trawlex {

// Fresh copies of the built-in views of a type, in the order they are listed.
std::vector<ViewPtr> makeBuiltInViews(ViewType type);

struct BuiltInViewName {
    ViewType type;
    std::string name;
};
// Whether the built-in view of that type and name shows only the hits of
// crawlers and AI crawlers ("Crawlers"); false for any other name.
bool keepsToCrawlers(ViewType type, const std::string& name);

// Every built-in view, in table order (the desktop's menu of them).
std::vector<BuiltInViewName> builtInViewNames();

}  // namespace trawlex
