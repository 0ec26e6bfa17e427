// Real user agents against the pinned uap-core rules, crawler list and the
// default AI-crawler file: what a site owner would expect each to read as.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "support/ScratchFolder.h"
#include "support/ScriptedMessages.h"
#include "who/AgentClassifier.h"
#include "who/AiCrawlerFile.h"
#include "who/DataFiles.h"

using namespace trawlex;

namespace {

// Keeps each told text in order, so a test can count the messages and compare their wording after
// the load. Questions are answered No at once.
struct RecordingMessages : Messages {
    std::vector<std::string> texts;
    void tell(const std::string& text) override { texts.push_back(text); }
    Answer ask(const std::string&, Buttons) override { return Answer::No; }
};

// The rules and lists are loaded on the first call and shared by the tests that ask for them,
// because the static is initialised once. The reference is const, so no test can change the data
// under another.
const AgentClassifier& realData() {
    static const AgentClassifier classifier = [] {
        ScriptedMessages script;  // the pinned files are there: nothing to tell
        InstalledMessages installed(script);
        // The folder override is program-wide, not part of the classifier. It has to be set before
        // the load and is cleared straight after it, so tests that point it at their own folder
        // start from a clear state.
        setDataFolderOverride(TRAWLEX_BUILD_DATA_DIR);
        AgentClassifier c;
        c.loadFromDataFiles();
        setDataFolderOverride({});
        return c;
    }();
    return classifier;
}

struct Case {
    const char* agent;
    const char* browser;
    const char* os;
    DeviceType device;
    AgentClass agentClass;
};

// Several rows hold more than one browser name and fix which one wins: the Edg/ row also contains
// Chrome/120 and Safari/537.36, yet must read "Edge 120". "Other" and "Unknown" are different
// results: curl names no system and reads "Other", while "-" and the empty text carry no agent and
// read "Unknown" throughout.
const Case cases[] = {
    {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36",
     "Chrome 120", "Windows 10", DeviceType::Desktop, AgentClass::Person},
    {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox 121", "Windows 10",
     DeviceType::Desktop, AgentClass::Person},
    {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 "
     "Safari/605.1.15",
     "Safari 17", "Mac OS X 10", DeviceType::Desktop, AgentClass::Person},
    {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 "
     "Edg/120.0.2210.91",
     "Edge 120", "Linux", DeviceType::Desktop, AgentClass::Person},
    {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 "
     "Mobile/15E148 Safari/604.1",
     "Mobile Safari 17", "iOS 17", DeviceType::Phone, AgentClass::Person},
    {"Mozilla/5.0 (Linux; Android 14; SM-S918B) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.144 Mobile "
     "Safari/537.36",
     "Chrome Mobile 120", "Android 14", DeviceType::Phone, AgentClass::Person},
    {"Mozilla/5.0 (iPad; CPU OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 "
     "Mobile/15E148 Safari/604.1",
     "Mobile Safari 17", "iOS 17", DeviceType::Tablet, AgentClass::Person},
    {"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", "Googlebot 2", "Other",
     DeviceType::Bot, AgentClass::Crawler},
    {"Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)", "bingbot 2", "Other", DeviceType::Bot,
     AgentClass::Crawler},
    {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.0; +https://openai.com/gptbot)",
     "GPTBot 1", "Other", DeviceType::Bot, AgentClass::AiCrawler},
    {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; ClaudeBot/1.0; +claudebot@anthropic.com)",
     "ClaudeBot 1", "Other", DeviceType::Bot, AgentClass::AiCrawler},
    {"curl/8.5.0", "curl 8", "Other", DeviceType::Other, AgentClass::Tool},
    {"python-requests/2.31.0", "Python Requests 2", "Other", DeviceType::Other, AgentClass::Tool},
    {"-", "Unknown", "Unknown", DeviceType::Unknown, AgentClass::Unknown},
    {"", "Unknown", "Unknown", DeviceType::Unknown, AgentClass::Unknown},
};

}  // namespace

