/*
 * Turns a written report into values that tests can compare: table rows, texts by class, start
 * tags, and the DOM and screenshot of a headless browser. The HTML is read with regular
 * expressions, not a parser, so the helpers depend on the plain, regular markup of the page. Cell
 * texts are stripped of tags and decoded here; callers pass them on through comparable to meet the
 * TSV in one form. Outside tools run through output, with their paths wrapped by quoted.
 */
#include "cli/ReportPage.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <unistd.h>

namespace trawlex::testing {

namespace {

// Inside single quotes a shell takes everything but the quote literally. A quote therefore closes
// the string, is added escaped and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Runs a shell command and returns what it prints on standard output.
std::string output(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    // pclose waits for the command and gives its wait status, which is 0 only when the command
    // exited with 0.
    status = pclose(pipe);
    return out;
}

std::string decoded(std::string text) {
    static const std::pair<const char*, const char*> references[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    // The ampersand comes last in the list, so &amp;lt; ends as the text &lt; and not as a
    // bracket. Stepping past each replacement keeps it from being decoded twice.
    for (const auto& [from, to] : references) {
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += std::string(to).size()) {
            text.replace(at, std::string(from).size(), to);
        }
    }
    return text;
}

std::string chromium() {
    for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (std::filesystem::exists(name)) return name;
    }
    return "chromium";
}

}  // namespace

// Empty cells are kept, also at the end, so column counts hold: a line with n tabs gives n + 1
// cells.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        cells.push_back(line.substr(start, tab - start));
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string comparable(std::string text) {
    // Drops a quote that stands before a sign which a spreadsheet would read as the start of a
    // formula: '-5 becomes -5. Any other leading quote is part of the text.
    if (text.size() > 1 && text[0] == '\'' && std::string("-=+@").find(text[1]) != std::string::npos) {
        text.erase(0, 1);
    }
    std::erase(text, ',');
    return text;
}

std::vector<std::string> startTags(const std::string& dom) {
    std::vector<std::string> tags;
    const std::regex tag(R"(<[A-Za-z][^>]*>)");
    for (std::sregex_iterator it(dom.begin(), dom.end(), tag), end; it != end; ++it) tags.push_back(it->str());
    return tags;
}

// A missing xmllint also gives false, since the shell then exits with a status other than 0.
bool isWellFormedXml(const std::string& path) {
    int status = 0;
    output("xmllint --noout " + quoted(path) + " 2>&1", status);
    return status == 0;
}

// Gives an empty result when the heading or the table is missing. Reading goes on to the end of
// the table, past its first body, so totals are included. Cells with "pct" in their attributes are
// left out, because the TSV has no such column.
std::vector<std::vector<std::string>> tableOfSection(const std::string& html, const std::string& heading,
                                                     std::size_t which) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t start = html.find("<h2>" + heading + "</h2>");
    if (start == std::string::npos) return rows;
    const std::size_t sectionEnd = html.find("</section>", start);
    std::size_t table = html.find("<tbody>", start);
    for (std::size_t i = 0; i < which && table != std::string::npos; ++i) table = html.find("<tbody>", table + 1);
    if (table == std::string::npos || table > sectionEnd) return rows;
    const std::size_t end = html.find("</table>", table);
    if (end == std::string::npos) return rows;
    const std::string body = html.substr(table, end - table);
    const std::regex row(R"(<tr[^>]*>(.*?)</tr>)");
    const std::regex cell(R"(<td([^>]*)>(.*?)</td>)");
    for (std::sregex_iterator r(body.begin(), body.end(), row), rend; r != rend; ++r) {
        // Needs a name of its own: the iterator below points into this string, and a temporary
        // would be gone.
        const std::string cells = (*r)[1].str();
        std::vector<std::string> texts;
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell), cend; c != cend; ++c) {
            if ((*c)[1].str().find("pct") != std::string::npos) continue;
            // The text a reader sees: a bar beside a share is markup only.
            texts.push_back(decoded(std::regex_replace((*c)[2].str(), std::regex("<[^>]*>"), "")));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

std::vector<std::string> textsOfClass(const std::string& html, const std::string& tag, const std::string& name) {
    std::vector<std::string> texts;
    const std::regex element("<" + tag + " class=\"" + name + "\">(.*?)</" + tag + ">");
    for (std::sregex_iterator it(html.begin(), html.end(), element), end; it != end; ++it) {
        // Tags are removed before decoding; the other way round, an escaped bracket from the log
        // would be taken for a tag and lost.
        texts.push_back(decoded(std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "")));
    }
    return texts;
}

BrowserPage loadInBrowser(const std::string& path, const std::string& screenshot) {
    // Without the networking switches Chromium tries to reach its services at
    // every start; as root it refuses to start inside its sandbox.
    const std::string profile = std::filesystem::path(screenshot).parent_path() / "browser-profile";
    std::string flags = " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --user-data-dir=" + quoted(profile);
    if (geteuid() == 0) flags += " --no-sandbox";
    const std::string url = quoted("file://" + std::filesystem::absolute(path).string());
    BrowserPage page;
    int status = 0;
    // The browser runs twice, first for the picture and then for the DOM. The second run sets
    // status, so ok speaks of the DOM, and callers judge the picture by its file. The timeout ends
    // a browser that hangs.
    output("timeout 120 " + chromium() + flags + " --window-size=1280,1600 --screenshot=" + quoted(screenshot) +
               " " + url + " >/dev/null 2>&1",
           status);
    page.dom = output("timeout 120 " + chromium() + flags + " --dump-dom " + url + " 2>/dev/null", status);
    page.ok = status == 0 && page.dom.find("<html") != std::string::npos;
    if (!page.ok && page.dom.empty()) page.dom = "chromium did not load the page (is it installed?)";
    return page;
}

}  // namespace trawlex::testing
