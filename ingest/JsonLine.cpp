// A small strict JSON reader that makes no copies: it walks the line once,
// with the path of keys to the value in hand (at most three deep are named),
// and gives each string or number it meets as a view into the line.
#include "ingest/JsonLine.h"

#include <array>

#include "ingest/FieldPlan.h"
#include "ingest/LineParser.h"

namespace trawlex {

namespace {

constexpr int MaxDepth = 32;     // deeper nesting is refused, never recursed into
constexpr int NamedDepth = 3;    // request.headers.User-Agent

enum class Type { String, Number, Other };

// Paths shorter than three keys are filled up with empty names, which known() relies on.
struct KnownKey {
    std::array<std::string_view, NamedDepth> path;
    FieldKind kind;
    bool numberAllowed;  // a number may stand for it (status: 200 or "200")
    bool stringAllowed;
};

// "request" is both a value of its own (a request line) and an object with keys below it; the
// paths differ, so both forms are read. Names must match in letter case. When a line has several
// keys of one kind, the last one read counts.
constexpr KnownKey Known[] = {
    {{"remote_addr"}, FieldKind::Address, false, true},
    {{"remote_ip"}, FieldKind::Address, false, true},
    {{"client_ip"}, FieldKind::Address, false, true},
    {{"request", "remote_ip"}, FieldKind::Address, false, true},
    {{"request", "client_ip"}, FieldKind::Address, false, true},
    {{"time_local"}, FieldKind::AccessLogTime, false, true},
    {{"time_iso8601"}, FieldKind::IsoTime, false, true},
    {{"time"}, FieldKind::IsoTime, false, true},
    {{"timestamp"}, FieldKind::IsoTime, false, true},
    {{"@timestamp"}, FieldKind::IsoTime, false, true},
    {{"ts"}, FieldKind::EpochSeconds, true, false},
    {{"msec"}, FieldKind::EpochSeconds, true, true},
    {{"request"}, FieldKind::Request, false, true},
    {{"method"}, FieldKind::Method, false, true},
    {{"request_method"}, FieldKind::Method, false, true},
    {{"request", "method"}, FieldKind::Method, false, true},
    {{"uri"}, FieldKind::File, false, true},
    {{"request_uri"}, FieldKind::File, false, true},
    {{"request", "uri"}, FieldKind::File, false, true},
    {{"status"}, FieldKind::Status, true, true},
    {{"body_bytes_sent"}, FieldKind::Bytes, true, true},
    {{"bytes_sent"}, FieldKind::Bytes, true, true},
    {{"size"}, FieldKind::Bytes, true, true},
    {{"http_referer"}, FieldKind::Referrer, false, true},
    {{"http_referrer"}, FieldKind::Referrer, false, true},
    {{"referer"}, FieldKind::Referrer, false, true},
    {{"request", "headers", "Referer"}, FieldKind::Referrer, false, true},
    {{"http_user_agent"}, FieldKind::Agent, false, true},
    {{"user_agent"}, FieldKind::Agent, false, true},
    {{"request", "headers", "User-Agent"}, FieldKind::Agent, false, true},
    {{"host"}, FieldKind::VirtualHost, false, true},
    {{"http_host"}, FieldKind::VirtualHost, false, true},
    {{"server_name"}, FieldKind::VirtualHost, false, true},
    {{"request", "host"}, FieldKind::VirtualHost, false, true},
    {{"request_time"}, FieldKind::ServedSeconds, true, true},
    {{"duration"}, FieldKind::ServedSeconds, true, false},
    {{"http_x_forwarded_for"}, FieldKind::ForwardedFor, false, true},
    {{"request", "headers", "X-Forwarded-For"}, FieldKind::ForwardedFor, false, true},
};

// A recursive descent over one cursor, `at`: each method reads its piece and moves past it, or
// returns false, which refuses the whole line. Values are stored as they are met, so a line
// refused near its end has already set some fields.
class Reader {
public:
    Reader(std::string_view line, LineFields& fields) : text(line), fields(fields) {}