TEST(AgentClassifier, RealAgentsReadAsTheirBrowserSystemDeviceAndClass) {
    // One scratch serves every row, so its cutOff adds up over the whole table and a single check
    // after the loop covers all the agents.
    MatchScratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        const AgentInfo info = realData().classify(c.agent, scratch);
        EXPECT_EQ(info.browser, c.browser);
        EXPECT_EQ(info.os, c.os);
        // The names are compared instead of the enum values, so a failure prints readable words.
        EXPECT_STREQ(deviceTypeName(info.device), deviceTypeName(c.device));
        EXPECT_STREQ(agentClassName(info.agentClass), agentClassName(c.agentClass));
    }
    // A match that is cut off reads as no match, so a limit too tight for real agents could pass
    // unnoticed as a wrong name. Zero shows that none of these agents reached it.
    EXPECT_EQ(scratch.cutOff, 0u);
}

TEST(AgentClassifier, TheRulesAndListsAreReadWhole) {
    // These are lower bounds, not exact counts: newer data may add or drop entries, but a load
    // that stops early or skips most patterns falls below them.
    EXPECT_GT(realData().rules.ruleCount(), 1000u);
    EXPECT_GT(realData().crawlers.size(), 1000u);
    // The default lines are joined, each with its line end, and read back by the reader itself, so
    // the two sizes agree only if the loaded file gives as many patterns as the defaults.
    // Dereferencing the unique_ptr gives an lvalue stream, which lives until the whole expression
    // has been evaluated.
    EXPECT_EQ(realData().aiCrawlers.size(), readAiCrawlerPatterns(*std::make_unique<std::istringstream>([] {
                                                std::string all;
                                                for (const auto& l : defaultAiCrawlerLines()) all += l + '\n';
                                                return all;
                                            }())).size());
}

// Control characters, a megabyte of text and the rules' slowest shapes:
// each agent is classified in bounded time and reads as something.
TEST(AgentClassifier, HostileAgentsAreClassifiedInBoundedTime) {
    // The first text needs its explicit length of 24: it contains a zero byte, and without the
    // length the string would end there, after 20 characters. The others are long runs of one
    // character, which make patterns with open-ended repeats try many split points before they
    // fail.
    const std::string hostile[] = {
        std::string("Mozilla/5.0 (\x01\x02\x7f\xff\xfe; \0 x)", 24),
        std::string(1 << 20, 'A'),
        "Mozilla/5.0 (" + std::string(5000, '(') + std::string(5000, ';'),
        "Mozilla/5.0 (Linux; Android " + std::string(3000, '1') + "; " + std::string(3000, ' ') + "Build/",
        std::string(4000, ' ') + "bot",
    };
    MatchScratch scratch;
    for (const std::string& agent : hostile) {
        // The steady clock is used because a change of the system time cannot make it jump.
        const auto start = std::chrono::steady_clock::now();
        const AgentInfo info = realData().classify(agent, scratch);
        const auto took = std::chrono::steady_clock::now() - start;
        // An agent that matches no rule still gets a word to show, so an empty browser would mean
        // that classify left the field unfilled.
        EXPECT_FALSE(info.browser.empty());
        // Far above a real agent's cost, far below a stall.
        EXPECT_LT(took, std::chrono::seconds(2)) << agent.substr(0, 40);
    }
}

// A rule file the user could edit into a catastrophic pattern: the match is
// cut off by the limit, counted, and reads as no match.
TEST(PatternMatcher, ARegexBombIsCutOffAndCounted) {
    // Nested repeats make this pattern explode: a run of 40 letters can be divided between the
    // inner and the outer plus in 2^39 ways, and the final "!" makes each of them fail. The tight
    // limits given here end the search early.
    PatternMatcher bomb("^(a+)+$", false, MatchLimits{10000, 1000});
    ASSERT_TRUE(bomb.valid());
    MatchScratch scratch;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bomb.match(std::string(40, 'a') + "!", scratch));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The count goes up once for the match call that was given up, not once for each attempt
    // inside it.
    EXPECT_EQ(scratch.cutOff, 1u);
    // The same matcher still works after a cut-off. "aaaa" fits at the first try, so the limits
    // are not reached and the count stays at 1; it is neither raised nor reset by a match that
    // succeeds.
    EXPECT_TRUE(bomb.match("aaaa", scratch));
    EXPECT_EQ(scratch.cutOff, 1u);
}

