/*
 * Compiles an Apache or nginx layout string into an ordered plan and reads log lines by it. The
 * apache and nginx functions walk the layout once and feed a PlanBuilder, which piles up literal
 * text until a field takes it as the text before it; what is left at the end must follow the last
 * field. Reading keeps one position in the line, ends a field where the next literal begins, and
 * hands its text to applyField, the one place where a kind of field becomes a stored value. The
 * JSON reader goes through applyField too.
 */
#include "ingest/FieldPlan.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ingest/LineParser.h"

namespace trawlex {

// The message carries the column too: an empty layout gives "the layout names no field at column
// 1".
LayoutError::LayoutError(std::size_t column, const std::string& reason)
    : std::runtime_error(reason + " at column " + std::to_string(column)), column(column) {}

namespace {

// A request header field of the layout: the ones records keep.
FieldKind headerKind(std::string_view name) {
    // Both spellings count, since the HTTP header itself is spelled "Referer".
    if (sameNoCase(name, "Referer") || sameNoCase(name, "Referrer")) return FieldKind::Referrer;
    if (sameNoCase(name, "User-Agent")) return FieldKind::Agent;
    if (sameNoCase(name, "X-Forwarded-For")) return FieldKind::ForwardedFor;
    if (sameNoCase(name, "Host")) return FieldKind::VirtualHost;
    // A header of another name still becomes a field of the plan, so that reading steps over its
    // text.
    return FieldKind::Skip;
}

// Builds a plan from literal text and fields in the order they come.
class PlanBuilder {
public:
    void text(char c) { pending += c; }
    // Two fields need literal text between them, because read() finds the end of one by searching
    // for the literal after it: in "%h%s" nothing would tell where the address stops. Only the
    // first field may have nothing before it, as it begins with the line.
    void field(FieldKind kind, std::size_t column, int timeFormat = -1) {
        if (!plan.fields.empty() && pending.empty()) {
            throw LayoutError(column, "a field follows the one before it with nothing between them");
        }
        plan.fields.push_back({pending, kind, timeFormat});
        pending.clear();
    }
    // Gives back an index, not a pointer, as the vector may move its elements when a later format
    // is added. A format that TimeFormat refuses is reported at the column of its directive.
    int timeFormat(std::string_view format, std::size_t column) {
        try {
            plan.timeFormats.emplace_back(format);
        } catch (const std::invalid_argument& e) {
            throw LayoutError(column, e.what());
        }
        return static_cast<int>(plan.timeFormats.size() - 1);
    }
    // Takes the text left over as the literal after the last field. Faults of the layout as a
    // whole are reported one column past its end.
    FieldPlan finish(std::size_t length) {
        plan.after = pending;
        if (plan.fields.empty()) throw LayoutError(length + 1, "the layout names no field");
        // The range test relies on the order of FieldKind: the time kinds must stay together, from
        // AccessLogTime to FormattedTime. JsonLine.cpp tests the same range.
        const bool timed = std::any_of(plan.fields.begin(), plan.fields.end(), [](const PlanField& f) {
            return f.kind >= FieldKind::AccessLogTime && f.kind <= FieldKind::FormattedTime;
        });
        if (!timed) throw LayoutError(length + 1, "the layout has no time of the hit");
        // The plan is moved out, so the builder is spent after this call.
        return std::move(plan);
    }

private:
    FieldPlan plan;
    std::string pending;
};

FieldKind apacheTime(std::string_view argument, PlanBuilder& builder, std::size_t column, int& format) {
    // The prefix only says which end of the request is timed, so "begin:sec" is read like "sec",
    // and "begin:" alone like a plain %t.
    for (std::string_view prefix : {"begin:", "end:"}) {
        if (argument.substr(0, prefix.size()) == prefix) argument.remove_prefix(prefix.size());
    }
    if (argument.empty()) return FieldKind::AccessLogTime;
    if (argument == "sec") return FieldKind::EpochSeconds;
    if (argument == "msec") return FieldKind::EpochMillis;
    if (argument == "usec") return FieldKind::EpochMicros;
    // A fraction without its second is no time. Skip lies outside the time kinds, so a layout with
    // nothing but this is refused by finish().
    if (argument == "msec_frac" || argument == "usec_frac") return FieldKind::Skip;
    // Whatever is left is taken as a strftime-like format. Only this path sets `format`; on the
    // others it keeps the caller's -1.
    format = builder.timeFormat(argument, column);
    return FieldKind::FormattedTime;
}

FieldKind apacheKind(char letter, std::string_view argument, PlanBuilder& builder, std::size_t column, int& format) {
    switch (letter) {
    case 'h': case 'a': return FieldKind::Address;
    case 't': return apacheTime(argument, builder, column, format);
    case 'r': return FieldKind::Request;
    case 'm': return FieldKind::Method;
    case 'U': return FieldKind::File;
    case 's': return FieldKind::Status;
    // When a layout has several of these, the last one on the line counts, since each overwrites
    // the size before it.
    case 'b': case 'B': case 'O': return FieldKind::Bytes;
    case 'v': case 'V': return FieldKind::VirtualHost;
    case 'p': return FieldKind::Port;
    case 'D': return FieldKind::ServedMicros;
    // Without a unit, or with "s", the directive counts in seconds.
    case 'T':
        if (argument == "ms") return FieldKind::ServedMillis;
        if (argument == "us") return FieldKind::ServedMicros;
        return FieldKind::ServedSeconds;
    case 'i': return headerKind(argument);
    // Known directives whose value is not kept. They must be listed, because a letter missing here
    // makes the whole layout fail.
    case 'l': case 'u': case 'q': case 'H': case 'I': case 'S': case 'e': case 'n': case 'o': case 'C':
    case 'P': case 'k': case 'X': case 'L': case 'R': case 'f': case 'A': case 'x':
        return FieldKind::Skip;
    default:
        throw LayoutError(column, std::string("%") + letter + ": not a LogFormat directive");
    }
}

// A layout copied from a configuration file keeps its \" escapes.
std::string unescapeConfig(std::string_view format) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Stepping over the backslash and then adding the next character keeps an escaped
        // backslash from starting a second escape: \\" becomes \". A backslash before another
        // character stays as it is.
        if (format[i] == '\\' && i + 1 < format.size() && (format[i + 1] == '"' || format[i + 1] == '\\')) ++i;
        text += format[i];
    }
    return text;
}

