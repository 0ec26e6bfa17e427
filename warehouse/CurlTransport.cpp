/*
 * Sends SQL and row batches to a ClickHouse server as HTTP POSTs and returns the answer's text.
 * The constructor puts what stays the same between requests on one curl handle: login, time
 * limits, scheme and certificate checks. Each post() then sets the URL, the body and the answer
 * buffer, performs the request, and turns a timeout, a transport failure or a status other than
 * 200 into a WarehouseError. Since calls share that handle, two threads must not post through one
 * object at once.
 */
#include "warehouse/CurlTransport.h"

#include <curl/curl.h>

namespace trawlex::warehouse {

namespace {

// curl may call this several times for one answer, so each piece is appended. Returning a count
// other than the one offered makes curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The first line of a server's error, with anything unprintable dropped: it
// is shown on a terminal.
std::string firstLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') break;
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line += c;
        if (line.size() >= 300) break;
    }
    return line.empty() ? "no reason given" : line;
}

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

struct CurlTransport::Handle {
    CURL* curl = nullptr;
    std::string user;
    std::string password;
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
        // The password is overwritten before its memory is given back.
        for (char& c : password) c = 0;
    }
};

CurlTransport::CurlTransport(const WarehouseAddress& address, const Credentials& credentials,
                             const TransportLimits& limits)
    : handle(std::make_unique<Handle>()),
      where(address.host + ":" + std::to_string(address.port)),
      baseUrl(address.baseUrl()) {
    // A function-local static, so curl's global setup runs once, before the first handle is made,
    // even if several threads construct transports together.
    static GlobalInit init;
    handle->curl = curl_easy_init();
    if (!handle->curl) throw WarehouseError("cannot start an HTTP client for ClickHouse at " + where);
    CURL* curl = handle->curl;
    handle->user = credentials.user;
    handle->password = credentials.password;
    if (!handle->user.empty() || !handle->password.empty()) {
        // HTTP basic authentication: the password travels in a header, not the URL.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        // A password given without a user still needs a name in the header, so "default" goes with
        // it.
        curl_easy_setopt(curl, CURLOPT_USERNAME, handle->user.empty() ? "default" : handle->user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, handle->password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.answerSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, address.https ? "https" : "http");
    // A redirect is not followed: its 3xx status reaches post(), which throws as for any status
    // but 200.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The server's certificate and name are always checked.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.caFile.empty()) {
        caFile = limits.caFile;
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
}

// Defined here because unique_ptr needs the complete Handle to delete it, and the header only
// declares that type.
CurlTransport::~CurlTransport() = default;

std::string CurlTransport::post(const std::string& query, const std::string& body) {
    CURL* curl = handle->curl;
    // A query alone goes as the body, whatever its length; an INSERT's SQL
    // goes in the URL and its rows as the body.
    std::string url = baseUrl;
    const std::string& sent = body.empty() ? query : body;
    if (!body.empty()) {
        char* escaped = curl_easy_escape(curl, query.data(), static_cast<int>(query.size()));
        if (!escaped) throw WarehouseError("cannot send a query to ClickHouse at " + where);
        url += "?query=";
        url += escaped;
        curl_free(escaped);
    }
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the bytes, so `sent` must live until the request is
    // done. The explicit size below lets a binary body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, sent.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode result = curl_easy_perform(curl);
    // Both limits end here, the one on connecting and the one on the whole request.
    if (result == CURLE_OPERATION_TIMEDOUT) {
        throw WarehouseError("ClickHouse at " + where + " did not answer in time");
    }
    if (result != CURLE_OK) {
        throw WarehouseError("cannot reach ClickHouse at " + where + ": " + curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        throw WarehouseError("ClickHouse at " + where + " refused the request (HTTP " + std::to_string(status) +
                             "): " + firstLine(answer));
    }
    return answer;
}

}  // namespace trawlex::warehouse
