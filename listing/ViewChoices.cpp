#include "listing/ViewChoices.h"

#include "book/RecordBook.h"

namespace trawlex {

std::vector<ViewChoice> viewChoices(const RecordBook& book, ViewType type) {
    std::vector<ViewChoice> choices;
    for (const ViewPtr& view : book.offeredViews(type)) {
        if (view) choices.push_back({view->name, book.isBuiltIn(view)});
    }
    return choices;
}

}  // namespace trawlex
