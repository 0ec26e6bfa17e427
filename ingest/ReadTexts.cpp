#include "ingest/ReadTexts.h"


#include "ingest/LineParser.h"
#include "ingest/Record.h"

namespace trawlex {

ReadText& ReadTextTable::find(std::string_view text, std::size_t hash) {
    // The low bits pick the bucket inside a shard; the high ones the shard.
    Shard& shard = shards[(hash >> 58) % ShardCount];
    const std::lock_guard<std::mutex> held(shard.lock);
    if (const auto found = shard.index.find(Key{text, hash}); found != shard.index.end()) {
        return *found->second;
    }
    ReadText& entry = shard.entries.emplace_back(text);
    shard.index.emplace(Key{entry.text, hash}, &entry);
    return entry;
}

ReadTexts::Finder::Finder(ReadTexts& texts) : texts(texts) {}

ReadText& ReadTexts::Finder::find(ReadTextTable& table, Recent& slots, ReadText*& memo, std::string_view text) {
    if (memo && memo->text == text) return *memo;
    const std::size_t hash = ReadTextTable::hashOf(text);
    Slot& slot = slots[(hash >> 20) % SlotsPerField];
    if (!slot.entry || slot.hash != hash || slot.entry->text != text) {
        slot.entry = &table.find(text, hash);
        slot.hash = hash;
    }
    memo = slot.entry;
    return *memo;
}

LineTexts ReadTexts::Finder::find(const LineFields& fields) {
    std::array<Recent, 6>& slots = *recent;
    LineTexts found;
    found.address = &find(texts.addresses, slots[0], last.address, fields.address);
    found.method = &find(texts.methods, slots[1], last.method, fields.method);
    found.file = &find(texts.files, slots[2], last.file, fields.file);
    found.referrer = &find(texts.referrers, slots[3], last.referrer, fields.referrer);
    if (fields.hasAgent) found.agent = &find(texts.agents, slots[4], last.agent, fields.agent);
    if (!fields.virtualHost.empty()) found.host = &find(texts.hosts, slots[5], last.host, fields.virtualHost);
    return found;
}

namespace {

void keepPooled(ReadText& entry, PooledText& into) {
    if (!entry.kept) {
        entry.pooled = PooledText(entry.text);
        entry.kept = true;
    }
    into = entry.pooled;
}

// A table that refuses a text (it is full) gives NoId and counts the
// refusal; such a result is never kept, so each later line asks the table
// again and is counted again, as in a one-thread read.
void keepFile(ReadText& entry, Record& record) {
    if (entry.kept) {
        record.fileId = entry.id;
        record.isImage = entry.isImage;
        record.isPage = entry.isPage;
        return;
    }
    record.setFile(entry.text);
    if (record.fileId == IdStringMap::NoId) return;
    entry.id = record.fileId;
    entry.isImage = record.isImage;
    entry.isPage = record.isPage;
    entry.kept = true;
}

// A referrer's domain ids and search string follow from its text alone while
// a read lasts (the domain level and search engines do not change during it).
void keepReferrer(ReadText& entry, Record& record) {
    if (entry.kept) {
        record.referrer = entry.pooled;
        record.domainId = entry.domainId;
        record.partialDomainId = entry.partialDomainId;
        record.fullDomainId = entry.fullDomainId;
        record.searchStringId = entry.searchStringId;
        return;
    }
    const std::size_t refusedBefore = refusedStringCount();
    record.setReferrer(entry.text);
    if (refusedStringCount() != refusedBefore) return;
    entry.pooled = record.referrer;
    entry.domainId = record.domainId;
    entry.partialDomainId = record.partialDomainId;
    entry.fullDomainId = record.fullDomainId;
    entry.searchStringId = record.searchStringId;
    entry.kept = true;
}

void keepAgent(ReadText& entry, Record& record) {
    if (!entry.kept) {
        entry.id = userAgents.intern(entry.text);
        entry.kept = entry.id != IdStringMap::NoId;
    }
    record.userAgentId = entry.id;
}

}  // namespace

// In the order of fillRecord, so each table meets the texts in the order a
// one-thread read gives them to it.
void ReadTexts::fill(const LineTexts& texts, Record& record) {
    keepPooled(*texts.address, record.ipAddress);
    keepPooled(*texts.method, record.requestType);
    keepFile(*texts.file, record);
    keepReferrer(*texts.referrer, record);
    if (texts.agent) keepAgent(*texts.agent, record);
    if (texts.host) keepPooled(*texts.host, record.virtualHost);
}

}  // namespace trawlex