FieldKind nginxKind(std::string_view name) {
    struct Known {
        std::string_view name;
        FieldKind kind;
    };
    // nginx writes $msec as seconds with the milliseconds after the point, which is why it is
    // EpochSeconds and not EpochMillis.
    static constexpr Known known[] = {
        {"remote_addr", FieldKind::Address},         {"realip_remote_addr", FieldKind::Address},
        {"time_local", FieldKind::AccessLogTime},    {"time_iso8601", FieldKind::IsoTime},
        {"msec", FieldKind::EpochSeconds},           {"request", FieldKind::Request},
        {"request_method", FieldKind::Method},       {"request_uri", FieldKind::File},
        {"uri", FieldKind::File},                    {"document_uri", FieldKind::File},
        {"status", FieldKind::Status},               {"body_bytes_sent", FieldKind::Bytes},
        {"bytes_sent", FieldKind::Bytes},            {"http_referer", FieldKind::Referrer},
        {"http_user_agent", FieldKind::Agent},       {"host", FieldKind::VirtualHost},
        {"server_name", FieldKind::VirtualHost},     {"http_host", FieldKind::VirtualHost},
        {"request_time", FieldKind::ServedSeconds},  {"http_x_forwarded_for", FieldKind::ForwardedFor},
        {"server_port", FieldKind::Port},
    };
    for (const Known& k : known) {
        if (k.name == name) return k.kind;
    }
    // Unlike an Apache letter, an unknown name is no error: nginx configurations can define
    // variables of their own.
    return FieldKind::Skip;
}

