#include "cli/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "listing/TextEscaping.h"
#include "core/TextHelpers.h"

namespace trawlex::cli {

namespace {

constexpr std::size_t MinBar = 10;
constexpr std::size_t MaxBar = 40;

std::string countText(int64_t n, const char* one, const char* many) {
    return groupThousands(static_cast<unsigned long long>(std::max<int64_t>(n, 0))) + " " + (n == 1 ? one : many);
}

std::string bar(uint64_t done, uint64_t total, std::size_t width) {
    const auto filled = static_cast<std::size_t>(static_cast<double>(done) / static_cast<double>(total) * width);
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
}

// Keeps the end of a long label (the file name) and marks the cut.
std::string fitLabel(const std::string& label, std::size_t width) {
    if (displayWidth(label) <= width) {
        return label;
    }
    if (width <= 3) {
        return std::string(width, '.');
    }
    std::size_t start = label.size() - (width - 3);
    while (start < label.size() && (static_cast<unsigned char>(label[start]) & 0xC0) == 0x80) {
        ++start;  // never cut inside a character
    }
    return "..." + label.substr(start);
}

std::size_t terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

std::string countsText(const ReadProgress& progress, bool sized) {
    std::string info;
    if (sized) {
        const auto percent = static_cast<unsigned>(progress.bytesRead * 100 / progress.fileSize);
        std::string percentText = std::to_string(percent) + "%";
        percentText.insert(0, 4 - std::min<std::size_t>(4, percentText.size()), ' ');  // right-aligned: " 25%"
        info = percentText + "  " + groupThousands(static_cast<unsigned long long>(progress.bytesRead)) + " of " +
               groupThousands(static_cast<unsigned long long>(progress.fileSize)) + " bytes, ";
    } else {
        info = groupThousands(static_cast<unsigned long long>(progress.bytesRead)) + " bytes, ";
    }
    return info + countText(progress.processed, "record", "records");
}

// The widest the counts of this file can become: every byte read, and never
// more records than bytes. Laying the line out for it keeps the bar still.
std::size_t widestCounts(const ReadProgress& progress) {
    ReadProgress end = progress;
    end.bytesRead = progress.fileSize;
    end.processed = std::max<int64_t>(progress.processed, static_cast<int64_t>(progress.fileSize));
    return countsText(end, true).size();
}

}  // namespace

std::string progressLine(std::string_view label, const ReadProgress& progress, std::size_t width) {
    const bool sized = progress.fileSize > 0 && progress.bytesRead <= progress.fileSize;
    const std::string info = countsText(progress, sized);

    // The counts come first, then the bar, and the name takes what is left;
    // a long name gives up room to the bar down to a third of the line.
    const std::string name = terminalText(label);
    std::string barText;
    if (sized) {
        const std::size_t nameRoom = std::min(displayWidth(name) + 1, std::max<std::size_t>(width / 3, 12));
        const std::size_t used = nameRoom + 2 + 1 + widestCounts(progress);  // name, brackets, space, counts
        if (width >= used + MinBar) {
            barText = bar(progress.bytesRead, progress.fileSize, std::min(MaxBar, width - used)) + " ";
        }
    }
    const std::size_t used = barText.size() + info.size() + 1;
    const std::string shownName = width > used + 3 ? fitLabel(name, width - used) : "";
    std::string line = shownName.empty() ? "" : shownName + " ";
    line += barText + info;
    if (line.size() > width) {
        line.resize(width);
    }
    return line;
}

ProgressBar::ProgressBar(bool enabled) : enabled(enabled) {}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::terminalWanted() { return isatty(STDERR_FILENO) == 1; }

void ProgressBar::begin(std::string_view text, uint64_t size) {
    label = std::string(text);
    lastDraw = {};
    if (enabled) {
        ReadProgress start;
        start.fileSize = size;
        draw(start);
    }
}

void ProgressBar::update(const ReadProgress& progress) {
    if (!enabled) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (drawn && now - lastDraw < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw = now;
    draw(progress);
}

void ProgressBar::message(std::string_view text) {
    if (!enabled) {
        return;
    }
    std::string line = fitLabel(terminalText(text), terminalColumns() - 1);
    std::fputs("\r", stderr);
    std::fputs(line.c_str(), stderr);
    std::fputs("\033[K", stderr);
    std::fflush(stderr);
    drawn = true;
}

void ProgressBar::finish() {
    if (enabled && drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        drawn = false;
    }
}

void ProgressBar::draw(const ReadProgress& progress) {
    // One column is left free so the cursor never wraps to the next line.
    const std::string line = progressLine(label, progress, terminalColumns() - 1);
    std::fputs("\r", stderr);
    std::fputs(line.c_str(), stderr);
    std::fputs("\033[K", stderr);
    std::fflush(stderr);
    drawn = true;
}

}  // namespace trawlex::cli
