// The AI crawlers: a short text file of the user's, one pattern (PCRE2
// syntax, case ignored) per line, '#' beginning a comment line. Like the
// search-engine file it lives in the user's Trawlex folder and is written
// with the default lines when it cannot be opened, so it can be edited.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace trawlex {

// The default file's lines, without line ends.
const std::vector<std::string>& defaultAiCrawlerLines();
// "ai_crawlers.txt" in the user's Trawlex folder.
std::string aiCrawlerFilePath();
// The patterns of a file's text: blank lines and comments left out, each
// line trimmed.
std::vector<std::string> readAiCrawlerPatterns(std::istream& in);
// The patterns of the user's file, writing the default file first when none
// can be opened. When it cannot be written either, says so once through
// messages() and gives the default patterns.
std::vector<std::string> loadAiCrawlerPatterns();

}  // namespace trawlex
