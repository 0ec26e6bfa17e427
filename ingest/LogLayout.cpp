/*
 * Decides how the lines of a log file are read and turns each line into fields and a verdict. A
 * setting held in this file's own state, or a trial of the candidate layouts on the first lines,
 * leads to one LineLayout object per file. Its scan then either passes the line to scanLine or
 * fills the fields itself and ends in finish, which applies the forwarded client, the time zone
 * and the read range, in that order. The host patterns kept beside the setting give a file its
 * virtual host from its name. Settings have to be in place before a read begins, since layouts are
 * built from them and scan consults them.
 */
#include "ingest/LogLayout.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ingest/FieldPlan.h"
#include "ingest/JsonLine.h"
#include "ingest/TimeZones.h"
#include "ingest/W3cLayout.h"

namespace trawlex {

namespace {

LayoutSetting currentLayout;
// finish looks at this for the lines it handles, on scanning threads too when a read is parallel,
// and no lock guards it, so it must not change during a read.
bool forwardedClients = false;
std::vector<std::pair<std::string, std::string>> hostPatterns;  // pattern, host

// A glob with * (any run) and ? (any one character), over the whole name.
bool globMatches(std::string_view pattern, std::string_view name) {
    // `star` is the place of the last * met and `resume` the name position up to which that * has
    // swallowed characters. Only the last * is ever retried, so two positions are enough and there
    // is no recursion.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // A mismatch after a * lets that * take one more character and tries the rest of the
            // pattern again. With "*.log" and "a.log.log" the first ".log" fits but the name goes
            // on, so `resume` moves up until the second ".log" ends both together.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so the match holds only if nothing but stars, which may stand for
    // no characters, was left of the pattern.
    return p == pattern.size();
}

// The result is a view into the caller's text. A carriage return is cut at the end only, where
// splitting CRLF text at the line feed leaves it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Own has no entry: presetName falls through to its default text for it, and layoutSettingFrom
// cannot mistake that text for a preset. The array size has to grow with the list.
constexpr std::array<std::pair<LayoutPreset, std::string_view>, 7> PresetNames = {{
    {LayoutPreset::Automatic, "automatic"},
    {LayoutPreset::Common, "common"},
    {LayoutPreset::Combined, "combined"},
    {LayoutPreset::VhostCombined, "vhost_combined"},
    {LayoutPreset::CombinedTrailing, "combined+trailing"},
    {LayoutPreset::W3c, "w3c"},
    {LayoutPreset::JsonLines, "json"},
}};

constexpr std::string_view CommonFormat = R"(%h %l %u %t "%r" %>s %b)";
constexpr std::string_view CombinedFormat = R"(%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")";
constexpr std::string_view VhostCombinedFormat = R"(%v:%p %h %l %u %t "%r" %>s %O "%{Referer}i" "%{User-Agent}i")";

// One % anywhere makes the text an Apache format, even if it also holds a $. Text with neither
// sign goes to the Apache parser as well.
bool isNginxLayout(std::string_view text) {
    const std::size_t dollar = text.find('$');
    return dollar != std::string_view::npos && text.find('%') == std::string_view::npos;
}

FieldPlan planOf(std::string_view own) { return isNginxLayout(own) ? FieldPlan::nginx(own) : FieldPlan::apache(own); }

// Combined, then anything: nginx's $request_time or "$http_x_forwarded_for".
FieldPlan trailingPlan() {
    FieldPlan plan = FieldPlan::apache(CombinedFormat);
    // The text that closed the combined plan now stands before the new field, followed by a space.
    // It is cleared from `after` so that it is not expected a second time at the line's end.
    plan.fields.push_back({plan.after + " ", FieldKind::Trailing, -1});
    plan.after.clear();
    return plan;
}

// The client behind a proxy: the first address the X-Forwarded-For field lists.
void takeForwardedClient(LineFields& fields) {
    std::string_view list = fields.forwardedFor;
    if (list.size() >= 2 && list.front() == '"' && list.back() == '"') list = list.substr(1, list.size() - 2);
    // Without a comma, find gives npos and min takes the whole list. The quoted list "client,
    // proxy" has lost its quotes by now and yields client.
    std::string_view first = list.substr(0, std::min(list.find(','), list.size()));
    while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
    while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
    // An empty entry, "-" or "unknown" names no client, so the address already read from the line
    // stays.
    if (!first.empty() && first != "-" && first != "unknown") fields.address = first;
}

// What every layout but scanLine's does once a line's fields are found.
LineResult finish(bool read, LineFields& fields, const DateTime& readStart, const DateTime& readEnd) {
    if (!read || fields.dateTime.date.isNull()) {
        const DateTime when = fields.dateTime;
        // Fields found before the failure are dropped so that a caller never sees half a line. The
        // date and time are kept only when the line was read but its date is null.
        fields = LineFields();
        fields.dateTime = read ? when : DateTime{};
        return LineResult::NotUnderstood;
    }
    if (forwardedClients && !fields.forwardedFor.empty()) takeForwardedClient(fields);
    // The conversion comes before the range check because the range is compared with the converted
    // time; swapped, hits near either end would be judged by the log's own zone.
    if (!toShownZone(fields)) return LineResult::NotUnderstood;
    return inReadRange(fields.dateTime, readStart, readEnd) ? LineResult::Accepted : LineResult::OutsideRange;
}

// Common and combined, read by scanLine exactly as always.
class AccessLogLayout : public LineLayout {
public:
    explicit AccessLogLayout(LayoutPreset preset) { name = presetName(preset); }
    LineResult scan(std::string_view line, LineFields& fields, const DateTime& readStart,
                    const DateTime& readEnd) const override {
        return scanLine(line, fields, readStart, readEnd);
    }
    bool isAccessLog() const override { return true; }
};

class PlanLayout : public LineLayout {
public:
    PlanLayout(FieldPlan plan, std::string layoutName) : plan(std::move(plan)) { name = std::move(layoutName); }
    LineResult scan(std::string_view line, LineFields& fields, const DateTime& readStart,
                    const DateTime& readEnd) const override {
        // Callers may reuse one LineFields for many lines, as fits does, so whatever the previous
        // line left must go before the plan fills in its own fields.
        fields = LineFields();
        return finish(plan.read(line, fields), fields, readStart, readEnd);
    }

private:
    FieldPlan plan;
};

class JsonLayout : public LineLayout {
public:
    JsonLayout() { name = presetName(LayoutPreset::JsonLines); }
    LineResult scan(std::string_view line, LineFields& fields, const DateTime& readStart,
                    const DateTime& readEnd) const override {
        fields = LineFields();
        return finish(readJsonLine(line, fields), fields, readStart, readEnd);
    }
};

class W3cLineLayout : public LineLayout {
public:
    W3cLineLayout() { name = presetName(LayoutPreset::W3c); }
    LineResult scan(std::string_view line, LineFields& fields, const DateTime& readStart,
                    const DateTime& readEnd) const override {
        fields = LineFields();
        // Any line starting with # goes to the columns and is never a hit. The data lines after it
        // are read by what it set, so one object must be given a file's lines in their order.
        if (!line.empty() && line.front() == '#') {
            columns.directive(line);
            return LineResult::Directive;
        }
        return finish(columns.read(line, fields), fields, readStart, readEnd);
    }
    bool keepsState() const override { return true; }

private:
    // Mutable because scan is const yet a directive has to change it. This is the state keepsState
    // reports, which makes readLogLines stay on one thread.
    mutable W3cColumns columns;  // the last "#Fields:" line's, for the lines after it
};

// The lines of the first bytes, without the last one when the bytes may end
// inside it.
std::vector<std::string_view> firstLines(std::string_view bytes, std::size_t most) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size() && lines.size() < most) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) break;
        std::string_view line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines neither enter the list nor count towards `most`. The views point into
        // `bytes`, which must outlive them.
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    // Bytes after the last line feed are added too while there is room, so a log with a single
    // unended line still has something to be judged by.
    if (at < bytes.size() && lines.size() < most) lines.push_back(bytes.substr(at));
    return lines;
}

