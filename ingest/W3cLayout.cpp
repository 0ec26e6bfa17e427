/*
 * Reads log lines whose columns the log itself names. A directive line turns each field name into
 * a column entry, and a later data line is walked word by word against those entries, each value
 * going to the date reader, the time reader or applyField unless it is to be skipped. The entries
 * are the only state kept between lines, so a directive has to come before the lines it describes.
 */
#include "ingest/W3cLayout.h"
#include "core/TextHelpers.h"

#include "ingest/LineParser.h"
#include "ingest/LogTimes.h"

namespace trawlex {

namespace {

struct KnownField {
    std::string_view name;
    FieldKind kind;
};

constexpr KnownField Known[] = {
    {"c-ip", FieldKind::Address},          {"cs-method", FieldKind::Method},
    {"cs-uri-stem", FieldKind::File},      {"sc-status", FieldKind::Status},
    {"sc-bytes", FieldKind::Bytes},        {"cs(Referer)", FieldKind::Referrer},
    {"cs(User-Agent)", FieldKind::Agent},  {"cs-host", FieldKind::VirtualHost},
    {"cs(Host)", FieldKind::VirtualHost},  {"time-taken", FieldKind::ServedMillis},
    {"cs(X-Forwarded-For)", FieldKind::ForwardedFor},
};

// The next space-separated word from `at` on.
std::string_view nextWord(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Only spaces are skipped, but a tab also ends a word. A tab where a word should begin
    // therefore gives an empty word, which ends a directive's list and makes read fail.
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    return text.substr(start, at - start);
}

}  // namespace

void W3cColumns::directive(std::string_view line) {
    constexpr std::string_view Fields = "#Fields:";
    if (line.substr(0, Fields.size()) != Fields) return;
    columns.clear();
    std::size_t at = Fields.size();
    for (std::string_view name = nextWord(line, at); !name.empty(); name = nextWord(line, at)) {
        // A name that matches nothing keeps this Skip entry: lines must still have a word in its
        // place, but the word is dropped.
        Named named{Column::Other, FieldKind::Skip};
        if (name == "date") named.column = Column::Date;
        if (name == "time") named.column = Column::Time;
        for (const KnownField& k : Known) {
            if (sameNoCase(k.name, name)) named.kind = k.kind;
        }
        columns.push_back(named);
    }
}

bool W3cColumns::read(std::string_view line, LineFields& fields) const {
    if (columns.empty()) return false;
    std::size_t at = 0;
    bool dated = false;
    for (const Named& named : columns) {
        const std::string_view value = nextWord(line, at);
        if (value.empty()) return false;
        bool ok = true;
        if (named.column == Column::Date) {
            ok = readW3cDate(value, fields);
            dated = ok;
        } else if (named.column == Column::Time) {
            ok = readW3cTime(value, fields);
        } else if (named.kind != FieldKind::Skip && !(value == "-" && named.kind >= FieldKind::Address &&
                                                      named.kind <= FieldKind::File)) {
            // Whether a "-" is left out or passed on here depends on the order of FieldKind's
            // enumerators, from Address to File.
            ok = applyField(named.kind, value, fields);
        }
        // Values of earlier columns stay in `fields` when a later one fails.
        if (!ok) return false;
    }
    while (at < line.size() && line[at] == ' ') ++at;
    // A line is also refused when no date column was read or when words are left over.
    return dated && at == line.size();
}

}  // namespace trawlex