TEST(PatternMatcher, ARefusedPatternSaysWhyAndNeverMatches) {
    // A malformed pattern is reported through valid() and error(), so the matcher can be built and
    // used without a throw. Matching it against its own text shows that it is not tried as plain
    // text instead.
    PatternMatcher broken("(unclosed", false);
    MatchScratch scratch;
    EXPECT_FALSE(broken.valid());
    EXPECT_NE(broken.error().find("offset"), std::string::npos);
    EXPECT_FALSE(broken.match("(unclosed", scratch));
}

TEST(PatternSet, ABadPatternCostsOnlyItself) {
    PatternSet set;
    // "a)|(b" is malformed alone but would become valid if the patterns were joined in brackets,
    // as (a)|(b), and would then match "b". Each pattern must therefore be checked by itself. The
    // flag ignores case, which lets "GPTBot" find "gptbot".
    set.assign({"GPTBot", "(broken", "a)|(b", "ClaudeBot"}, true);
    MatchScratch scratch;
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.skipped(), 2u);
    EXPECT_TRUE(set.matches("x gptbot/1.0", scratch));
    EXPECT_TRUE(set.matches("ClaudeBot", scratch));
    EXPECT_FALSE(set.matches("b", scratch));
}

TEST(AgentRules, ReplacementsFillGroupsAndDamagedRulesAreRefused) {
    AgentRules rules;
    std::string error;
    // The load succeeds although '(broken' cannot be compiled: one bad rule is skipped and
    // counted, and the rest stay in use.
    ASSERT_TRUE(rules.load("user_agent_parsers:\n"
                           "  - regex: '(Foo)Browser/(\\d+)'\n"
                           "    family_replacement: '$1 Web'\n"
                           "  - regex: '(broken'\n"
                           "os_parsers:\n"
                           "  - regex: '(FooOS) (\\d+)'\n"
                           "    os_replacement: 'Foo OS'\n"
                           "device_parsers:\n"
                           "  - regex: 'foophone'\n"
                           "    regex_flag: 'i'\n"
                           "    device_replacement: 'Foo Phone'\n",
                           error))
        << error;
    EXPECT_EQ(rules.skipped(), 1u);
    MatchScratch scratch;
    // In the browser rule $1 is "Foo", so '$1 Web' gives "Foo Web", and the second group gives the
    // version 7. The fixed text 'Foo OS' replaces the captured "FooOS", while 3 still comes from
    // the second group. The 'i' flag lets 'foophone' match "FOOPHONE".
    const AgentParts parts = rules.parse("FooBrowser/7 (FooOS 3; FOOPHONE)", scratch);
    EXPECT_EQ(parts.browser, "Foo Web");
    EXPECT_EQ(parts.browserMajor, "7");
    EXPECT_EQ(parts.os, "Foo OS");
    EXPECT_EQ(parts.osMajor, "3");
    EXPECT_EQ(parts.device, "Foo Phone");
    // Three kinds of damage: text that is not YAML, YAML whose top level is a list, and a map that
    // lacks sections. A refused load must leave the rules empty, not half filled.
    for (const char* damaged : {"user_agent_parsers: [unclosed", "- a list\n- not a map\n", "os_parsers: []\n"}) {
        AgentRules r;
        EXPECT_FALSE(r.load(damaged, error)) << damaged;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(r.empty());
    }
}

