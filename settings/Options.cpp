/*
 * Holds the run's single Options object between the settings store and its users. The first
 * options() call fills it key by key, with a default for each value that is absent or unusable.
 * Callers change it in place through the reference, and only saveOptions() carries changes to the
 * store. resetOptions() destroys the object, so unsaved changes are lost and references taken
 * earlier must not be used again.
 */
#include "settings/Options.h"

#include <cstdint>
#include <memory>

#include "settings/SettingsStore.h"

namespace trawlex {

const char* const DefaultPageExtensions = "htm,php,cgi,php,php3,phtml,pl";
const char* const DefaultImageExtensions = "jpg,jpeg,gif,bmp,png,ico";

namespace {

std::unique_ptr<Options> loaded;

// The settings file is outside input: a choice outside 0..maximum is not
// trusted and reads as the default.
int readChoice(const char* name, int maximum, int fallback) {
    uint32_t value = 0;
    // Compared while unsigned, so a huge stored value cannot turn negative in the cast: with
    // maximum 2, a 2 passes, while 3 and 4294967295 give the fallback.
    if (!readNumber(name, value) || value > static_cast<uint32_t>(maximum)) return fallback;
    return static_cast<int>(value);
}

std::string readTextOr(const char* name, std::string fallback) {
    std::string text;
    // A stored empty text counts as a value and does not bring the fallback back.
    return readText(name, text) ? text : fallback;
}

std::unique_ptr<Options> loadOptions() {
    auto o = std::make_unique<Options>();
    o->dateFormat = readChoice("DateFormat", 2, 0);
    uint32_t question = 0;
    o->checkViewQuestion = readNumber("CheckViewQuestion", question) && question != 0;
    o->pageExtensions = readTextOr("PageExtensions", DefaultPageExtensions);
    o->imageExtensions = readTextOr("ImageExtensions", DefaultImageExtensions);
    o->searchEngineFile = readTextOr("SearchEngineFile", defaultSearchEngineFile());
    o->domainResolution = readChoice("DomainResolution", 2, 0);
    // The fallback is the member's own initialiser, already in place.
    o->logLayout = readTextOr("LogLayout", o->logLayout);
    o->ownLogLayout = readTextOr("OwnLogLayout", "");
    o->timeZone = readTextOr("TimeZone", o->timeZone);
    uint32_t forwarded = 0;
    o->clientFromForwardedFor = readNumber("ClientFromForwardedFor", forwarded) && forwarded != 0;
    o->virtualHostPatterns = readTextOr("VirtualHostPatterns", "");
    return o;
}

}  // namespace

Options& options() {
    if (!loaded) loaded = loadOptions();
    return *loaded;
}

void saveOptions() {
    // Loads first if nothing is loaded, so defaults are then written out for absent keys too.
    const Options& o = options();
    writeNumber("DateFormat", static_cast<uint32_t>(o.dateFormat));
    writeNumber("CheckViewQuestion", o.checkViewQuestion ? 1 : 0);
    writeText("PageExtensions", o.pageExtensions);
    writeText("ImageExtensions", o.imageExtensions);
    writeText("SearchEngineFile", o.searchEngineFile);
    writeNumber("DomainResolution", static_cast<uint32_t>(o.domainResolution));
    writeText("LogLayout", o.logLayout);
    writeText("OwnLogLayout", o.ownLogLayout);
    writeText("TimeZone", o.timeZone);
    writeNumber("ClientFromForwardedFor", o.clientFromForwardedFor ? 1 : 0);
    writeText("VirtualHostPatterns", o.virtualHostPatterns);
}

void resetOptions() { loaded.reset(); }

void resetExtensions() {
    options().pageExtensions = DefaultPageExtensions;
    options().imageExtensions = DefaultImageExtensions;
}

// An empty directory stays empty, since adding the slash would name the root folder.
std::string programDirectory() {
    std::string dir = settingsDirectory().string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultSearchEngineFile() { return programDirectory() + "search_engines.txt"; }

}  // namespace trawlex
