// The HTTP transport over libcurl: one handle, kept for the connection to be
// reused between batches.
#pragma once

#include <memory>
#include <string>

#include "warehouse/HttpTransport.h"
#include "warehouse/WarehouseAddress.h"

namespace trawlex::warehouse {

struct Credentials {
    std::string user;      // empty: the server's default user
    std::string password;  // never printed, logged or put in a URL
};

struct TransportLimits {
    long connectSeconds = 10;
    long answerSeconds = 300;  // a whole request, rows sent and answer read
    // HTTPS: the certificates to trust (a PEM file) in place of the system's; empty: the system's.
    std::string caFile;
};

class CurlTransport : public HttpTransport {
public:
    CurlTransport(const WarehouseAddress& address, const Credentials& credentials, const TransportLimits& limits);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::string post(const std::string& query, const std::string& body) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
    std::string where;  // "host:port" for messages
    std::string baseUrl;
    std::string caFile;  // curl keeps a pointer to it
};

}  // namespace trawlex::warehouse