// Setting bit 0x20 turns an ASCII capital into its small letter, so one range test serves both
// cases.
bool isNameChar(char c) { return isDigit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Where the literal text after a field begins, from `from` on. A quote ends
// a quoted field only when no backslash escapes it.
std::size_t literalAt(std::string_view line, std::string_view literal, std::size_t from) {
    // The literal must not be empty, as its first character is looked at. read() sees to that:
    // field() refuses an empty literal between fields, and an empty one after the last field means
    // the rest of the line.
    for (std::size_t at = line.find(literal, from); at != std::string_view::npos; at = line.find(literal, at + 1)) {
        if (literal.front() != '"') return at;
        std::size_t slashes = 0;
        while (at > from + slashes && line[at - 1 - slashes] == '\\') ++slashes;
        // An even number of backslashes are escaped backslashes and leave the quote real; an odd
        // number escapes it. In a\"b" the first quote has one before it and is passed over, the
        // second ends the field.
        if (slashes % 2 == 0) return at;
    }
    return std::string_view::npos;
}

bool allDigits(std::string_view v) { return !v.empty() && std::all_of(v.begin(), v.end(), isDigit); }

// Expects digits only. Capping at every step keeps the sum within 64 bits however long the text
// is: "3000000000" gives 2147483647.
int32_t saturated(std::string_view v) {
    int64_t value = 0;
    for (char c : v) value = std::min<int64_t>(INT32_MAX, value * 10 + (c - '0'));
    return static_cast<int32_t>(value);
}

// A decimal number of seconds (0.123, 12, 1.5e-3 is not written by servers).
bool seconds(std::string_view v, int64_t& micros) {
    std::size_t at = 0;
    // The cap of 2^40 leaves room for the multiplication by 1000000 below.
    int64_t whole = 0;
    while (at < v.size() && isDigit(v[at])) whole = std::min<int64_t>(int64_t{1} << 40, whole * 10 + (v[at++] - '0'));
    if (at == 0) return false;
    int64_t fraction = 0;
    // The scale is what one digit is worth in microseconds, a tenth less at each place: "0.123"
    // adds 100000, 20000 and 3000. From the seventh decimal on digits are read but add nothing.
    int64_t scale = 1000000;
    if (at < v.size() && v[at] == '.') {
        for (++at; at < v.size() && isDigit(v[at]); ++at) {
            if (scale > 1) {
                scale /= 10;
                fraction += (v[at] - '0') * scale;
            }
        }
    }
    // Any other character left over refuses the text, and `micros` is then untouched.
    if (at != v.size()) return false;
    micros = whole * 1000000 + fraction;
    return true;
}

// Cuts at the first two spaces: "GET /a HTTP/1.1" gives method, file and protocol. A request
// without a space is all method, and the parts that are absent are not set.
void readRequest(std::string_view v, LineFields& fields) {
    const std::size_t methodEnd = std::min(v.find(' '), v.size());
    fields.method = v.substr(0, methodEnd);
    if (methodEnd < v.size()) {
        const std::string_view rest = v.substr(methodEnd + 1);
        const std::size_t fileEnd = std::min(rest.find(' '), rest.size());
        fields.file = rest.substr(0, fileEnd);
        if (fileEnd < rest.size()) fields.protocol = rest.substr(fileEnd + 1);
    }
}

// A number where a server writes "-" for none; false when it is neither.
bool numberOrDash(std::string_view v, int32_t& value) {
    if (v == "-") {
        value = 0;
        return true;
    }
    if (!allDigits(v)) return false;
    value = saturated(v);
    return true;
}

bool served(std::string_view v, int64_t perUnit, LineFields& fields) {
    if (v == "-") return true;
    // Fifteen digits times the largest unit used, 1000, still fit in 64 bits. A dash, above,
    // leaves the time served as it was.
    if (!allDigits(v) || v.size() > 15) return false;
    fields.servedMicros = static_cast<int64_t>(std::strtoll(std::string(v).c_str(), nullptr, 10)) * perUnit;
    return true;
}

}  // namespace

bool applyField(FieldKind kind, std::string_view v, LineFields& out, const TimeFormat* format) {
    bool ok = true;
    switch (kind) {
    case FieldKind::Skip: break;
    case FieldKind::Address: out.address = v; break;
    case FieldKind::AccessLogTime: ok = readAccessLogTime(v, out); break;
    case FieldKind::IsoTime: ok = readIsoTime(v, out); break;
    case FieldKind::EpochSeconds: ok = readEpochTime(v, 1, out); break;
    case FieldKind::EpochMillis: ok = readEpochTime(v, 1e3, out); break;
    case FieldKind::EpochMicros: ok = readEpochTime(v, 1e6, out); break;
    // `format` must not be null for this kind. read() passes one, and the JSON key table has no
    // key of this kind.
    case FieldKind::FormattedTime: ok = format->read(v, out); break;
    case FieldKind::Request: readRequest(v, out); break;
    case FieldKind::Method: out.method = v; break;
    case FieldKind::File: out.file = v; break;
    case FieldKind::Status: ok = numberOrDash(v, out.code); break;
    case FieldKind::Bytes: ok = numberOrDash(v, out.bytes); break;
    case FieldKind::Referrer: out.referrer = v; break;
    // The flag is set even when the agent is empty or "-", so it tells that the log has the field,
    // not that the field says something.
    case FieldKind::Agent:
        out.agent = v;
        out.hasAgent = true;
        break;
    // A dash is stored as no host, whereas address, referrer and agent keep the dash as written.
    case FieldKind::VirtualHost: out.virtualHost = v == "-" ? std::string_view() : v; break;
    case FieldKind::ForwardedFor: out.forwardedFor = v; break;
    case FieldKind::ServedMicros: ok = served(v, 1, out); break;
    case FieldKind::ServedMillis: ok = served(v, 1000, out); break;
    case FieldKind::ServedSeconds: ok = v == "-" || seconds(v, out.servedMicros); break;
    // The port is checked though not stored, so text that is neither digits nor a dash fails the
    // line.
    case FieldKind::Port: ok = v == "-" || allDigits(v); break;
    // Never fails a line: a first word that is not a number of seconds leaves the time served
    // alone.
    case FieldKind::Trailing: {
        const std::string_view first = v.substr(0, std::min(v.find(' '), v.size()));
        int64_t micros = 0;
        if (seconds(first, micros)) out.servedMicros = micros;
        break;
    }
    }
    return ok;
}

