// The texts of a record as the views show them. Filters compare exactly these
// texts, so a drill-down from a row finds the records behind it.
#pragma once

#include <string>

#include "ingest/Record.h"

namespace trawlex {

// The referrer domain at the resolution level in force (domainLevel).
const std::string& domainOf(const Record& record);
const std::string& userAgentOf(const Record& record);
// Empty when the record has no search string.
const std::string& searchStringOf(const Record& record);
// The first record on the visitEntry chain whose link is null or itself: the
// visit's entry record, whose visitExit names the visit's last page.
const Record& visitHead(const Record& record);
// The file of the last page of the record's visit: the visit links are
// followed to the entry record, whose exit link names it. Empty when the
// entry record has no exit.
const std::string& exitPageOf(const Record& record);

}  // namespace trawlex
