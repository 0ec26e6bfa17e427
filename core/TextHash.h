// A hash for maps keyed by text that are looked up by std::string_view
// without making a std::string first (with std::equal_to<> as the equality).
#pragma once

#include <functional>
#include <string_view>

namespace trawlex {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace trawlex
