// Addresses against a small MMDB made here with MaxMind's writer, in both
// layouts the lookup reads, with the iso-codes names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/ScratchFolder.h"
#include "support/ScriptedMessages.h"
#include "who/CountryLookup.h"
#include "who/DataFiles.h"
#include "who/GeoSetting.h"

using namespace trawlex;

namespace {

// Runs the Perl script through the shell, with layout serving both as its argument and as the file
// name, so the two layouts can share a folder. A failed run is recorded as a test failure and the
// path is still returned; the caller then finds out when it opens the file.
std::string makeDatabase(const trawlex::testing::ScratchFolder& folder, const std::string& layout) {
    const std::string out = folder.file(layout + ".mmdb");
    const std::string command =
        "perl '" TRAWLEX_TEST_DATA "/make-country-mmdb.pl' '" + out + "' " + layout + " 2>&1";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not write the test database: " << command;
    return out;
}

// Reads the names from the same path the program uses. If reading fails, the test is marked failed
// and goes on with whatever names were filled in.
std::unordered_map<std::string, std::string> isoNames() {
    std::string text, error;
    std::unordered_map<std::string, std::string> names;
    EXPECT_TRUE(readWholeFile(countryNamesPath(), 16u << 20, text, error)) << error;
    EXPECT_TRUE(readCountryNames(text, names, error)) << error;
    return names;
}

// code is empty both for private addresses and for those not found, so country has to tell the two
// apart.
struct Case {
    const char* address;
    const char* code;
    const char* country;
    const char* city;
};

}  // namespace

TEST(CountryLookup, AddressesReadTheirCountryCityPrivateOrUnknown) {
    trawlex::testing::ScratchFolder folder;
    const Case cases[] = {
        {"81.2.69.160", "GB", "United Kingdom", "London"},
        {"2001:db8:1::7", "DE", "Germany", "Berlin"},
        {"203.0.113.200", "JP", "Japan", "Tokyo"},
        {"::ffff:81.2.69.1", "GB", "United Kingdom", "London"},
        {"10.1.2.3", "", "Private network", "Private network"},
        {"192.168.0.10", "", "Private network", "Private network"},
        {"172.20.0.1", "", "Private network", "Private network"},
        {"127.0.0.1", "", "Private network", "Private network"},
        {"::1", "", "Private network", "Private network"},
        {"fd12:3456::1", "", "Private network", "Private network"},
        {"fe80::1", "", "Private network", "Private network"},
        {"8.8.8.8", "", "Unknown", "Unknown"},
        {"2a00:1450::1", "", "Unknown", "Unknown"},
        {"crawl-66-249-66-1.googlebot.com", "", "Unknown", "Unknown"},
        {"", "", "Unknown", "Unknown"},
        {"999.1.1.1", "", "Unknown", "Unknown"},
    };
    for (const char* layout : {"country", "city"}) {
        CountryLookup lookup;
        std::string error;
        ASSERT_TRUE(lookup.open(makeDatabase(folder, layout), error)) << error;
        lookup.setCountryNames(isoNames());
        EXPECT_EQ(lookup.hasCities(), std::string(layout) == "city");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout) + " " + c.address);
            const Place p = lookup.lookup(c.address);
            EXPECT_EQ(p.countryCode, c.code);
            EXPECT_EQ(p.country, c.country);
            // The country layout has no cities: a found address reads "Unknown".
            const bool noCity = std::string(layout) == "country" && *c.code;
            EXPECT_EQ(p.city, noCity ? "Unknown" : c.city);
        }
    }
}

TEST(CountryLookup, MissingOrDamagedDatabaseIsRefusedAndReadsUnknown) {
    trawlex::testing::ScratchFolder folder;
    // Large enough to be a database but without the metadata marker that the format requires.
    const std::string notADatabase = folder.writeFile("bad.mmdb", std::string(4096, 'x'));
    std::string truncated;
    {
        std::ifstream in(makeDatabase(folder, "country"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // An MMDB file keeps its metadata at the end, so the first 200 bytes of a good one lose
        // it.
        truncated = folder.writeFile("truncated.mmdb", bytes.str().substr(0, 200));
    }
    // The last path is the folder itself: it exists but cannot be read as a file, a different
    // failure from the absent one.
    for (const std::string& path : {folder.file("absent.mmdb"), notADatabase, truncated, folder.path.string()}) {
        CountryLookup lookup;
        std::string error;
        EXPECT_FALSE(lookup.open(path, error)) << path;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(lookup.isOpen());
        // Lookups are allowed after a failed open. Private ranges are recognised from the address
        // alone, so they keep their answer without a database.
        EXPECT_EQ(lookup.lookup("81.2.69.160").country, "Unknown");
        EXPECT_EQ(lookup.lookup("10.0.0.1").country, "Private network");
    }
}

TEST(CountryLookup, TheGeoDbSettingChoosesTheDatabaseAndABadOneIsNamedOnce) {
    trawlex::testing::ScratchFolder folder;
    const std::string db = makeDatabase(folder, "city");
    storeGeoDatabaseSetting(db);
    EXPECT_EQ(geoDatabasePath(), db);
    {
        ScriptedMessages script;
        InstalledMessages installed(script);
        CountryLookup lookup;
        lookup.loadConfigured();
        EXPECT_EQ(lookup.lookup("203.0.113.1").city, "Tokyo");
    }
    const std::string missing = folder.file("gone.mmdb");
    // The stored setting still names the good database, in which this address is in Japan. Reading
    // "Unknown" below therefore shows that the override wins and that a bad override does not fall
    // back to the setting.
    setGeoDatabaseOverride(missing);
    {
        ScriptedMessages script;
        InstalledMessages installed(script);
        // The expected text has to be registered before the load, because the message is told
        // during it.
        script.expectTell("Could not open the country database:\n" + missing +
                          "\n(not found)\nCountry and City read \"Unknown\".");
        CountryLookup lookup;
        lookup.loadConfigured();
        EXPECT_EQ(lookup.lookup("203.0.113.1").country, "Unknown");
    }
    // Neither value belongs to a local object, so both must be put back here or later tests would
    // look for databases in this test's folder.
    setGeoDatabaseOverride("");
    storeGeoDatabaseSetting("");
}

TEST(CountryLookup, ThePinnedDefaultDatabaseAnswersIPv4AndIPv6) {
    // The override is needed only while findDataFile looks for the path. The lookups below run
    // after it is cleared, on the database already opened. No country names are set, since only
    // the codes are compared.
    setDataFolderOverride(TRAWLEX_BUILD_DATA_DIR);
    CountryLookup lookup;
    std::string error;
    ASSERT_TRUE(lookup.open(findDataFile("geo-whois-asn-country.mmdb"), error)) << error;
    setDataFolderOverride({});
    // Addresses whose registry country does not move: a national research
    // network's and a national registry's own blocks.
    EXPECT_EQ(lookup.lookup("193.0.6.139").countryCode, "NL");       // RIPE NCC
    EXPECT_EQ(lookup.lookup("2001:67c:2e8::1").countryCode, "NL");   // RIPE NCC
}
