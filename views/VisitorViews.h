// The views of who visits, offered in every database without being stored
// in it: "Browsers", "Operating Systems", "Devices", "Crawlers" (the hits of
// crawlers and AI crawlers, by agent) and "Countries". Saving one as one's
// own view stores it like any other.
#pragma once

#include <string>
#include <vector>

#include "views/ColumnTable.h"
#include "views/ViewDetails.h"

namespace trawlex {

struct BuiltInView {
    const char* name;
    ViewType type;
    std::vector<ColumnId> columns;
    std::vector<ColumnId> sortOrder;
    bool crawlersOnly;  // shows only the hits of crawlers and AI crawlers
};

const std::vector<BuiltInView>& visitorViews();
// The built-in view named so (case ignored); null when none is.
const BuiltInView* findVisitorView(const std::string& name);
// A view definition of it, to show or to store.
ViewPtr makeView(const BuiltInView& builtIn);

}  // namespace trawlex
