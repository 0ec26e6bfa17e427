/*
 * Answers where an address is by testing the private ranges first, then asking the MMDB file, then
 * turning the country code into a name. The database and the names are loaded separately, and
 * either can be absent: without names the code itself is shown, without a database public
 * addresses read as unknown. Lookups change no member, while open and setCountryNames do, so
 * loading has to be finished before threads start looking up.
 */
#include "who/CountryLookup.h"

#include <arpa/inet.h>
#include <maxminddb.h>
#include <yaml-cpp/yaml.h>

#include <cstring>

#include "core/Messages.h"
#include "who/DataFiles.h"
#include "who/GeoSetting.h"

namespace trawlex {

const char* const PrivateNetwork = "Private network";
const char* const UnknownPlace = "Unknown";

namespace {

// The masks cover ranges that do not end on a byte: 172.16 to 172.31 (31 & 0xF0 is 16, 32 & 0xF0
// is 32) and 100.64 to 100.127 (127 & 0xC0 is 64).
bool privateV4(const unsigned char* a) {
    return a[0] == 10 || a[0] == 127 || (a[0] == 172 && (a[1] & 0xF0) == 16) || (a[0] == 192 && a[1] == 168) ||
           (a[0] == 169 && a[1] == 254) || (a[0] == 100 && (a[1] & 0xC0) == 64) || a[0] == 0;
}

// Follows a null-terminated path of keys into the record. A missing key or a value of another type
// gives "", so callers can try one layout after another.
std::string entryText(MMDB_entry_s& entry, const char* const* path) {
    MMDB_entry_data_s data;
    if (MMDB_aget_value(&entry, &data, path) != MMDB_SUCCESS || !data.has_data) return {};
    if (data.type != MMDB_DATA_TYPE_UTF8_STRING) return {};
    // The string in the database has no terminating zero; its length comes from data_size.
    return std::string(data.utf8_string, data.data_size);
}

}  // namespace

bool isPrivateAddress(std::string_view address) {
    // No numeric address is this long, so longer text is turned away before it is copied. The copy
    // is needed because inet_pton wants a terminated string.
    if (address.size() > 64) return false;
    const std::string text(address);
    unsigned char bytes[16];
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1) return privateV4(bytes);
    if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) return false;
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(bytes, mapped, 12) == 0) return privateV4(bytes + 12);
    static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (std::memcmp(bytes, loopback, 16) == 0) return true;
    // Unique-local fc00::/7 takes in both fc and fd as first byte; link-local fe80::/10 runs from
    // fe80 to febf, since 0xBF & 0xC0 is 0x80.
    return (bytes[0] & 0xFE) == 0xFC || (bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80);
}

bool readCountryNames(const std::string& jsonText, std::unordered_map<std::string, std::string>& names,
                      std::string& error) {
    names.clear();
    try {
        const YAML::Node root = YAML::Load(jsonText);
        const YAML::Node list = root.IsMap() ? root["3166-1"] : YAML::Node();
        if (!list || !list.IsSequence()) {
            error = "no 3166-1 list";
            return false;
        }
        for (const YAML::Node& c : list) {
            if (!c.IsMap() || !c["alpha_2"] || !c["name"]) continue;
            const YAML::Node common = c["common_name"];
            // If a code appears twice, the later entry wins.
            names[c["alpha_2"].as<std::string>()] = (common ? common : c["name"]).as<std::string>();
        }
    } catch (const YAML::Exception& e) {
        error = e.what();
        return false;
    }
    return !names.empty();
}

struct CountryLookup::Db {
    MMDB_s mmdb{};
};

CountryLookup::CountryLookup() = default;
// The unique_ptr frees only the Db struct; the opened database has to be closed by hand first.
// Defined here because Db is complete only in this file.
CountryLookup::~CountryLookup() {
    if (db) MMDB_close(&db->mmdb);
}

