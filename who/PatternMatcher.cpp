// Wraps a compiled PCRE2 pattern that can be moved but has one owner, and matches byte text with
// it. The compiled code is only read while matching; what a match writes to lies in the
// MatchScratch, so threads can share a pattern if each has its own scratch. A pattern that fails
// to compile keeps a message and then matches nothing. The define must stand before pcre2.h, which
// picks its 8-bit functions by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "who/PatternMatcher.h"

#include <pcre2.h>

namespace trawlex {

// A JIT stack of up to 1 MiB: the deepest real rules need far less, and the
// match limits stop a hostile text before the stack grows that far.
struct MatchScratch::Impl {
    // Room for 32 pairs of offsets: the whole match and groups 1 to 31.
    pcre2_match_data* data = pcre2_match_data_create(32, nullptr);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    // With a null callback, PCRE2 takes the last argument as the JIT stack itself.
    Impl() { pcre2_jit_stack_assign(context, nullptr, stack); }
    ~Impl() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
};

MatchScratch::MatchScratch() : p(std::make_unique<Impl>()) {}
MatchScratch::~MatchScratch() = default;

PatternMatcher::PatternMatcher(std::string_view pattern, bool caseless, MatchLimits limits) : limits(limits) {
    int errorCode = 0;
    PCRE2_SIZE offset = 0;
    // UTF is not asked for: user agents are bytes from a log, often not valid UTF-8.
    const uint32_t flags = caseless ? PCRE2_CASELESS : 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                         &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR text[256];
        pcre2_get_error_message(errorCode, text, sizeof text);
        message = std::string(reinterpret_cast<const char*>(text)) + " at offset " + std::to_string(offset);
        return;
    }
    // Without JIT (a platform PCRE2 lacks it for) the interpreter runs the
    // same pattern under the same limits.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
}

bool PatternMatcher::compiles(std::string_view pattern, bool caseless) {
    int errorCode = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* tried = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                      caseless ? PCRE2_CASELESS : 0, &errorCode, &offset, nullptr);
    pcre2_code_free(tried);
    return tried != nullptr;
}

PatternMatcher::~PatternMatcher() { release(); }

// Emptying the source leaves one owner to free the code; the moved-from matcher then matches
// nothing.
PatternMatcher::PatternMatcher(PatternMatcher&& other) noexcept
    : code(other.code), limits(other.limits), message(std::move(other.message)) {
    other.code = nullptr;
}

PatternMatcher& PatternMatcher::operator=(PatternMatcher&& other) noexcept {
    // Without this test, assigning a matcher to itself would free the code it is about to keep.
    if (this != &other) {
        release();
        code = other.code;
        limits = other.limits;
        message = std::move(other.message);
        other.code = nullptr;
    }
    return *this;
}

void PatternMatcher::release() {
    pcre2_code_free(code);
    code = nullptr;
}

bool PatternMatcher::match(std::string_view text, MatchScratch& scratch, std::vector<std::string_view>* groups) const {
    if (!code) return false;
    MatchScratch::Impl& s = scratch.impl();
    // Set again for each match, since one scratch serves patterns with different limits.
    pcre2_set_match_limit(s.context, limits.matchLimit);
    pcre2_set_depth_limit(s.context, limits.depthLimit);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, s.data, s.context);
    if (rc < 0) {
        // Counts matches that ended in an error, such as a reached limit, apart from plain misses;
        // the caller sees false for both.
        if (rc != PCRE2_ERROR_NOMATCH) ++scratch.cutOff;
        return false;
    }
    if (groups) {
        groups->clear();
        uint32_t count = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(s.data);
        const uint32_t pairs = pcre2_get_ovector_count(s.data);
        // The list gets one entry for each group of the pattern plus the whole match, set or not,
        // so a group's number is its index. rc is one more than the highest group set, or 0 when
        // the pairs ran out. For (a)|(b)|(c) on "b", rc is 3: entry 1 is unset, entry 2 is "b",
        // and entry 3 lies beyond rc and stays empty.
        for (uint32_t i = 0; i <= count; ++i) {
            const bool set = i < pairs && i < static_cast<uint32_t>(rc == 0 ? pairs : rc) &&
                             ovector[2 * i] != PCRE2_UNSET;
            // The entries are views into text, valid only as long as the caller keeps it.
            groups->push_back(set ? text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i])
                                  : std::string_view());
        }
    }
    return true;
}

}  // namespace trawlex
