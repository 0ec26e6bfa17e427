// A layout string (Apache LogFormat or nginx log_format) compiled once into
// a plan: the literal text between fields and what each field holds. Reading a
// line then follows the plan left to right, each field ending where the text
// after it begins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/LogTimes.h"

namespace trawlex {

struct LineFields;

// A layout string that cannot be read: the column (from 1) and the reason.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::size_t column, const std::string& reason);
    std::size_t column;
};

enum class FieldKind : uint8_t {
    Skip,           // a field the records do not keep
    Address,
    AccessLogTime,  // 05/Jan/2004:13:55:36 +0100, with or without brackets
    IsoTime,
    EpochSeconds,
    EpochMillis,
    EpochMicros,
    FormattedTime,  // %{...}t with a strftime-like format
    Request,        // METHOD file protocol
    Method,
    File,
    Status,
    Bytes,
    Referrer,
    Agent,
    VirtualHost,
    ForwardedFor,
    ServedMicros,
    ServedMillis,
    ServedSeconds,  // a decimal number of seconds (nginx's $request_time)
    Port,           // digits, not kept
    Trailing,       // the rest of the line: its first word may be seconds served
};

struct PlanField {
    std::string before;  // literal text that comes before the field
    FieldKind kind = FieldKind::Skip;
    int timeFormat = -1;  // index into FieldPlan::timeFormats for FormattedTime
};

// Sets what a field of the kind holds from its text as written; false when
// the text is not of the kind (a code that is not a number, say). `format`
// is the time format of a FormattedTime field.
bool applyField(FieldKind kind, std::string_view text, LineFields& fields, const TimeFormat* format = nullptr);

class FieldPlan {
public:
    // Throw LayoutError.
    static FieldPlan apache(std::string_view format);
    static FieldPlan nginx(std::string_view format);

    // Fills the fields of a line that follows the plan; false when it does
    // not (a literal missing, a time, code or size that does not read).
    bool read(std::string_view line, LineFields& fields) const;
    bool has(FieldKind kind) const;

    std::vector<PlanField> fields;
    std::string after;  // literal text after the last field
    std::vector<TimeFormat> timeFormats;
};

}  // namespace trawlex
