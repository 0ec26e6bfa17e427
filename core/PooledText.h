// An immutable text held once in a pool (core/TextPool.h). Records keep their
// client address, referrer and request type this way: those texts repeat
// across thousands of hits, and a handle of one pointer keeps a record small
// and its copy cheap. Equal texts of one pool share one copy, so equality is
// a pointer test; a record book's texts all come from its own pool.
// (The list's formatted cell texts live in a ring instead: core/TextRing.h.)
#pragma once

#include <string>
#include <string_view>

namespace trawlex {

class ConcurrentInterner;

class PooledText {
public:
    PooledText();
    // Pools the text in the active pool.
    PooledText(std::string_view text);  // NOLINT: a text converts implicitly
    // Pools the text through one thread's interner of a pool being filled by several.
    PooledText(std::string_view text, ConcurrentInterner& into);
    PooledText(const std::string& text) : PooledText(std::string_view(text)) {}
    PooledText(const char* text) : PooledText(std::string_view(text)) {}

    const std::string& str() const { return *text; }
    operator const std::string&() const { return *text; }  // NOLINT
    std::string_view view() const { return *text; }
    bool empty() const { return text->empty(); }
    std::size_t size() const { return text->size(); }
    // Identity of the text: equal texts of one pool have equal keys.
    const void* key() const { return text; }

    friend bool operator==(const PooledText& a, const PooledText& b) { return a.text == b.text; }

private:
    const std::string* text;
};

// The copy of a text in the lasting pool; valid until the program ends. The
// list's cell texts come from here.
const std::string& pooled(std::string_view text);

}  // namespace trawlex