    // Besides being one object with nothing but white space after it, the line must have given a
    // time that could be read.
    bool object() {
        space();
        if (at >= text.size() || text[at] != '{' || !value(0)) return false;
        space();
        return at == text.size() && timed;
    }

private:
    void space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    // Leaves the cursor alone when the character differs, so it also serves for optional parts
    // such as a sign.
    bool take(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool word(std::string_view w) {
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    }
    static bool isHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

    // The text between the quotes, as written.
    bool string(std::string_view& out) {
        if (!take('"')) return false;
        const std::size_t start = at;
        while (at < text.size()) {
            // Unsigned, so that UTF-8 bytes from 0x80 on are not negative and taken for control
            // characters.
            const auto c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                out = text.substr(start, at - start);
                ++at;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++at >= text.size()) return false;
                const char e = text[at];
                if (e == 'u') {
                    // All four hex digits must lie within the line before they are looked at.
                    if (at + 4 >= text.size()) return false;
                    for (int i = 1; i <= 4; ++i) {
                        if (!isHex(text[at + static_cast<std::size_t>(i)])) return false;
                    }
                    // Stops on the last hex digit; the step at the end of the loop passes it.
                    at += 4;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
            ++at;
        }
        return false;
    }

    bool digits() {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    }
    bool number(std::string_view& out) {
        const std::size_t start = at;
        take('-');
        // JSON allows no further digit after a leading zero. "012" reads as 0, and the 1 left over
        // fails the caller, which expects a comma or a closing bracket.
        if (take('0')) {
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits()) return false;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        out = text.substr(start, at - start);
        return true;
    }

    const KnownKey* known(int depth) const {
        if (depth > NamedDepth) return nullptr;
        for (const KnownKey& k : Known) {
            bool same = true;
            for (int i = 0; i < NamedDepth && same; ++i) {
                // Beyond the depth in hand the table's path must be empty, so request.method is
                // not taken for plain "request". The reader's own path is not compared there, as
                // it may still hold keys of an earlier sibling.
                same = i < depth ? k.path[static_cast<std::size_t>(i)] == path[static_cast<std::size_t>(i)]
                                 : k.path[static_cast<std::size_t>(i)].empty();
            }
            if (same) return &k;
        }
        return nullptr;
    }

    // A value found at the path of `depth` keys.
    bool found(int depth, Type type, std::string_view v) {
        const KnownKey* key = known(depth);
        // Unknown keys are passed over, whatever their value.
        if (!key) return true;
        // A known key with the wrong type refuses the line: "ts" as a string, "uri" as a number,
        // or true and false for any of them.
        if ((type == Type::Number && !key->numberAllowed) || (type == Type::String && !key->stringAllowed) ||
            type == Type::Other) {
            return false;
        }
        if (!applyField(key->kind, v, fields)) return false;
        // Relies on the time kinds standing together in FieldKind, as PlanBuilder::finish() does.
        if (key->kind >= FieldKind::AccessLogTime && key->kind <= FieldKind::FormattedTime) timed = true;
        return true;
    }

    // `depth` is the number of keys that lead to the value, 0 for the whole line. Objects and
    // lists are walked without a lookup of their own; only what they hold can match a known key.
    bool value(int depth) {
        if (at >= text.size()) return false;
        std::string_view v;
        switch (text[at]) {
        case '{': return members(depth);
        case '[': return elements(depth);
        case '"': return string(v) && found(depth, Type::String, v);
        case 't': return word("true") && found(depth, Type::Other, {});
        case 'f': return word("false") && found(depth, Type::Other, {});
        case 'n': return word("null");  // a key logged as null is as good as absent
        default: return number(v) && found(depth, Type::Number, v);
        }
    }

    bool members(int depth) {
        if (depth >= MaxDepth) return false;
        take('{');
        space();
        if (take('}')) return true;
        // After a comma another key must follow, so a comma before the closing brace fails in
        // string().
        do {
            space();
            std::string_view key;
            if (!string(key)) return false;
            space();
            if (!take(':')) return false;
            space();
            // Each key replaces its sibling before it. For request.headers.User-Agent the three
            // slots are filled one level at a time and the value is looked up at depth 3; deeper
            // keys need no slot, as known() gives up beyond that.
            if (depth < NamedDepth) path[static_cast<std::size_t>(depth)] = key;
            if (!value(depth + 1)) return false;
            space();
        } while (take(','));
        return take('}');
    }

    // Caddy logs each header as a list of its values: the first one counts.
    bool elements(int depth) {
        if (depth >= MaxDepth || depth == 0) return false;
        take('[');
        space();
        if (take(']')) return true;
        bool first = true;
        do {
            space();
            // A string at the head of the list is looked up at the list's own depth, as if it
            // stood there without brackets.
            if (first && at < text.size() && text[at] == '"') {
                std::string_view v;
                if (!string(v) || !found(depth, Type::String, v)) return false;
            } else if (!value(NamedDepth + 1 + depth)) {
                return false;
            }
            first = false;
            space();
        } while (take(','));
        return take(']');
    }

    std::string_view text;
    LineFields& fields;
    std::size_t at = 0;
    // Only the slots below the current depth are valid.
    std::array<std::string_view, NamedDepth> path{};
    bool timed = false;
};

}  // namespace

bool readJsonLine(std::string_view line, LineFields& fields) {
    // Turns away a line that cannot be an object by its first character, before a Reader is set
    // up.
    if (line.empty() || (line.front() != '{' && line.front() != ' ' && line.front() != '\t')) return false;
    return Reader(line, fields).object();
}

}  // namespace trawlex
