#include "charts/LabelFitting.h"

#include <algorithm>

namespace trawlex {

namespace {

constexpr std::size_t ShortLabel = 5;
constexpr std::string_view Dots = "...";

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character holding byte `at` (at most `at`).
std::size_t backToCharacter(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && isContinuation(text[at])) --at;
    return at;
}

// The start of the first character at or after byte `at`.
std::size_t onToCharacter(std::string_view text, std::size_t at) {
    while (at < text.size() && isContinuation(text[at])) ++at;
    return at;
}

// The label with `step` bytes more gone on each side of the dots than the
// first cut takes: its first `left` bytes, the dots, its last `right`.
struct Cut {
    std::size_t left;
    std::size_t right;
    std::size_t size() const { return left + Dots.size() + right; }
};

Cut cutAt(std::size_t firstLeft, std::size_t firstRight, std::size_t step) {
    return {firstLeft - std::min(step, firstLeft), firstRight - std::min(step, firstRight)};
}

std::string cutText(std::string_view label, Cut cut) {
    const std::size_t left = backToCharacter(label, cut.left);
    const std::size_t right = onToCharacter(label, label.size() - cut.right);
    std::string text(label.substr(0, left));
    text += Dots;
    text += label.substr(right);
    return text;
}

}  // namespace

std::string boundedText(std::string_view text) {
    if (text.size() <= MaxLaidOutBytes) return std::string(text);
    const std::size_t keep = (MaxLaidOutBytes - Dots.size()) / 2;
    return cutText(text, {keep, keep});
}

std::string fitLabel(std::string_view label, int limit, const Canvas& canvas) {
    // Beyond the bound a label cannot fit; it is not measured whole.
    if (label.size() <= ShortLabel) return std::string(label);
    if (label.size() <= MaxLaidOutBytes && canvas.textExtent(std::string(label)).width <= limit) {
        return std::string(label);
    }
    const std::size_t firstLeft = label.size() / 2 - 1;
    const std::size_t firstRight = label.size() - firstLeft - Dots.size();
    // Steps from `low` (the first within the bound) to `high` (the first at
    // five bytes or fewer, taken whether it fits or not).
    std::size_t low = 0;
    if (label.size() > MaxLaidOutBytes) low = (label.size() - MaxLaidOutBytes + 1) / 2;
    std::size_t high = std::max(firstLeft, firstRight);
    for (std::size_t step = high; step > low && cutAt(firstLeft, firstRight, step - 1).size() <= ShortLabel;) {
        high = --step;
    }
    const auto fits = [&](std::size_t step) {
        return canvas.textExtent(cutText(label, cutAt(firstLeft, firstRight, step))).width <= limit;
    };
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (fits(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return cutText(label, cutAt(firstLeft, firstRight, low));
}

}  // namespace trawlex
