// What the Read Log progress dialog shows, worked out from the read loop's
// progress reports without the dialog: the byte texts, the bar position, the
// processed count, the status text, and when the window is worth redrawing.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "ingest/LogReader.h"

namespace trawlex {

class ReadLogProgress {
public:
    using Clock = std::chrono::steady_clock;
    // The bar's range is 0 to BarRange.
    static constexpr int BarRange = 1000;
    // A few redraws a second keep the dialog alive without slowing the read.
    static constexpr Clock::duration RedrawEvery = std::chrono::milliseconds(100);

    explicit ReadLogProgress(uint64_t fileSize);

    // "of 12,345,678 bytes"
    std::string sizeText() const;
    std::string bytesText() const;
    std::string processedText() const;
    // bytes read ÷ file size × BarRange, truncated; 0 when the size is not
    // known, and never past the end (a compressed log yields more bytes than
    // its size on disk).
    int barPosition() const;
    // True once more bytes have come than the file holds on disk: a
    // compressed log, whose share read the bar cannot show.
    bool pastTheSize() const { return fileSize != 0 && bytesRead > fileSize; }

    // Takes a report of the read loop. True when the dialog should show it
    // now: the first report, then at most once every RedrawEvery.
    bool update(const ReadProgress& progress, Clock::time_point now);

    // After the loop, while the visits are worked out: "Processing visits...",
    // followed by how many lines were not access-log lines when there were any.
    static std::string processingText(uint64_t linesNotUnderstood);
    // "1 line was not an access-log line." or "N lines were not access-log lines."
    static std::string notUnderstoodText(uint64_t linesNotUnderstood);
    // What the status bar keeps after the read: the file, the layout it was
    // read with, and its counts, in the words of the batch command's read
    // summary: "Read access.log (combined): 3,051 records added." The lines
    // outside the date range and those not understood follow when there were
    // any, and a stopped read says so.
    static std::string summaryText(const std::string& fileName, const ReadCounts& counts);

private:
    uint64_t fileSize;
    uint64_t bytesRead = 0;
    int64_t processed = 0;
    bool shown = false;
    Clock::time_point lastShown;
};

}  // namespace trawlex
