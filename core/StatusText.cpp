/*
 * Turns a numeric HTTP status code into a short description by one lookup in a constant table,
 * with a shared fallback for codes the table lacks. The table and the fallback are function-local
 * statics, so the references handed out stay valid after the call.
 */
#include "core/StatusText.h"

#include <unordered_map>

namespace trawlex {

namespace {

const std::unordered_map<unsigned, std::string>& statusTable() {
    // Built on the first call; the language makes that happen once even if several threads arrive
    // together, and afterwards the const table is just read, so lookups need no lock.
    static const std::unordered_map<unsigned, std::string> table{
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial content"},
        {300, "Multiple choices"},
        {301, "Moved permanently"},
        {302, "Found"},
        {303, "See other"},
        {304, "Not modified"},
        {305, "Use Proxy"},
        {306, "Code not used"},
        {307, "Temporary Redirect"},
        {400, "Bad request"},
        {401, "Unauthorized"},
        {402, "Payment required"},
        {403, "Forbidden"},
        {404, "Not found"},
        {405, "Method not allowed"},
        {406, "Not acceptable"},
        {407, "Proxy authentication required"},
        {408, "Request timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length required"},
        {412, "Precondition failed"},
        {413, "Request entity too large"},
        {414, "Request URL too long"},
        {415, "Unsupported media"},
        {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {500, "Internal server error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service unavailable"},
        {504, "Gateway timeout"},
        {505, "HTTP version not supported"},
    };
    return table;
}

}  // namespace

// Every unknown code shares one text object, so a sort by the shown text puts
// them together.
const std::string& statusText(unsigned code) {
    static const std::string unknown = "Unknown error code";
    const auto& table = statusTable();
    // find() leaves the table unchanged on a miss: 404 gives "Not found", while 299 has no entry
    // and gives the shared fallback.
    const auto found = table.find(code);
    return found == table.end() ? unknown : found->second;
}

}  // namespace trawlex
