// An immutable text held once for the whole run. Records keep their client
// address, referrer and request type this way: those texts repeat across
// thousands of hits, and a handle of one pointer keeps a record small and its
// copy cheap. Equal texts share one pooled copy, so equality is a pointer test.
// The pool also backs the list's cell texts, which must stay valid after use.
#pragma once

#include <string>
#include <string_view>

namespace trawlex {

class PooledText {
public:
    PooledText();
    PooledText(std::string_view text);  // NOLINT: a text converts implicitly
    PooledText(const std::string& text) : PooledText(std::string_view(text)) {}
    PooledText(const char* text) : PooledText(std::string_view(text)) {}

    const std::string& str() const { return *text; }
    operator const std::string&() const { return *text; }  // NOLINT
    std::string_view view() const { return *text; }
    bool empty() const { return text->empty(); }
    std::size_t size() const { return text->size(); }
    // Identity of the text: equal texts have equal keys.
    const void* key() const { return text; }

    friend bool operator==(const PooledText& a, const PooledText& b) { return a.text == b.text; }

private:
    const std::string* text;
};

// The pooled copy of a text; valid until the program ends.
const std::string& pooled(std::string_view text);

}  // namespace trawlex
