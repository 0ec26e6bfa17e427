// A named view definition: its columns left to right and its sort keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Archive.h"
#include "views/ColumnTable.h"

namespace trawlex {

class ViewDetails : public Archivable {
public:
    std::string name;
    std::vector<ColumnId> columns;
    std::vector<ColumnId> sortOrder;  // most significant first
    bool reverse = false;

    // The view block: name, reverse, columns, sort keys.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override;
};

using ViewPtr = std::shared_ptr<ViewDetails>;

}  // namespace trawlex
