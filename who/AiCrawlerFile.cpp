/*
 * Supplies the AI-crawler patterns from the user's text file, or from the built-in lines when that
 * file cannot be opened. In that case the built-in lines are also written out as the new file.
 * Both sources go through the same line reader, so comments and blanks are dropped alike.
 */
#include "who/AiCrawlerFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Messages.h"
#include "settings/Options.h"

namespace trawlex {

const std::vector<std::string>& defaultAiCrawlerLines() {
    static const std::vector<std::string> lines = {
        "# AI crawlers: agents that fetch pages to train or feed language models.",
        "# One pattern a line (regular expression, case ignored); an agent that",
        "# matches one reads \"AI Crawler\" in the Agent Class column.",
        "GPTBot", "ChatGPT-User", "OAI-SearchBot",
        "ClaudeBot", "Claude-Web", "Claude-User", "Claude-SearchBot", "anthropic-ai",
        "CCBot", "PerplexityBot", "Perplexity-User", "Bytespider",
        "Google-Extended", "GoogleOther", "Google-CloudVertexBot",
        "Amazonbot", "Applebot-Extended", "meta-externalagent", "meta-externalfetcher", "FacebookBot",
        "cohere-ai", "cohere-training-data-crawler", "Diffbot", "YouBot", "AI2Bot", "Ai2Bot-Dolma",
        "MistralAI-User", "DuckAssistBot", "Timpibot", "ImagesiftBot", "omgili", "PetalBot",
        "Kangaroo Bot", "img2dataset", "Scrapy",
    };
    return lines;
}

std::string aiCrawlerFilePath() { return programDirectory() + "ai_crawlers.txt"; }

// The '\r' in the trimmed set lets files with Windows line ends work: "  GPTBot \r" gives
// "GPTBot". A '#' counts as a comment only as the first character after the blanks; later in a
// line it belongs to the pattern.
std::vector<std::string> readAiCrawlerPatterns(std::istream& in) {
    std::vector<std::string> patterns;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        patterns.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    return patterns;
}

namespace {

std::vector<std::string> defaultPatterns() {
    std::string all;
    for (const std::string& line : defaultAiCrawlerLines()) all += line + '\n';
    std::istringstream in(all);
    return readAiCrawlerPatterns(in);
}

bool writeDefaultFile(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (std::filesystem::is_directory(path, error)) return false;
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    for (const std::string& line : defaultAiCrawlerLines()) out << line << '\n';
    // Closed before the test below, because buffered text may fail to be written only at this
    // point. A partly written file is removed, or the next run would open it as the user's list.
    out.close();
    if (!out) std::filesystem::remove(path, error);
    return static_cast<bool>(out);
}

}  // namespace

std::vector<std::string> loadAiCrawlerPatterns() {
    const std::string path = aiCrawlerFilePath();
    std::error_code error;
    std::ifstream in;
    if (!std::filesystem::is_directory(path, error)) in.open(path);
    // A file that opens is taken as it is: one with no patterns gives an empty list, not the
    // defaults.
    if (in.is_open()) return readAiCrawlerPatterns(in);
    if (!writeDefaultFile(path)) messages().tell("Could not create AI crawler file:\n" + path);
    return defaultPatterns();
}

}  // namespace trawlex
