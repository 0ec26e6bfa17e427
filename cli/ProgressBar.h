// The progress of a long read, drawn on one line of standard error while it is
// a terminal: bytes read of the file's size and records accepted.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "ingest/LogReader.h"

namespace trawlex::cli {

// The line for one moment of a read, at most `width` columns wide. Without a
// known size (standard input), or when more bytes come than the file holds (a
// compressed log), it shows the bytes read without a bar.
std::string progressLine(std::string_view label, const ReadProgress& progress, std::size_t width);

class ProgressBar {
public:
    // Draws only when `enabled`; terminalWanted() tells whether it should be.
    explicit ProgressBar(bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    static bool terminalWanted();

    // Starts the line of one file; `size` is 0 when unknown.
    void begin(std::string_view label, uint64_t size);
    // Redraws at most ten times a second; the last state is drawn by finish().
    void update(const ReadProgress& progress);
    // Shows what is being done when there is nothing to count, until finish().
    void message(std::string_view text);
    // Removes the line, leaving the cursor where it was before begin().
    void finish();

private:
    void draw(const ReadProgress& progress);

    bool enabled;
    bool drawn = false;
    std::string label;
    std::chrono::steady_clock::time_point lastDraw;
};

}  // namespace trawlex::cli
