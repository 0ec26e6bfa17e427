// What a view chooser (View > Record View..., Summary View..., Visits
// View...) lists for a type: the database's own views first, in their order,
// then the program's built-in views of that type (Browsers, Countries, Days,
// Hours of the Day, ... as features bring them), each under a name the
// database does not already use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

struct ViewChoice {
    std::string name;
    bool builtIn = false;
};

// The built-in views of one feature, by type. A feature adds its source once
// when the program starts; the choosers list them in the order added.
using BuiltInViewSource = std::function<std::vector<std::string>(ViewType)>;
void addBuiltInViews(BuiltInViewSource source);
// No built-in views (the tests' clean start).
void clearBuiltInViews();

std::vector<ViewChoice> viewChoices(const RecordBook& book, ViewType type);

}  // namespace trawlex
