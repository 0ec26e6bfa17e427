// Where a client address is: country (ISO 3166 code and name) and, where the
// database has cities, city, from an MMDB file read with libmaxminddb. The
// names come from the iso-codes package's ISO 3166-1 list. Private, loopback
// and link-local addresses read "Private network"; an address the database
// does not hold, a host name, or a lookup without a database reads "Unknown".
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trawlex {

struct Place {
    std::string countryCode;  // "DE"; "" for private and unknown
    std::string country;      // "Germany", "Private network", "Unknown"
    std::string city;         // "Berlin", or the same "Private network" / "Unknown"
};

extern const char* const PrivateNetwork;  // "Private network"
extern const char* const UnknownPlace;    // "Unknown"

// True for addresses that never route on the Internet: RFC 1918, loopback,
// link-local, carrier-grade NAT, unique-local IPv6 (and IPv4 mapped into IPv6).
bool isPrivateAddress(std::string_view address);

// The names of iso_3166-1.json by alpha-2 code, the common name where it has one.
bool readCountryNames(const std::string& jsonText, std::unordered_map<std::string, std::string>& names,
                      std::string& error);

class CountryLookup {
public:
    CountryLookup();
    ~CountryLookup();
    CountryLookup(const CountryLookup&) = delete;
    CountryLookup& operator=(const CountryLookup&) = delete;

    // Opens an MMDB file; false with `error` set when it is missing or not a
    // database libmaxminddb reads (the lookup then reads "Unknown").
    bool open(const std::filesystem::path& database, std::string& error);
    bool isOpen() const;
    void setCountryNames(std::unordered_map<std::string, std::string> names) { countryNames = std::move(names); }
    // Whether lookups give cities (the database has city records).
    bool hasCities() const { return cities; }

    // Safe from several threads at once: libmaxminddb lookups only read.
    Place lookup(std::string_view address) const;

    // Opens the database of the geo-db setting (or the default one of the
    // data folders) and the iso-codes names; one message through messages()
    // for each file missing or damaged.
    void loadConfigured();

private:
    struct Db;
    std::unique_ptr<Db> db;
    std::unordered_map<std::string, std::string> countryNames;
    bool cities = false;
};

// The MMDB file the lookup reads: the "GeoDatabase" setting when set, else
// the default geo-whois-asn-country.mmdb of the data folders.
std::filesystem::path geoDatabasePath();
// Where the iso-codes package puts its ISO 3166-1 list.
std::filesystem::path countryNamesPath();

}  // namespace trawlex
