// The user's program options for the whole run: loaded from the settings store
// on first use, written back once when the program ends (saveOptions).
#pragma once

#include <string>

namespace trawlex {

struct Options {
    int dateFormat = 0;             // "DateFormat": 0 dd/mm/yy, 1 yy/mm/dd, 2 mm/dd/yy
    bool checkViewQuestion = false; // "CheckViewQuestion"
    std::string pageExtensions;     // "PageExtensions"
    std::string imageExtensions;    // "ImageExtensions"
    std::string searchEngineFile;   // "SearchEngineFile"
    int domainResolution = 0;       // "DomainResolution": 0 none, 1 partial, 2 full
    std::string logLayout = "automatic";  // "LogLayout": "automatic", a preset's name, or "own"
    std::string ownLogLayout;       // "OwnLogLayout": an Apache LogFormat or nginx log_format string
    std::string timeZone = "as written";  // "TimeZone": "as written", "UTC" or a tz zone name
    bool clientFromForwardedFor = false;  // "ClientFromForwardedFor"
    std::string virtualHostPatterns;  // "VirtualHostPatterns": "access-shop*.log=shop.example; ..."
};

extern const char* const DefaultPageExtensions;   // "htm,php,cgi,php,php3,phtml,pl"
extern const char* const DefaultImageExtensions;  // "jpg,jpeg,gif,bmp,png,ico"

// The options object; the first call loads it. A stored number outside its
// range (a date format or resolution other than 0-2) reads as the default.
Options& options();
// Writes the options in their order, whatever changed.
void saveOptions();
// Forgets the loaded options so the next options() call loads them again.
void resetOptions();

void resetExtensions();

// The folder of the default search-engine file: the user's Trawlex folder.
std::string programDirectory();
std::string defaultSearchEngineFile();

}  // namespace trawlex
