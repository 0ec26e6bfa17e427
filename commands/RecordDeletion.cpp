/*
 * Puts the refusals and the yes-or-no question before a deletion, and maps selected row numbers to
 * the hits they show; nothing here removes a record.
 */
#include "commands/RecordDeletion.h"

#include <string>

#include "book/RecordBook.h"
#include "core/Messages.h"
#include "views/ViewRecord.h"

namespace trawlex {

bool confirmDeletion(ViewType currentType, std::size_t selectedRows) {
    if (currentType != ViewType::Record) {
        messages().tell("Records can only be deleted in the Full View");
        return false;
    }
    if (selectedRows == 0) {
        messages().tell("No records selected to be deleted");
        return false;
    }
    const std::string question = "Are you sure you want to delete " + std::to_string(selectedRows) + " records";
    return messages().ask(question, Buttons::YesNo) == Answer::Yes;
}

std::vector<RecordPtr> recordsOfRows(const RecordBook& book, const std::vector<long>& rows) {
    std::vector<RecordPtr> hits;
    hits.reserve(rows.size());
    for (const long row : rows) {
        // The sign is tested before the cast, because -1 as std::size_t would be a huge number.
        // With 3 rows in the book, both -1 and 3 are skipped.
        if (row < 0 || static_cast<std::size_t>(row) >= book.rows.size()) continue;
        if (const auto* full = dynamic_cast<const FullViewRecord*>(book.rows[row].get())) {
            hits.push_back(full->recordPointer());
        }
    }
    return hits;
}

}  // namespace trawlex
