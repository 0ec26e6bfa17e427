// Arbitrary bytes as the visitor data files a user can replace or edit: the
// user-agent rules (YAML), the crawler list (JSON) and the AI-crawler file.
// Reading must not crash, and whatever rules are read must classify a real
// agent and a hostile one without a crash or a stall.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "who/AgentClassifier.h"
#include "who/AiCrawlerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    trawlex::AgentClassifier classifier;
    std::string error;
    if (!classifier.rules.load(text, error) && error.empty()) __builtin_trap();
    std::vector<std::string> patterns;
    if (!trawlex::readCrawlerPatterns(text, patterns, error) && error.empty()) __builtin_trap();
    classifier.crawlers.assign(patterns, false);
    std::istringstream file(text);
    classifier.aiCrawlers.assign(trawlex::readAiCrawlerPatterns(file), true);
    trawlex::MatchScratch scratch;
    for (const std::string& agent :
         {std::string("Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0.0.0 Safari/537.36"),
          std::string(3000, 'a') + "!", text.substr(0, 4096)}) {
        const trawlex::AgentInfo info = classifier.classify(agent, scratch);
        if (info.browser.empty() || info.os.empty()) __builtin_trap();
    }
    return 0;
}
