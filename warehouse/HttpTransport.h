// How the warehouse code reaches a ClickHouse server: one HTTP POST of a query
// and a body. The SQL and the rows are built above this seam, so they are
// tested without a server (tests/warehouse uses a recording transport).
#pragma once

#include <stdexcept>
#include <string>

namespace trawlex::warehouse {

// The server could not be reached or answered with an error; the message
// says which, in one line, and never holds a password.
class WarehouseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends `query` (the SQL text) with `body` (the rows of an INSERT, or
    // empty for any other query) and returns the answer's body. Throws WarehouseError
    // when the server is not reached, times out or answers with an error.
    virtual std::string post(const std::string& query, const std::string& body) = 0;
};

}  // namespace trawlex::warehouse
