// The Options dialog's values and rules without its window: filled from the
// options object, Defaults, Browse with its copy question, OK in its order
// with the two change reports, and what the Options command does with them.
#pragma once

#include <string>

namespace trawlex {

class OptionsForm {
public:
    // What OK changed that the caller must act on.
    struct Changes {
        bool extensions = false;  // the page or image list
        bool resolution = false;  // the domain-resolution level
        bool geoDatabase = false; // the country database: Country and City are looked up again
    };

    // Every field from the options object.
    OptionsForm();

    int dateFormat;
    std::string pageExtensions;
    std::string imageExtensions;
    std::string searchEngineFile;
    int domainResolution;
    bool checkViewQuestion;
    // The country database (an MMDB file); empty for the one installed.
    std::string geoDatabase;
    int logLayout;              // an index into LogLayoutChoices
    std::string ownLogLayout;   // Apache LogFormat or nginx log_format
    std::string timeZone;       // "as written", "UTC" or a tz zone name
    bool clientFromForwardedFor;
    // "shop-*.log=shop.example; blog-*.log=blog.example": the virtual host of
    // logs that name none, by the log file's name.
    std::string virtualHostPatterns;

    // Defaults: both extension fields get the default texts; the options
    // object changes only on OK.
    void setDefaultExtensions();

    // Browse: the user confirmed `chosen` in the save dialog. A path other
    // than the last one known asks whether to copy the current file there;
    // a copy that fails is reported naming both paths, and the field then
    // keeps the file it had.
    void browsed(const std::string& chosen);

    // Before OK: a layout string, a zone or host patterns that cannot be
    // used are told (with the column or entry and the reason) and the dialog
    // stays open; false then.
    bool valid() const;
    // OK: stores the fields in the options object, in the dialog's order.
    Changes apply() const;

private:
    std::string lastKnownPath;
};

// The Log layout choice: the option's value and the text the dialog shows.
struct LogLayoutChoice {
    const char* value;
    const char* label;
};
extern const LogLayoutChoice LogLayoutChoices[8];

extern const char* const CopySearchEngineFileQuestion;
extern const char* const RefreshAfterExtensionsQuestion;

enum class AfterOptions { Nothing, Refresh, Redraw };

// The Options command after OK: changed extension lists are rebuilt and a
// refresh is offered (Refresh when accepted); otherwise a changed resolution
// or country database asks for the current view to be drawn again.
AfterOptions afterOptions(const OptionsForm::Changes& changes);

}  // namespace trawlex