// Only accepted lines count, so W3C directives add nothing to the score, though scanning them in
// order still sets the columns for the data lines that follow.
std::size_t fits(const LineLayout& layout, const std::vector<std::string_view>& lines) {
    std::size_t count = 0;
    LineFields fields;
    for (std::string_view line : lines) {
        const LineResult result = layout.scan(line, fields, {}, {});
        count += result == LineResult::Accepted ? 1 : 0;
    }
    return count;
}

}  // namespace

std::string_view presetName(LayoutPreset preset) {
    for (const auto& [value, text] : PresetNames) {
        if (value == preset) return text;
    }
    return "own layout";
}

LayoutSetting layoutSettingFrom(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const auto& [value, name] : PresetNames) {
        if (text == name) return {value, {}};
    }
    // Blank text means the default setting, Automatic with no layout string, and never reaches the
    // layout parser.
    if (text.empty()) return {};
    planOf(text);  // refused here, with its column, rather than at the first read
    return {LayoutPreset::Own, std::string(text)};
}

std::string layoutSettingText(const LayoutSetting& setting) {
    // Own gives back the layout string itself, since its display name would be read as a layout
    // string by layoutSettingFrom.
    return setting.preset == LayoutPreset::Own ? setting.own : std::string(presetName(setting.preset));
}

