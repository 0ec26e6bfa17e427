/*
 * Turns the latest byte and record counts into display text and a bar position. update() stores
 * each report and tells whether to redraw; the member getters format what it stored last, while
 * the static functions work from their arguments alone.
 */
#include "ingest/ReadLogProgress.h"

#include <algorithm>

#include "core/TextHelpers.h"

namespace trawlex {

ReadLogProgress::ReadLogProgress(uint64_t fileSize) : fileSize(fileSize) {}

std::string ReadLogProgress::sizeText() const { return "of " + groupThousands(static_cast<unsigned long long>(fileSize)) + " bytes"; }

std::string ReadLogProgress::bytesText() const { return groupThousands(static_cast<unsigned long long>(bytesRead)); }

std::string ReadLogProgress::processedText() const { return std::to_string(processed); }

int ReadLogProgress::barPosition() const {
    if (fileSize == 0) return 0;
    const long double share = static_cast<long double>(bytesRead) / static_cast<long double>(fileSize);
    // Capped before the cast, so a share above 1 gives BarRange: 500 of 2,000 bytes gives 250,
    // 3,000 of 2,000 gives 1,000.
    return static_cast<int>(std::min<long double>(share * BarRange, BarRange));
}

bool ReadLogProgress::update(const ReadProgress& progress, Clock::time_point now) {
    bytesRead = progress.bytesRead;
    processed = progress.processed;
    // The counts are already stored, so a refused report still reaches the getters. lastShown
    // stays put: after a report taken at 0 ms, one at 60 ms is refused and one at 120 ms taken.
    if (shown && now - lastShown < RedrawEvery) return false;
    shown = true;
    lastShown = now;
    return true;
}

std::string ReadLogProgress::processingText(uint64_t linesNotUnderstood) {
    std::string text = "Processing visits...";
    if (linesNotUnderstood > 0) text += " " + notUnderstoodText(linesNotUnderstood);
    return text;
}

std::string ReadLogProgress::notUnderstoodText(uint64_t linesNotUnderstood) {
    if (linesNotUnderstood == 1) return "1 line was not an access-log line.";
    return groupThousands(static_cast<unsigned long long>(linesNotUnderstood)) + " lines were not access-log lines.";
}

namespace {

std::string counted(uint64_t n, const char* one, const char* many) {
    return groupThousands(static_cast<unsigned long long>(n)) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ReadLogProgress::summaryText(const std::string& fileName, const ReadCounts& counts) {
    std::string text = (counts.stopped ? "Stopped reading " : "Read ") + fileName;
    if (!counts.layout.empty()) text += " (" + counts.layout + ")";
    // Raised to 0 before the cast, since a negative count would wrap to a huge unsigned number.
    text += ": " + counted(static_cast<uint64_t>(std::max<int64_t>(counts.processed, 0)), "record", "records") +
            " added";
    if (counts.outOfRange > 0) text += ", " + counted(counts.outOfRange, "line", "lines") + " outside the date range";
    if (counts.notUnderstood > 0) text += ", " + counted(counts.notUnderstood, "line", "lines") + " not understood";
    return text + ".";
}

}  // namespace trawlex
