// W3C extended log files (IIS and others): a "#Fields:" directive names the
// fields of the lines after it, space-separated, "-" for none, times in UTC.
// A later "#Fields:" line changes them for the lines after it.
#pragma once

#include <string_view>
#include <vector>

#include "ingest/FieldPlan.h"

namespace trawlex {

struct LineFields;

class W3cColumns {
public:
    // Takes the fields of a "#Fields:" line; other directives change nothing.
    // Field names it does not know are read past.
    void directive(std::string_view line);
    // False before any "#Fields:" line, when the line has another number of
    // fields, or when a field does not read as its kind.
    bool read(std::string_view line, LineFields& fields) const;

private:
    enum class Column : uint8_t { Date, Time, Other };
    struct Named {
        Column column;
        FieldKind kind;
    };
    std::vector<Named> columns;
};

}  // namespace trawlex
