/*
 * Edits a private copy of the options and writes it back on OK. The constructor fills the fields
 * from the shared options object, and the dialog's actions then work on those fields alone, though
 * Browse may also copy a file on disk at once. On OK, valid() has to come before apply(), because
 * apply() stores the layout, zone and host patterns without checking them. The change report from
 * apply() goes to afterOptions(), which picks the follow-up work.
 */
#include "commands/OptionsForm.h"

#include <filesystem>
#include <system_error>

#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "ingest/ExtensionLists.h"
#include "ingest/FieldPlan.h"
#include "ingest/LayoutOptions.h"
#include "ingest/LogLayout.h"
#include "ingest/Referrer.h"
#include "ingest/TimeZones.h"
#include "settings/Options.h"
#include "who/GeoSetting.h"
#include "who/VisitorCache.h"

namespace trawlex {

const char* const CopySearchEngineFileQuestion =
    "Would you like to copy the current search engine file to the new location";
const char* const RefreshAfterExtensionsQuestion =
    "You have changed the page and/or image extensions\nDo you want to refresh the database now (recommended)?";

const LogLayoutChoice LogLayoutChoices[8] = {
    {"automatic", "Automatic (from each log's first lines)"},
    {"common", "Common (NCSA)"},
    {"combined", "Combined (NCSA)"},
    {"vhost_combined", "Apache vhost_combined"},
    {"combined+trailing", "Combined with trailing fields"},
    {"w3c", "W3C extended (#Fields: header)"},
    {"json", "JSON lines (nginx, Caddy)"},
    {"own", "Own layout string"},
};

namespace {

// An unknown stored value selects entry 0, the automatic layout, so the result is a usable index.
int layoutIndex(const std::string& value) {
    for (int i = 0; i < 8; ++i) {
        if (value == LogLayoutChoices[i].value) return i;
    }
    return 0;
}

// Stores the field without its white space when it differs from the option.
bool storeExtensions(std::string field, std::string& option) {
    collapseWhiteSpace(field, '\0');
    if (field == option) return false;
    option = field;
    return true;
}

// Copies the file, replacing one already there. Empty when done, otherwise why not.
std::string copyFile(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The same file under another spelling of its path needs no copy (and
    // copying a file onto itself fails).
    if (fs::equivalent(from, to, error)) return {};
    // The comparison can leave an error behind, for instance when the target does not exist yet;
    // only the copy's own result should be reported.
    error.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return error ? error.message() : std::string();
}

}  // namespace

OptionsForm::OptionsForm()
    : dateFormat(options().dateFormat),
      pageExtensions(options().pageExtensions),
      imageExtensions(options().imageExtensions),
      searchEngineFile(options().searchEngineFile),
      domainResolution(options().domainResolution),
      checkViewQuestion(options().checkViewQuestion),
      geoDatabase(geoDatabaseSetting()),
      logLayout(layoutIndex(options().logLayout)),
      ownLogLayout(options().ownLogLayout),
      timeZone(options().timeZone),
      clientFromForwardedFor(options().clientFromForwardedFor),
      virtualHostPatterns(options().virtualHostPatterns),
      lastKnownPath(options().searchEngineFile) {}

void OptionsForm::setDefaultExtensions() {
    pageExtensions = DefaultPageExtensions;
    imageExtensions = DefaultImageExtensions;
}

void OptionsForm::browsed(const std::string& chosen) {
    // Nothing chosen, or the path already in use, raises no question.
    if (chosen.empty() || chosen == lastKnownPath) return;
    // Answering No still adopts the new path, just without copying anything to it.
    if (messages().ask(CopySearchEngineFileQuestion, Buttons::YesNo) == Answer::Yes) {
        const std::string failure = copyFile(lastKnownPath, chosen);
        if (!failure.empty()) {
            messages().tell("Could not copy the search engine file " + lastKnownPath + " to " + chosen + ": " +
                            failure + ".\nThe search engine file stays " + lastKnownPath + ".");
            // Leaves before either path is updated, so the field and the next Browse keep the old
            // file.
            return;
        }
    }
    // The next Browse compares with this path and copies from it, even if OK has not been pressed.
    lastKnownPath = chosen;
    searchEngineFile = chosen;
}

bool OptionsForm::valid() const {
    // A copy carries the unsaved layout through the check, so a refused one never reaches the live
    // options.
    Options trial = options();
    // The index is not checked here; it must lie between 0 and 7.
    trial.logLayout = LogLayoutChoices[logLayout].value;
    trial.ownLogLayout = ownLogLayout;
    try {
        // Called for its exception alone; the result is dropped.
        layoutSettingOf(trial);
    } catch (const std::exception& e) {
        messages().tell(std::string("The log layout cannot be used: ") + e.what() + ".");
        return false;
    }
    try {
        checkZoneSetting(timeZone);
    } catch (const std::invalid_argument& e) {
        messages().tell(std::string("The time zone cannot be used: ") + e.what() + ".");
        return false;
    }
    if (const std::string problem = virtualHostPatternsProblem(virtualHostPatterns); !problem.empty()) {
        messages().tell("The host patterns cannot be used: " + problem + ".");
        return false;
    }
    return true;
}

OptionsForm::Changes OptionsForm::apply() const {
    Options& o = options();
    Changes changes;
    changes.extensions = storeExtensions(pageExtensions, o.pageExtensions);
    o.dateFormat = dateFormat;
    o.checkViewQuestion = checkViewQuestion;
    // The call stands left of || so that it runs even when the page list has changed; the other
    // way round, the new image list would not be stored.
    changes.extensions = storeExtensions(imageExtensions, o.imageExtensions) || changes.extensions;
    o.searchEngineFile = searchEngineFile;
    if (domainResolution != o.domainResolution) {
        setDomainResolution(domainResolution);
        changes.resolution = true;
    }
    // A path typed with spaces around it means the path; inside, they are its own.
    const auto first = geoDatabase.find_first_not_of(" \t");
    // Blank input gives an empty path. For two spaces, "a.mmdb" and one space, first is 2 and the
    // last character is at 7, so 7 - 2 + 1 = 6 characters are kept.
    const std::string chosenDatabase =
        first == std::string::npos ? std::string() : geoDatabase.substr(first, geoDatabase.find_last_not_of(" \t") - first + 1);
    if (chosenDatabase != geoDatabaseSetting()) {
        // Stored before the cache is reset, so that lookups made after the reset find the new
        // setting.
        storeGeoDatabaseSetting(chosenDatabase);
        // Every address is looked up again in the new database when a view needs it.
        resetVisitorCache();
        changes.geoDatabase = true;
    }
    o.logLayout = LogLayoutChoices[logLayout].value;
    o.ownLogLayout = ownLogLayout;
    o.timeZone = timeZone;
    o.clientFromForwardedFor = clientFromForwardedFor;
    // Each read takes the patterns from the options (loadLayoutOptions).
    o.virtualHostPatterns = virtualHostPatterns;
    return changes;
}

AfterOptions afterOptions(const OptionsForm::Changes& changes) {
    if (changes.extensions) {
        // Rebuilt before the question, so the new lists apply whichever answer is given.
        rebuildExtensionLists();
        const Answer answer = messages().ask(RefreshAfterExtensionsQuestion, Buttons::YesNo);
        return answer == Answer::Yes ? AfterOptions::Refresh : AfterOptions::Nothing;
    }
    return changes.resolution || changes.geoDatabase ? AfterOptions::Redraw : AfterOptions::Nothing;
}

}  // namespace trawlex
