// The rules of the Read Log date-range dialog without its window: the
// "From last current record" box, the start it gives, and the checks on OK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"

namespace trawlex {

// A typed date (in the date order, or as yyyy-mm-dd), or nothing when the text
// does not give a real date (an impossible day, letters, an empty text, the
// null date 0/0/0).
std::optional<Date> parseTypedDate(std::string_view text, int dateOrder);

// The instant one second later, carrying into the next day.
DateTime oneSecondAfter(DateTime instant);

// The dialog's explanation, its last line naming the date format in force.
std::vector<std::string> readLogDatesExplanation(int dateOrder);

class ReadLogDates {
public:
    // `lastRecord`: the date and time of the database's last record.
    // `noLastRecord`: the read overwrites (or the database is empty), so there
    // is nothing to continue from and the box is unavailable.
    ReadLogDates(const DateTime& lastRecord, bool noLastRecord, int dateOrder);

    bool boxAvailable() const { return !noLastRecord; }
    bool fromLastRecord() const { return fromLast; }
    // The start field is disabled while the start comes from the last record.
    bool startEditable() const { return !fromLast; }
    // What the start field shows after opening or toggling the box.
    const std::string& startText() const { return shownStart; }

    // The box was toggled; ignored while it is unavailable.
    void setFromLastRecord(bool checked);

    // OK with the two fields as typed. Empty when the range is taken (then
    // start() and end() hold it), otherwise the message to show while the
    // dialog stays open.
    std::string accept(std::string_view startField, std::string_view endField);

    // Null dates mean no limit on that side.
    const DateTime& start() const { return readStart; }
    const DateTime& end() const { return readEnd; }

private:
    DateTime lastRecord;
    bool noLastRecord;
    int dateOrder;
    bool fromLast = false;
    std::string shownStart;
    DateTime readStart;
    DateTime readEnd;
};

}  // namespace trawlex
