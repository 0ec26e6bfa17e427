// The Record Details texts of a hit, formatted as the list formats them.
#include "views/RecordDetails.h"

#include "core/StatusText.h"
#include "core/TextHelpers.h"
#include "views/RecordTexts.h"
#include "views/ViewRecord.h"

namespace trawlex {

RecordDetails recordDetails(const Record& record, int dateOrder) {
    const unsigned code = static_cast<unsigned>(record.code);
    RecordDetails details;
    details.dateTime = record.dateTime.format(YearShort | MonthNumber | DayNumber | TimeAll, dateOrder);
    details.ipAddress = record.ipAddress;
    details.page = record.fileName();
    details.referrer = record.referrer;
    details.domain = domainOf(record);
    details.request = record.requestType;
    details.userAgent = userAgentOf(record);
    // Follows the same switch as the list's Code column, so dialog and list show a code alike.
    details.code = showTextCodes ? statusText(code) : std::to_string(code);
    // Going through uint32_t first keeps a size whose top bit is set positive: a stored -1 becomes
    // 4294967295, where widening it directly would give a 20-digit number.
    details.bytes = groupThousands(static_cast<unsigned long long>(static_cast<uint32_t>(record.bytes)));
    return details;
}

}  // namespace trawlex
