#include "warehouse/WarehouseAddress.h"
#include "core/TextHelpers.h"

#include <charconv>

namespace trawlex::warehouse {

namespace {

constexpr std::string_view Plain = "clickhouse://";
constexpr std::string_view Secure = "clickhouses://";

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A host name or an IPv4 address: letters, digits, '-' and '.'.
bool isHostName(std::string_view host) {
    // 253 characters is the longest a DNS name can be in text.
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host) {
        if (!isLetter(c) && !isDigit(c) && c != '-' && c != '.') return false;
    }
    return host.front() != '-' && host.front() != '.';
}

}  // namespace

std::string WarehouseAddress::baseUrl() const {
    return std::string(https ? "https://" : "http://") + host + ":" + std::to_string(port) + "/";
}

// The names go into SQL without quotes, so they must have passed isPlainName.
std::string WarehouseAddress::qualifiedTable() const { return database + "." + table; }

// Looks at the scheme alone; the rest may still fail to parse.
bool looksLikeWarehouse(std::string_view text) {
    return text.rfind(Plain, 0) == 0 || text.rfind(Secure, 0) == 0;
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !(isLetter(name[0]) || name[0] == '_')) return false;
    for (const char c : name) {
        if (!isLetter(c) && !isDigit(c) && c != '_') return false;
    }
    return true;
}

std::optional<WarehouseAddress> parseWarehouseAddress(std::string_view text, std::string& problem) {
    WarehouseAddress address;
    std::string_view rest;
    // The order of the two tests is free: after "clickhouse" one scheme has "s" and the other ":",
    // so neither is a prefix of the other.
    if (text.rfind(Secure, 0) == 0) {
        address.https = true;
        rest = text.substr(Secure.size());
    } else if (text.rfind(Plain, 0) == 0) {
        rest = text.substr(Plain.size());
    } else {
        problem = "a ClickHouse address starts with clickhouse:// or clickhouses://";
        return std::nullopt;
    }
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        problem = "the address names no DATABASE.TABLE after the host";
        return std::nullopt;
    }
    const std::string_view hostPort = rest.substr(0, slash);
    const std::string_view path = rest.substr(slash + 1);
    // Splits at the last colon; any earlier one stays in the host, where isHostName refuses it.
    const std::size_t colon = hostPort.rfind(':');
    const std::string_view host = colon == std::string_view::npos ? hostPort : hostPort.substr(0, colon);
    if (!isHostName(host)) {
        problem = "the host must be a name or an IPv4 address (letters, digits, '-' and '.')";
        return std::nullopt;
    }
    address.host = std::string(host);
    // ClickHouse's usual HTTPS and HTTP ports, kept when the address gives none.
    address.port = address.https ? 8443 : 8123;
    if (colon != std::string_view::npos) {
        const std::string_view port = hostPort.substr(colon + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "8123x" is refused, as are "70000" and an empty port after the colon.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            problem = "the port must be a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = value;
    }
    // Splits at the first dot: "a.b.c" gives the table "b.c", which fails as a plain name.
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || !isPlainName(path.substr(0, dot)) || !isPlainName(path.substr(dot + 1))) {
        problem = "DATABASE.TABLE must be two names of letters, digits and '_' (not starting with a digit)";
        return std::nullopt;
    }
    address.database = std::string(path.substr(0, dot));
    address.table = std::string(path.substr(dot + 1));
    return address;
}

}  // namespace trawlex::warehouse