// Missing data: one message per file, and every agent reads "Unknown" for
// what that file decides while the rest still works.
TEST(AgentClassifier, MissingDataFilesAreNamedOnceEachAndReadUnknown) {
    trawlex::testing::ScratchFolder empty;
    setDataFolderOverride(empty.path);
    RecordingMessages told;
    AgentClassifier c;
    {
        InstalledMessages installed(told);
        c.loadFromDataFiles();
    }
    setDataFolderOverride({});
    // This is an ASSERT because the next lines index both texts. Their order is fixed too: the
    // rules file is reported before the crawler list.
    ASSERT_EQ(told.texts.size(), 2u);
    EXPECT_EQ(told.texts[0],
              "Could not find the user-agent rules file regexes.yaml.\n"
              "Browser, Operating System and Device read \"Unknown\".");
    // rfind with start 0 can match only at the beginning, so a result of 0 means "starts with" and
    // leaves the rest of the message free.
    EXPECT_EQ(told.texts[1].rfind("Could not find the crawler list file crawler-user-agents.json.", 0), 0u);
    MatchScratch scratch;
    const AgentInfo person = c.classify("Mozilla/5.0 (Windows NT 10.0) Chrome/120.0", scratch);
    EXPECT_EQ(person.browser, "Unknown");
    EXPECT_EQ(person.os, "Unknown");
    // Without the crawler list nothing rules out a crawler, so an ordinary browser agent reads
    // Unknown and not Person.
    EXPECT_EQ(person.agentClass, AgentClass::Unknown);
    // The user's AI-crawler file still decides.
    EXPECT_EQ(c.classify("Mozilla/5.0 (compatible; GPTBot/1.2)", scratch).agentClass, AgentClass::AiCrawler);
}

TEST(AgentClassifier, DamagedFilesGiveOneMessageEachNamingThem) {
    // The first text breaks YAML syntax with an open quote; the second is valid YAML but a plain
    // text where a map is needed. Both must lead to the same message.
    const std::pair<const char*, const char*> damaged[] = {
        {"user_agent_parsers: [\"unclosed\n", "The user-agent rules file regexes.yaml is damaged:\n"},
        {"just a text\n", "The user-agent rules file regexes.yaml is damaged:\n"},
    };
    for (const auto& [text, start] : damaged) {
        trawlex::testing::ScratchFolder folder;
        folder.writeFile("regexes.yaml", text);
        // The backslashes are escaped twice: four here are two in the file, which JSON reads as
        // one, giving the pattern Googlebot\/.
        folder.writeFile("crawler-user-agents.json", "[{\"pattern\": \"Googlebot\\\\/\"}, {\"pattern\": \"^curl\"}]");
        setDataFolderOverride(folder.path);
        RecordingMessages told;
        AgentClassifier c;
        {
            InstalledMessages installed(told);
            c.loadFromDataFiles();
        }
        setDataFolderOverride({});
        ASSERT_EQ(told.texts.size(), 1u) << text;
        EXPECT_EQ(told.texts[0].rfind(start, 0), 0u) << told.texts[0];
        MatchScratch scratch;
        EXPECT_EQ(c.crawlers.size(), 2u);
        // The damaged rules do not stop the crawler list from loading. "^curl" is on that list,
        // yet curl reads as Tool and not as Crawler.
        EXPECT_EQ(c.classify("curl/8.0", scratch).agentClass, AgentClass::Tool);
    }
    trawlex::testing::ScratchFolder folder;
    // Sections that are present but empty are accepted without a message, so the one message
    // expected below can come only from the crawler list. That file is valid JSON, but an object
    // where a list is needed.
    folder.writeFile("regexes.yaml", "user_agent_parsers: []\nos_parsers: []\ndevice_parsers: []\n");
    folder.writeFile("crawler-user-agents.json", "{\"not\": \"a list\"}");
    setDataFolderOverride(folder.path);
    RecordingMessages told;
    {
        InstalledMessages installed(told);
        AgentClassifier().loadFromDataFiles();
    }
    setDataFolderOverride({});
    ASSERT_EQ(told.texts.size(), 1u);
    EXPECT_EQ(told.texts[0].rfind("The crawler list crawler-user-agents.json is damaged:\n", 0), 0u);
}
