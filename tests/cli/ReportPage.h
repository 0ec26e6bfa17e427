// Reading a report page back in tests: its tables, its well-formedness, and
// the page as a real browser builds it.
#pragma once

#include <string>
#include <vector>

namespace trawlex::testing {

std::vector<std::string> splitTabs(const std::string& line);
// A cell as the list shows it, whatever the output form made of it: digit
// grouping and the spreadsheet guard (a quote before - = + @) taken out.
std::string comparable(std::string text);

// The start tags of a serialised DOM ("<td class=\"num\">", ...); text,
// where markup characters are references, holds none.
std::vector<std::string> startTags(const std::string& dom);

// True when xmllint parses the file as XML without an error.
bool isWellFormedXml(const std::string& path);

// The cells of a table in the section headed `heading` (its first, or the
// one at `which`), body rows first, then the totals row when there is one;
// references decoded. The report's own "% Hits" cells are left out, so a
// table reads as `show` prints the same view.
std::vector<std::vector<std::string>> tableOfSection(const std::string& html, const std::string& heading,
                                                     std::size_t which = 0);

// The text of every element `<tag class="name">` of the page, references decoded.
std::vector<std::string> textsOfClass(const std::string& html, const std::string& tag, const std::string& name);

struct BrowserPage {
    bool ok = false;
    std::string dom;  // the DOM after loading, serialised by the browser
};

// Loads the file in headless Chromium and returns its DOM; writes a
// screenshot of the first screen to `screenshot`.
BrowserPage loadInBrowser(const std::string& path, const std::string& screenshot);

}  // namespace trawlex::testing
