// A fixed ring of recently made texts. The list asks for cell texts on demand
// (a formatted date, a grouped number) and copies each one at once, so a text
// only has to outlive the next few hundred requests, not the run: scrolling a
// million rows then reuses the same few thousand strings instead of keeping
// every distinct text ever shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trawlex {

class TextRing {
public:
    explicit TextRing(std::size_t size);
    // A copy of `text` that stays valid for the next size() - 1 calls.
    const std::string& hold(std::string_view text);
    std::size_t size() const { return slots.size(); }

private:
    std::vector<std::string> slots;
    std::size_t next = 0;
};

// The ring the row classes write their formatted cell texts into.
constexpr std::size_t RecentCellTexts = 4096;
const std::string& recentText(std::string_view text);

}  // namespace trawlex