// The old database is closed before the new one is tried, so after a failure none is open. The new
// one moves into db only once MMDB_open has succeeded; a db that is not null therefore holds a
// database that must be closed.
bool CountryLookup::open(const std::filesystem::path& database, std::string& error) {
    if (db) MMDB_close(&db->mmdb);
    db.reset();
    cities = false;
    auto fresh = std::make_unique<Db>();
    std::error_code code;
    if (!std::filesystem::is_regular_file(database, code)) {
        error = "not found";
        return false;
    }
    const int status = MMDB_open(database.c_str(), MMDB_MODE_MMAP, &fresh->mmdb);
    if (status != MMDB_SUCCESS) {
        error = MMDB_strerror(status);
        return false;
    }
    db = std::move(fresh);
    const std::string type = db->mmdb.metadata.database_type ? db->mmdb.metadata.database_type : "";
    cities = type.find("City") != std::string::npos || type.find("city") != std::string::npos;
    return true;
}

bool CountryLookup::isOpen() const { return db != nullptr; }

Place CountryLookup::lookup(std::string_view address) const {
    // Comes before the database test, so private addresses are recognised even with no database
    // open.
    if (isPrivateAddress(address)) return {"", PrivateNetwork, PrivateNetwork};
    Place unknown{"", UnknownPlace, UnknownPlace};
    if (!db || address.empty() || address.size() > 64) return unknown;
    const std::string text(address);
    int gai = 0, status = 0;
    // A host name would send getaddrinfo to the resolver; only numeric addresses go on.
    unsigned char bytes[16];
    if (inet_pton(AF_INET, text.c_str(), bytes) != 1 && inet_pton(AF_INET6, text.c_str(), bytes) != 1) return unknown;
    MMDB_lookup_result_s result = MMDB_lookup_string(&db->mmdb, text.c_str(), &gai, &status);
    // Three separate outcomes: gai tells of trouble with the address text, status of trouble with
    // the database, and found_entry is false when the address has no record.
    if (gai != 0 || status != MMDB_SUCCESS || !result.found_entry) return unknown;
    // The CC0 databases store a bare "country_code"; GeoLite2 and DB-IP a
    // "country" record with "iso_code" and a "city" record with names.
    static const char* const flatCode[] = {"country_code", nullptr};
    static const char* const isoCode[] = {"country", "iso_code", nullptr};
    static const char* const cityName[] = {"city", "names", "en", nullptr};
    static const char* const flatCity[] = {"city", nullptr};
    Place place;
    place.countryCode = entryText(result.entry, flatCode);
    if (place.countryCode.empty()) place.countryCode = entryText(result.entry, isoCode);
    // A record without a country code counts as unknown as a whole, even if it names a city.
    if (place.countryCode.empty()) return unknown;
    const auto named = countryNames.find(place.countryCode);
    place.country = named != countryNames.end() ? named->second : place.countryCode;
    place.city = entryText(result.entry, cityName);
    if (place.city.empty()) place.city = entryText(result.entry, flatCity);
    if (place.city.empty()) place.city = UnknownPlace;
    return place;
}

std::filesystem::path geoDatabasePath() {
    const std::string chosen = geoDatabaseSetting();
    if (!chosen.empty()) return chosen;
    const auto found = findDataFile("geo-whois-asn-country.mmdb");
    return found.empty() ? std::filesystem::path("geo-whois-asn-country.mmdb") : found;
}

std::filesystem::path countryNamesPath() { return "/usr/share/iso-codes/json/iso_3166-1.json"; }

void CountryLookup::loadConfigured() {
    std::string error, text;
    const auto database = geoDatabasePath();
    if (!open(database, error))
        messages().tell("Could not open the country database:\n" + database.string() + "\n(" + error +
                        ")\nCountry and City read \"Unknown\".");
    std::unordered_map<std::string, std::string> names;
    // The names are parsed only if the file, at most 16 MiB, was read. A failure here leaves the
    // database opened above in use.
    if (!readWholeFile(countryNamesPath(), 16u << 20, text, error) || !readCountryNames(text, names, error))
        messages().tell("Could not read the country names:\n" + countryNamesPath().string() + "\n(" + error +
                        ")\nCountries are shown by their codes.");
    setCountryNames(std::move(names));
}

}  // namespace trawlex
