/*
 * Sorts a line into the kinds the read loops count, and reports their progress.
 */
#include "ingest/LineKeeper.h"

#include <stdexcept>
#include <string>

namespace trawlex {

void throwLongLine(uint64_t lineNumber) {
    throw std::runtime_error("Line " + std::to_string(lineNumber) + " is longer than 64 MiB: this is not an access log");
}

std::string_view lineText(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return raw;
}

LineKind scanKind(std::string_view text, const LineLayout& layout, LineFields& fields, const DateTime& readStart,
                  const DateTime& readEnd) {
    if (text.empty()) return LineKind::Empty;
    const LineResult result =
        layout.isAccessLog() ? scanLine(text, fields, readStart, readEnd) : layout.scan(text, fields, readStart, readEnd);
    if (result == LineResult::Accepted && fields.virtualHost.empty()) fields.virtualHost = layout.fileHost;
    switch (result) {
    case LineResult::Accepted:
        return LineKind::Accepted;
    case LineResult::OutsideRange:
        return LineKind::OutsideRange;
    // Empty makes keep() return before it counts the line, though the line number has already
    // advanced.
    case LineResult::Directive:
        return LineKind::Empty;
    case LineResult::NotUnderstood:
        break;
    }
    return LineKind::NotUnderstood;
}

void LineKeeper::report() {
    // keep() adds length() + 1 for a line, so 100 characters ending in CR LF add 101 of their 102
    // bytes, and empty lines add none: bytesRead can stay below source.size().
    if (progress) progress(ReadProgress{counts.bytesRead, source.size(), counts.processed});
}

}  // namespace trawlex
