// What the Sort Order dialog does, without its window: a copy of a view's
// sort keys and its Reverse setting, written back only on OK.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "views/ViewDetails.h"

namespace trawlex {

class SortOrderEditor {
public:
    explicit SortOrderEditor(ViewPtr view);

    const std::vector<ColumnId>& keys() const { return order; }
    std::vector<std::string> headings() const;
    bool reverse = false;

    bool moveUp(std::size_t index);
    bool moveDown(std::size_t index);
    void confirm() const;

private:
    ViewPtr view;
    std::vector<ColumnId> order;
};

}  // namespace trawlex
