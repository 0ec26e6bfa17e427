// What a row shows in each column, and how two rows compare on a column.
// Sorting and grouping call compareColumn millions of times on large logs, so
// it compares references, ids and numbers and never builds a text.
#include "views/ViewRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/PooledText.h"
#include "core/StatusText.h"
#include "core/TextRing.h"
#include "core/TextHelpers.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "views/DerivedColumns.h"
#include "views/RecordTexts.h"

namespace trawlex {

// Switches the Code column between number and status text for columnText, compareColumn and
// recordDetails alike. Changing it also changes the sort from numeric to alphabetical, so rows
// already sorted on Code have to be sorted again.
bool showTextCodes = false;

namespace {

// Asked for the column list each time a Description is composed; while it is null, or returns
// null, that column reads empty.
ShownColumnsSource shownColumns = nullptr;

const std::string& noText() {
    static const std::string empty;
    return empty;
}

// Flags of the Date column: two-digit year, month and day numbers, full time.
constexpr unsigned DateColumnFlags = YearShort | MonthNumber | DayNumber | TimeAll;

// A 64-bit value has at most 20 digits, so the conversion fits the buffer. std::to_chars writes no
// terminator, which is why the length comes from result.ptr. The digits die with this call, so the
// reference returned is the one recentText gives.
const std::string& recentDecimal(unsigned long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return recentText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

const std::string& recentGrouped(unsigned long long value) { return recentText(groupThousands(value)); }
const std::string& recentGrouped(double value) { return recentText(groupThousands(value)); }

// A share in percent with one decimal: "12.5".
const std::string& recentPercent(double value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    return recentText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// Milliseconds with one decimal; nothing for a hit whose layout logged no time.
const std::string& servedText(double micros) {
    // Only a negative time counts as not logged; 0 is a real time and shows as "0.0", and 12345
    // microseconds show as "12.3".
    if (micros < 0) return noText();
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.1f", micros / 1000.0);
    return recentText(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0));
}

int sign(long long difference) { return (difference > 0) - (difference < 0); }

int compareTexts(std::string_view a, std::string_view b) { return sign(a.compare(b)); }

// Texts held by id compare equal without a lookup when the ids match.
int compareIds(StringId a, StringId b, const std::string& (*text)(StringId)) {
    return a == b ? 0 : compareTexts(text(a), text(b));
}

// Pooled texts are shared, so equal texts are one object.
int comparePooled(const PooledText& a, const PooledText& b) { return a == b ? 0 : compareTexts(a.view(), b.view()); }

// Compared rather than subtracted: the operands are unsigned, and 3 - 5 would wrap to a huge
// positive number.
int compareNumbers(unsigned long long a, unsigned long long b) { return (a > b) - (a < b); }
// Longest first, as Bytes; a hit without a time served last.
int compareServed(double a, double b) { return (a < b) - (a > b); }

// Larger first: the sign of other minus this. The difference is truncated
// toward zero, so values less than one apart are equal.
int compareKBytes(double self, double other) {
    const double difference = std::trunc(other - self);
    return (difference > 0) - (difference < 0);
}

// A real truncated toward zero; values no 64-bit integer holds give 0.
long long truncated(double value) {
    constexpr double limit = 9.2e18;
    // Converting a double outside the range of long long is undefined behaviour, so the limit sits
    // just below 2^63, about 9.223e18. The test is a negated "inside" because a NaN fails both
    // comparisons and so also gives 0.
    if (!(value > -limit && value < limit)) return 0;
    return static_cast<long long>(value);
}

const std::string& fileText(StringId id) { return fileNames.lookup(id); }
const std::string& userAgentText(StringId id) { return userAgents.lookup(id); }
const std::string& domainText(StringId id) { return domainNames.lookup(id); }

// Both ids are taken at the domain level in force, so rows that differ at one level can be equal
// at another, and a change of domainLevel calls for a new sort and grouping.
int compareDomains(const Record& a, const Record& b) {
    return compareIds(a.domainIdAt(domainLevel), b.domainIdAt(domainLevel), domainText);
}

// Not done with compareIds, which would look up Record::NoId like any other id; searchStringOf
// turns it into the empty text. Two hits without a search string are equal by id, and one without
// goes before any non-empty text.
int compareSearchStrings(const Record& a, const Record& b) {
    return a.searchStringId == b.searchStringId ? 0 : compareTexts(searchStringOf(a), searchStringOf(b));
}

}  // namespace

const std::string& ViewRecord::codeText() const { return statusText(code()); }
const std::string& ViewRecord::referrerDomain() const { return domainOf(record()); }
const std::string& ViewRecord::userAgent() const { return userAgentOf(record()); }
const std::string& ViewRecord::searchString() const { return searchStringOf(record()); }
const std::string& ViewRecord::entryPage() const { return record().entry().fileName(); }
const std::string& ViewRecord::entryReferrer() const { return record().entry().referrer; }
const std::string& ViewRecord::entryReferrerDomain() const { return domainOf(record().entry()); }
const std::string& ViewRecord::entryRequestType() const { return record().entry().requestType; }
const std::string& ViewRecord::entrySearchString() const { return searchStringOf(record().entry()); }
const std::string& ViewRecord::exitPage() const { return exitPageOf(record()); }

const std::string& ViewRecord::columnText(ColumnId c) const {
    // Derived columns are answered before the switch, which has no case for them: the record gives
    // a key and the key gives the text. compareColumn needs the same step, or its default case
    // would make all rows equal on them.
    if (const DerivedColumn* derived = derivedColumn(c)) return recentText(derived->text(derived->key(record())));
    switch (c) {
        case ColumnId::Date: return recentText(timestamp().format(DateColumnFlags, options().dateFormat));
        case ColumnId::IpAddress: return ipAddress();
        case ColumnId::File: return file();
        case ColumnId::Referrer: return referrer();
        case ColumnId::Code: return showTextCodes ? codeText() : recentDecimal(code());
        case ColumnId::Bytes: return recentGrouped(static_cast<unsigned long long>(bytes()));
        case ColumnId::ReferrerDomain: return referrerDomain();
        case ColumnId::RequestType: return requestType();
        case ColumnId::UserAgent: return userAgent();
        case ColumnId::Hits: return recentGrouped(static_cast<unsigned long long>(hits()));
        case ColumnId::Order: return recentDecimal(order());
        case ColumnId::MonthlyAvHits: return recentGrouped(static_cast<unsigned long long>(monthlyAverageHits()));
        case ColumnId::MonthlyAvKBytes: return recentGrouped(monthlyAverageKBytes());
        case ColumnId::DailyAvHits: return recentGrouped(static_cast<unsigned long long>(dailyAverageHits()));
        case ColumnId::DailyAvKBytes: return recentGrouped(dailyAverageKBytes());
        case ColumnId::Description: {
            // The description depends on which columns are shown, so the list is fetched anew on
            // each call.
            const std::vector<ColumnId>* columns = shownColumns ? shownColumns() : nullptr;
            if (columns == nullptr) return noText();
            std::string text;
            composeDescription(*columns, text);
            return recentText(text);
        }
        case ColumnId::TotalKBytes: return recentGrouped(totalKBytes());
        case ColumnId::SearchString: return searchString();
        case ColumnId::EntryPage: return entryPage();
        case ColumnId::EntryReferrer: return entryReferrer();
        case ColumnId::EntryReferrerDomain: return entryReferrerDomain();
        case ColumnId::EntryRequestType: return entryRequestType();
        case ColumnId::EntrySearchString: return entrySearchString();
        case ColumnId::ExitPage: return exitPage();
        case ColumnId::Visits: return recentGrouped(static_cast<unsigned long long>(visits()));
        case ColumnId::Visitors: return recentGrouped(static_cast<unsigned long long>(visitors()));
        case ColumnId::HitsPercent: return recentPercent(hitsPercent());
        case ColumnId::BytesPercent: return recentPercent(bytesPercent());
        case ColumnId::VirtualHost: return virtualHost();
        case ColumnId::TimeServed: return servedText(servedAverage());
        case ColumnId::MostTimeServed: return servedText(servedMost());
        default: break;
    }
    // Reached by ids outside the column table, which a view block can hold since its loader keeps
    // ids as read.
    return noText();
}

void setShownColumnsSource(ShownColumnsSource source) { shownColumns = source; }

// Text, date and derived columns have no number and give 0.0, which is what leaves their cells
// blank in the totals row.
double ViewRecord::columnValue(ColumnId c) const {
    switch (c) {
        case ColumnId::Code: return code();
        case ColumnId::Bytes: return bytes();
        case ColumnId::Hits: return hits();
        case ColumnId::Order: return order();
        case ColumnId::MonthlyAvHits: return monthlyAverageHits();
        case ColumnId::DailyAvHits: return dailyAverageHits();
        case ColumnId::MonthlyAvKBytes: return monthlyAverageKBytes();
        case ColumnId::DailyAvKBytes: return dailyAverageKBytes();
        case ColumnId::TotalKBytes: return totalKBytes();
        case ColumnId::Visits: return visits();
        case ColumnId::Visitors: return visitors();
        case ColumnId::HitsPercent: return hitsPercent();
        case ColumnId::BytesPercent: return bytesPercent();
        case ColumnId::TimeServed: return servedAverage() / 1000.0;
        case ColumnId::MostTimeServed: return servedMost() / 1000.0;
        default: return 0.0;
    }
}

// The counts are unsigned 32-bit values, which a double holds exactly, so
// only the kilobyte columns lose their fraction here.
long long ViewRecord::columnInteger(ColumnId c) const { return truncated(columnValue(c)); }

// A negative result puts this row first, and 0 means the rows count as equal on the column. Texts,
// dates, codes and Order run upwards; counts, sizes, averages and shares run largest first. The
// counts do this by passing the other row's value as the first operand: with 500 hits here and 20
// there, compareNumbers(20, 500) gives -1 and this row leads.
int ViewRecord::compareColumn(ColumnId c, const ViewRecord& other) const {
    const Record& a = record();
    const Record& b = other.record();
    if (const DerivedColumn* derived = derivedColumn(c)) return compareDerived(*derived, a, b);
    switch (c) {
        case ColumnId::Date: return (b.dateTime < a.dateTime) - (a.dateTime < b.dateTime);
        case ColumnId::IpAddress: return comparePooled(a.ipAddress, b.ipAddress);
        case ColumnId::File: return compareIds(a.fileId, b.fileId, fileText);
        case ColumnId::Referrer: return comparePooled(a.referrer, b.referrer);
        case ColumnId::Code:
            if (showTextCodes) return compareTexts(codeText(), other.codeText());
            return compareNumbers(code(), other.code());
        case ColumnId::Bytes: return compareNumbers(other.bytes(), bytes());
        case ColumnId::ReferrerDomain: return compareDomains(a, b);
        case ColumnId::RequestType: return comparePooled(a.requestType, b.requestType);
        case ColumnId::UserAgent: return compareIds(a.userAgentId, b.userAgentId, userAgentText);
        case ColumnId::Hits: return compareNumbers(other.hits(), hits());
        case ColumnId::Order: return compareNumbers(order(), other.order());
        case ColumnId::MonthlyAvHits: return compareNumbers(other.monthlyAverageHits(), monthlyAverageHits());
        case ColumnId::MonthlyAvKBytes: return compareKBytes(monthlyAverageKBytes(), other.monthlyAverageKBytes());
        case ColumnId::DailyAvHits: return compareNumbers(other.dailyAverageHits(), dailyAverageHits());
        case ColumnId::DailyAvKBytes: return compareKBytes(dailyAverageKBytes(), other.dailyAverageKBytes());
        case ColumnId::TotalKBytes: return compareKBytes(totalKBytes(), other.totalKBytes());
        case ColumnId::SearchString: return compareSearchStrings(a, b);
        case ColumnId::EntryPage: return compareIds(a.entry().fileId, b.entry().fileId, fileText);
        case ColumnId::EntryReferrer: return comparePooled(a.entry().referrer, b.entry().referrer);
        case ColumnId::EntryReferrerDomain: return compareDomains(a.entry(), b.entry());
        case ColumnId::EntryRequestType: return comparePooled(a.entry().requestType, b.entry().requestType);
        case ColumnId::EntrySearchString: return compareSearchStrings(a.entry(), b.entry());
        // Both sides follow the visit links to the entry record, and a visit without an exit gives
        // the empty text, so texts are compared, not file ids.
        case ColumnId::ExitPage: return compareTexts(exitPage(), other.exitPage());
        case ColumnId::Visits: return compareNumbers(other.visits(), visits());
        case ColumnId::Visitors: return compareNumbers(other.visitors(), visitors());
        // Shares keep their fraction, unlike the kilobyte columns: 12.54 goes before 12.51
        // although both show "12.5".
        case ColumnId::HitsPercent: return (other.hitsPercent() > hitsPercent()) - (other.hitsPercent() < hitsPercent());
        case ColumnId::BytesPercent:
            return (other.bytesPercent() > bytesPercent()) - (other.bytesPercent() < bytesPercent());
        case ColumnId::VirtualHost: return comparePooled(a.virtualHost, b.virtualHost);
        case ColumnId::TimeServed: return compareServed(servedAverage(), other.servedAverage());
        case ColumnId::MostTimeServed: return compareServed(servedMost(), other.servedMost());
        default: return 0;  // Description compares only between total-summary rows
    }
}

// The first column on which the rows differ decides, so the order of the list sets the order of
// the groups. Measures are passed over because they are results of grouping: with File and Hits
// shown, two rows of one file are equal whatever their hits. A list that is empty or holds only
// measures gives 0 for any two rows.
int ViewRecord::compareGroup(const std::vector<ColumnId>& columns, const ViewRecord& other) const {
    for (ColumnId c : columns) {
        if (isMeasureColumn(c)) continue;
        if (const int result = compareColumn(c, other)) return result;
    }
    return 0;
}

// The Description column itself is left out: its text is this composition,
// and a view whose columns name it would otherwise compose without end.
void ViewRecord::composeDescription(const std::vector<ColumnId>& columns, std::string& text) const {
    for (ColumnId c : columns) {
        if (isMeasureColumn(c) || c == ColumnId::Description) continue;
        // Appends to whatever text holds, with a space after each column, the last included: a
        // File of "/a.html" and a Code of 404 shown as a number give "/a.html 404 ". A column with
        // no text still adds its space.
        text += columnText(c);
        text += ' ';
    }
}

// Total-summary rows sort on their own description text, since ViewRecord's comparison gives 0 for
// that column.
int TotalSummaryViewRecord::compareColumn(ColumnId c, const ViewRecord& other) const {
    if (c != ColumnId::Description) return SummaryViewRecord::compareColumn(c, other);
    // The other row arrives as a plain ViewRecord; one of another type has no description of this
    // kind and counts as equal.
    const auto* line = dynamic_cast<const TotalSummaryViewRecord*>(&other);
    return line != nullptr ? compareTexts(description, line->description) : 0;
}

// The line carries its own description, so the column list is ignored, and no space follows the
// text as it does in the general composition.
void TotalSummaryViewRecord::composeDescription(const std::vector<ColumnId>&, std::string& text) const {
    text += description;
}

}  // namespace trawlex