void setLogLayout(LayoutSetting setting) { currentLayout = std::move(setting); }
// The reference is to the live setting and shows later changes; copy it to keep a value.
const LayoutSetting& logLayout() { return currentLayout; }
void setClientFromForwardedFor(bool on) { forwardedClients = on; }
bool clientFromForwardedFor() { return forwardedClients; }
void resetLogLayout() {
    currentLayout = {};
    forwardedClients = false;
    hostPatterns.clear();
}

void setVirtualHostPatterns(std::string_view text) {
    // The new text replaces the old patterns entirely, so empty text removes them.
    hostPatterns.clear();
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(";\n"), text.size());
        const std::string_view entry = text.substr(0, end);
        // Steps over the entry and its separator. The last entry may have no separator, and then
        // end + 1 would be one past what is left, which remove_prefix does not allow. For
        // "b.log=y", end is 7 and min(8, 7) removes just the 7 characters.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view pattern = trimmed(entry.substr(0, equals));
        const std::string_view host = trimmed(entry.substr(equals + 1));
        if (!pattern.empty() && !host.empty()) hostPatterns.emplace_back(pattern, host);
    }
}

namespace {

bool holdsSpaceOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast keeps non-ASCII hosts from being refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    });
}

// An entry as a message quotes it: control bytes shown as '?', cut when long.
std::string quotedEntry(std::string_view entry) {
    std::string text(entry.substr(0, 60));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
    }
    return "'" + text + (entry.size() > 60 ? "...'" : "'");
}

// Splits and trims as setVirtualHostPatterns does, so what is checked is what would be stored. The
// first problem found is the one reported.
std::string entryProblem(std::string_view entry) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return "no '=' between the file-name pattern and the host";
    const std::string_view pattern = trimmed(entry.substr(0, equals));
    const std::string_view host = trimmed(entry.substr(equals + 1));
    if (pattern.empty()) return "no file-name pattern before '='";
    if (host.empty()) return "no host after '='";
    // virtualHostOfFile compares only what follows the last '/', so such a pattern could never
    // match.
    if (pattern.find('/') != std::string_view::npos) return "a pattern matches the file's name only, without '/'";
    // The split is at the first '=', so a second one ends up in the host: "a=b=c" gives the
    // pattern a and the host "b=c".
    if (host.find('=') != std::string_view::npos) return "more than one '='";
    if (holdsSpaceOrControl(host)) return "a host has no spaces or control characters";
    if (std::any_of(pattern.begin(), pattern.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
        return "a pattern has no control characters";
    return {};
}

}  // namespace

std::string virtualHostPatternsProblem(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(";\n"), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank entries are numbered too, so the number matches the place in the text: in "a=b;;c"
        // the faulty entry is number 3.
        ++number;
        if (trimmed(entry).empty()) continue;
        const std::string problem = entryProblem(entry);
        if (!problem.empty()) return "entry " + std::to_string(number) + ", " + quotedEntry(trimmed(entry)) + ": " + problem;
    }
    return {};
}

