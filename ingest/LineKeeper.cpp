#include "ingest/LineKeeper.h"

namespace trawlex {

std::string_view lineText(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return raw;
}

LineKind scanKind(std::string_view text, LineFields& fields, const DateTime& readStart, const DateTime& readEnd) {
    if (text.empty()) return LineKind::Empty;
    switch (scanLine(text, fields, readStart, readEnd)) {
    case LineResult::Accepted:
        return LineKind::Accepted;
    case LineResult::OutsideRange:
        return LineKind::OutsideRange;
    case LineResult::NotUnderstood:
        break;
    }
    return LineKind::NotUnderstood;
}

void LineKeeper::report() {
    if (progress) progress(ReadProgress{counts.bytesRead, source.size(), counts.processed});
}

}  // namespace trawlex
