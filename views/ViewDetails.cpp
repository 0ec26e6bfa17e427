// The view block of the database file: name, reverse flag, columns, sort keys.
#include "views/ViewDetails.h"

#include <utility>

namespace trawlex {

namespace {

void writeColumns(ArchiveWriter& out, const std::vector<ColumnId>& columns) {
    out.writeU32(static_cast<uint32_t>(columns.size()));
    for (ColumnId c : columns) out.writeU32(static_cast<uint32_t>(c));
}

// Ids outside the table are kept as read: whether a view with such a column
// is acceptable is for the book's loader to decide.
std::vector<ColumnId> readColumns(ArchiveReader& in, const char* what) {
    const uint32_t count = in.readCount(what, 4);
    std::vector<ColumnId> columns;
    columns.reserve(count);
    for (uint32_t i = 0; i < count; ++i) columns.push_back(static_cast<ColumnId>(in.readU32(what)));
    return columns;
}

}  // namespace

void ViewDetails::store(ArchiveWriter& out) const {
    out.writeText(name);
    out.writeBool32(reverse);
    writeColumns(out, columns);
    writeColumns(out, sortOrder);
}

// Reads everything before changing anything, so a truncated block leaves the
// definition as it was.
void ViewDetails::load(ArchiveReader& in) {
    std::string readName = in.readText("view name");
    const bool readReverse = in.readBool32("view reverse flag");
    std::vector<ColumnId> readColumnList = readColumns(in, "view columns");
    std::vector<ColumnId> readSortOrder = readColumns(in, "view sort order");

    name = std::move(readName);
    reverse = readReverse;
    columns = std::move(readColumnList);
    sortOrder = std::move(readSortOrder);
}

}  // namespace trawlex