std::string virtualHostOfFile(const std::string& path) {
    // Without a '/', npos + 1 wraps to 0 and the whole path is the name. A path ending in '/'
    // leaves an empty name, which gets no host.
    const std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
    // Patterns are tried in the order they were written, so a narrow one has to stand before a
    // broad one such as "*.log".
    for (const auto& [pattern, host] : hostPatterns) {
        if (!name.empty() && globMatches(pattern, name)) return host;
    }
    return {};
}

std::unique_ptr<LineLayout> makeLayout(LayoutPreset preset, const std::string& own) {
    switch (preset) {
    case LayoutPreset::Automatic:
    case LayoutPreset::Common:
    case LayoutPreset::Combined:
        // Automatic has no layout of its own here and is built as combined; picking by content is
        // chooseLayout's work.
        return std::make_unique<AccessLogLayout>(preset == LayoutPreset::Common ? preset : LayoutPreset::Combined);
    case LayoutPreset::VhostCombined:
        return std::make_unique<PlanLayout>(FieldPlan::apache(VhostCombinedFormat), "vhost_combined");
    case LayoutPreset::CombinedTrailing:
        return std::make_unique<PlanLayout>(trailingPlan(), "combined+trailing");
    case LayoutPreset::W3c:
        return std::make_unique<W3cLineLayout>();
    case LayoutPreset::JsonLines:
        return std::make_unique<JsonLayout>();
    case LayoutPreset::Own:
        return std::make_unique<PlanLayout>(planOf(own), "own layout");
    }
    return nullptr;
}

LayoutChoice chooseLayout(std::string_view firstBytes, const LayoutSetting& setting) {
    LayoutChoice choice;
    if (setting.preset != LayoutPreset::Automatic) {
        choice.layout = makeLayout(setting.preset, setting.own);
        // A layout that was set is taken without a look at the first bytes, so `fitted` stays true
        // and `tried` empty even if no line fits it.
        return choice;
    }
    // Strict forms of every candidate, most particular first: a tie goes to
    // the earlier one. Common and combined are then read by scanLine.
    struct Candidate {
        LayoutPreset preset;
        std::unique_ptr<LineLayout> strict;
    };
    std::vector<Candidate> candidates;
    if (!setting.own.empty()) candidates.push_back({LayoutPreset::Own, makeLayout(LayoutPreset::Own, setting.own)});
    candidates.push_back({LayoutPreset::JsonLines, makeLayout(LayoutPreset::JsonLines)});
    candidates.push_back({LayoutPreset::W3c, makeLayout(LayoutPreset::W3c)});
    candidates.push_back({LayoutPreset::VhostCombined, makeLayout(LayoutPreset::VhostCombined)});
    candidates.push_back({LayoutPreset::CombinedTrailing, makeLayout(LayoutPreset::CombinedTrailing)});
    // These two are built as plans rather than by makeLayout, whose scanLine reading serves both
    // formats and could not tell them apart.
    candidates.push_back({LayoutPreset::Combined, std::make_unique<PlanLayout>(FieldPlan::apache(CombinedFormat), "")});
    candidates.push_back({LayoutPreset::Common, std::make_unique<PlanLayout>(FieldPlan::apache(CommonFormat), "")});

    const std::vector<std::string_view> lines = firstLines(firstBytes, 50);
    std::size_t best = 0;
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        const std::size_t count = fits(*c.strict, lines);
        // Strictly greater, so on equal counts the earlier candidate stays: 40 lines each for
        // combined+trailing and combined choose combined+trailing. A candidate that fits no line
        // is never chosen.
        if (count > best) {
            best = count;
            chosen = &c;
        }
        if (!choice.tried.empty()) choice.tried += ", ";
        choice.tried += c.preset == LayoutPreset::Own ? "own layout" : presetName(c.preset);
    }
    if (!chosen) {
        choice.fitted = false;
        choice.layout = makeLayout(LayoutPreset::Combined);
        return choice;
    }
    // Built anew rather than taken from the candidate: a tried W3C layout still holds columns from
    // the sample, and common or combined must change from the strict plan to scanLine.
    choice.layout = makeLayout(chosen->preset, setting.own);
    return choice;
}

}  // namespace trawlex
