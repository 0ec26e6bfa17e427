// The per-book cache: each distinct agent and address classified once, the
// derived values given small ids that group hits exactly as their texts do.
#include <gtest/gtest.h>

#include <map>

#include "core/IdStringMap.h"
#include "ingest/Record.h"
#include "who/VisitorCache.h"

using namespace trawlex;

namespace {

RecordPtr hit(const std::string& agent, const std::string& address) {
    auto r = std::make_shared<Record>();
    r->userAgentId = userAgents.intern(agent);
    r->ipAddress = PooledText(address);
    return r;
}

std::shared_ptr<AgentClassifier> smallRules() {
    auto c = std::make_shared<AgentClassifier>();
    std::string error;
    EXPECT_TRUE(c->rules.load("user_agent_parsers:\n"
                              "  - regex: '(Firefox)/(\\d+)'\n"
                              "  - regex: '(Chrome)/(\\d+)'\n"
                              "  - regex: '^(a+)+$'\n"
                              "os_parsers:\n"
                              "  - regex: '(Windows) NT'\n"
                              "device_parsers: []\n",
                              error))
        << error;
    c->crawlers.assign({"Googlebot"}, false);
    c->aiCrawlers.assign({"GPTBot"}, true);
    return c;
}

}  // namespace

TEST(VisitorCache, EqualValuesShareOneIdAndEveryDistinctAgentIsClassifiedOnce) {
    VisitorCache cache(smallRules(), nullptr);
    std::vector<RecordPtr> records;
    for (int i = 0; i < 300; ++i) {
        // Many distinct agents of two browsers, so the threads take part.
        records.push_back(hit("Mozilla/5.0 (Windows NT 10.0) Firefox/" + std::to_string(100 + i % 3) + " #" +
                                  std::to_string(i),
                              "10.0.0." + std::to_string(i % 7)));
    }
    records.push_back(hit("Mozilla/5.0 (compatible; Googlebot/2.1)", "8.8.8.8"));
    records.push_back(hit("GPTBot/1.0", "8.8.8.8"));
    cache.prepare(records);
    EXPECT_EQ(cache.agentCount(), 302u);
    EXPECT_EQ(cache.addressCount(), 8u);

    std::map<std::string, uint32_t> idOfText;
    for (const RecordPtr& r : records) {
        const uint32_t id = cache.valueId(Dimension::Browser, *r);
        const std::string& text = cache.text(Dimension::Browser, *r);
        const auto [it, isNew] = idOfText.emplace(text, id);
        EXPECT_EQ(it->second, id) << text;  // one id per text, one text per id
    }
    EXPECT_EQ(idOfText.size(), 4u);  // Firefox 100..102, and "Other" for the crawlers
    EXPECT_EQ(cache.text(Dimension::OperatingSystem, *records[0]), "Windows");
    EXPECT_EQ(cache.text(Dimension::AgentClass, *records[300]), "Crawler");
    EXPECT_EQ(cache.text(Dimension::AgentClass, *records[301]), "AI Crawler");
    EXPECT_EQ(cache.text(Dimension::AgentClass, *records[0]), "Person");
    // No country database: private addresses still read so, others "Unknown".
    EXPECT_EQ(cache.text(Dimension::Country, *records[0]), "Private network");
    EXPECT_EQ(cache.text(Dimension::Country, *records[300]), "Unknown");
    EXPECT_EQ(cache.text(Dimension::City, *records[300]), "Unknown");
}

// An id freed and given to another agent, as deleting records and reading
// more can do: the next view classifies it again from its new text.
TEST(VisitorCache, AnIdThatNamesAnotherTextIsClassifiedAgain) {
    VisitorCache cache(smallRules(), nullptr);
    const RecordPtr r = hit("Mozilla/5.0 Firefox/99", "10.0.0.1");
    cache.prepare({r});
    EXPECT_EQ(cache.text(Dimension::Browser, *r), "Firefox 99");
    // The table forgets every text; the same id now names another agent.
    const StringId id = r->userAgentId;
    userAgents.clear();
    for (int i = 0; userAgents.highestId() + 1 < id; ++i) userAgents.intern("filler " + std::to_string(i));
    ASSERT_EQ(userAgents.intern("Mozilla/5.0 Chrome/120"), id);
    cache.prepare({r});
    EXPECT_EQ(cache.text(Dimension::Browser, *r), "Chrome 120");
    EXPECT_EQ(cache.agentCount(), 1u);
}

TEST(VisitorCache, AHostileAgentCountsItsCutOffMatchesAndReadsOther) {
    VisitorCache cache(smallRules(), nullptr);
    const RecordPtr bomb = hit(std::string(2000, 'a') + "!", "10.0.0.1");
    cache.prepare({bomb});
    EXPECT_GT(cache.cutOffMatches(), 0u);
    EXPECT_EQ(cache.text(Dimension::Browser, *bomb), "Other");
}

TEST(VisitorCache, ARecordWithoutAnAgentReadsUnknown) {
    VisitorCache cache(smallRules(), nullptr);
    Record r;
    r.ipAddress = PooledText("10.0.0.1");
    EXPECT_EQ(cache.text(Dimension::Browser, r), "Unknown");
    EXPECT_EQ(cache.text(Dimension::Device, r), "Unknown");
    EXPECT_EQ(cache.text(Dimension::AgentClass, r), "Unknown");
}
