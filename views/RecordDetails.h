// The fields of one hit as the Record Details dialog shows them.
#pragma once

#include <string>

#include "ingest/Record.h"

namespace trawlex {

struct RecordDetails {
    std::string dateTime;
    std::string ipAddress;
    std::string page;
    std::string referrer;
    std::string domain;     // at the domain level in force
    std::string request;
    std::string userAgent;
    std::string code;       // the status text while codes are shown as text
    std::string bytes;      // grouped in thousands
};

RecordDetails recordDetails(const Record& record, int dateOrder);

}  // namespace trawlex
