// One regular expression compiled with PCRE2 (JIT where the platform has
// it), matched under limits: a hostile user agent or rule (nested
// repetition, a text megabytes long) ends its match early instead of
// stalling a view, and the cut-off match counts as no match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace trawlex {

// How far one match may go: PCRE2's match limit (backtracking steps) and
// depth limit. Generous for a real user agent against a real rule.
struct MatchLimits {
    uint32_t matchLimit = 100000;
    uint32_t depthLimit = 2000;
};

// The per-thread scratch a match needs: match data, the match context that
// carries the limits, and the JIT stack. One per thread; matching through
// one from two threads at once is not allowed.
class MatchScratch {
public:
    MatchScratch();
    ~MatchScratch();
    MatchScratch(const MatchScratch&) = delete;
    MatchScratch& operator=(const MatchScratch&) = delete;
    // Counts the matches a limit cut off since construction.
    std::size_t cutOff = 0;

    struct Impl;
    Impl& impl() { return *p; }

private:
    std::unique_ptr<Impl> p;
};

class PatternMatcher {
public:
    // An empty matcher that never matches; error() says why.
    PatternMatcher() = default;
    // Compiles `pattern`; on a refusal valid() is false and error() names it.
    PatternMatcher(std::string_view pattern, bool caseless, MatchLimits limits = {});
    ~PatternMatcher();
    PatternMatcher(PatternMatcher&& other) noexcept;
    PatternMatcher& operator=(PatternMatcher&& other) noexcept;

    bool valid() const { return code != nullptr; }
    // Whether PCRE2 takes the pattern, without the cost of compiling it for matching.
    static bool compiles(std::string_view pattern, bool caseless);
    const std::string& error() const { return message; }

    // Whether `text` matches; on a match `groups` holds group 0..n (an unset
    // group as an empty text). A match cut off by the limits is false and
    // counted in scratch.cutOff.
    bool match(std::string_view text, MatchScratch& scratch, std::vector<std::string_view>* groups = nullptr) const;

private:
    void release();
    ::pcre2_real_code_8* code = nullptr;
    MatchLimits limits;
    std::string message;
};

}  // namespace trawlex
