// The search-engine definitions: which referrer hosts are search engines and
// which query key carries the search terms. Read from a text file the user can
// edit; a default file is written when none can be opened.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace trawlex {

struct SearchEngine {
    std::string host;
    std::string queryKey;
};

extern std::vector<SearchEngine> searchEngines;

// Re-reads searchEngines from the option "SearchEngineFile", writing the
// default file first when the file cannot be opened.
void loadSearchEngines();
// Writes the default contents; when the file cannot be created, says
// "Could not create search engine file:\n<path>" through messages().
void writeDefaultSearchEngineFile();
// Reads definition pairs from a stream (comments, blank lines, words in pairs).
std::vector<SearchEngine> readSearchEngines(std::istream& in);
// The lines of the default file, without line ends: the 176 of the first
// default file, then the engines of today.
const std::vector<std::string>& defaultSearchEngineLines();

// Changes whenever searchEngines is reloaded, so caches of matches can tell.
unsigned searchEngineGeneration();
// Replaces searchEngines as a reload does, generation included. Code other than
// loadSearchEngines (a reset, a test) changes the list through this: a list
// edited in place keeps its size and storage, and the caches cannot see it.
void setSearchEngines(std::vector<SearchEngine> definitions);

}  // namespace trawlex
