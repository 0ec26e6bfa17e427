// Arbitrary bytes as a search-engine file: reading must not crash, and every
// definition it yields must be two whole words, as the file format defines.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ingest/SearchEngines.h"

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isWord(const std::string& word) {
    if (word.empty()) return false;
    for (const char c : word) {
        if (isWhiteSpace(c)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    for (const trawlex::SearchEngine& engine : trawlex::readSearchEngines(file)) {
        if (!isWord(engine.host) || !isWord(engine.queryKey)) __builtin_trap();
    }
    return 0;
}
