// What a view chooser (View > Record View..., Summary View..., Visits
// View...) lists for a type: the database's own views first, in their order,
// then the program's built-in views of that type (Days, Hours of the Day,
// ...) whose names the database does not already use.
#pragma once

#include <string>
#include <vector>

#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

struct ViewChoice {
    std::string name;
    bool builtIn = false;
};

// The views the book offers for the type (RecordBook::offeredViews), each
// marked built in or the database's own.
std::vector<ViewChoice> viewChoices(const RecordBook& book, ViewType type);

}  // namespace trawlex