// The layout "%h %>s" becomes an address with nothing before it, then a status with one space
// before it, and no text after.
FieldPlan FieldPlan::apache(std::string_view rawFormat) {
    const std::string format = unescapeConfig(rawFormat);
    PlanBuilder builder;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            builder.text(format[i]);
            continue;
        }
        const std::size_t column = i + 1;
        ++i;
        // Steps over status conditions and the < and > modifiers, as in %>s or
        // %!200,304{Referer}i; they change when or which value is logged, not its kind.
        while (i < format.size() && (format[i] == '<' || format[i] == '>' || format[i] == '!' || format[i] == ',' ||
                                     isDigit(format[i]))) {
            ++i;
        }
        std::string_view argument;
        if (i < format.size() && format[i] == '{') {
            // A second "{" before the "}" means the first was never closed.
            const std::size_t close = format.find('}', i);
            if (close == std::string::npos || format.find('{', i + 1) < close) {
                throw LayoutError(column, "%" + format.substr(i, format.find(' ', i) - i) + ": no closing brace");
            }
            argument = std::string_view(format).substr(i + 1, close - i - 1);
            i = close + 1;
        }
        if (i >= format.size()) throw LayoutError(column, "the layout ends inside a % directive");
        // A doubled % is one literal percent sign and joins the text the line must contain.
        if (format[i] == '%') {
            builder.text('%');
            continue;
        }
        int timeFormat = -1;
        const FieldKind kind = apacheKind(format[i], argument, builder, column, timeFormat);
        builder.field(kind, column, timeFormat);
    }
    return builder.finish(format.size());
}

FieldPlan FieldPlan::nginx(std::string_view format) {
    PlanBuilder builder;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '$') {
            builder.text(format[i]);
            continue;
        }
        const std::size_t column = i + 1;
        std::string_view name;
        // Braces let a variable be followed directly by a letter or digit of the literal text.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) throw LayoutError(column, "${: no closing brace");
            name = format.substr(i + 2, close - i - 2);
            i = close;
        } else {
            std::size_t end = i + 1;
            while (end < format.size() && isNameChar(format[end])) ++end;
            name = format.substr(i + 1, end - i - 1);
            // Stops on the last character of the name, since the loop steps on by itself.
            i = end - 1;
        }
        // Catches a lone $ as well as braces around something that is no name, such as "${a b}".
        if (name.empty() || !std::all_of(name.begin(), name.end(), isNameChar)) {
            throw LayoutError(column, "$: no variable name");
        }
        builder.field(nginxKind(name), column);
    }
    return builder.finish(format.size());
}

bool FieldPlan::has(FieldKind kind) const {
    return std::any_of(fields.begin(), fields.end(), [kind](const PlanField& f) { return f.kind == kind; });
}

// On false, `out` may already hold the fields read before the mismatch.
bool FieldPlan::read(std::string_view line, LineFields& out) const {
    std::size_t at = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const PlanField& field = fields[f];
        // After the first field this is also what moves past the literal that ended the field
        // before. A line too short for the literal compares as different.
        if (line.compare(at, field.before.size(), field.before) != 0) return false;
        at += field.before.size();
        const std::string& next = f + 1 < fields.size() ? fields[f + 1].before : after;
        std::size_t end;
        if (field.kind == FieldKind::Trailing || (next.empty() && f + 1 == fields.size())) {
            // With no literal to search for, the field takes the rest of the line.
            end = line.size();
        } else if (field.kind == FieldKind::AccessLogTime && at < line.size() && line[at] == '[') {
            // A bracketed time holds a space, so a literal that begins with one would be found
            // inside it; the closing bracket ends it instead and stays in the text. Where the
            // layout writes the bracket itself, as in "[$time_local]", it is part of the literal
            // and the usual search applies.
            end = line.find(']', at);
            end = end == std::string_view::npos ? std::string_view::npos : end + 1;
        } else {
            end = literalAt(line, next, at);
        }
        if (end == std::string_view::npos) return false;
        const std::string_view v = line.substr(at, end - at);
        at = end;
        const TimeFormat* format =
            field.kind == FieldKind::FormattedTime ? &timeFormats[static_cast<std::size_t>(field.timeFormat)] : nullptr;
        const bool ok = applyField(field.kind, v, out, format);
        if (!ok) return false;
    }
    // The rest must equal the closing literal exactly, so extra text at the end fails the line.
    return line.compare(at, std::string_view::npos, after) == 0;
}

}  // namespace trawlex
