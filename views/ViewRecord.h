// The rows of a view: one hit, one group of hits, or one line of the total
// summary. The list asks each row for the text of each column; sorting and
// grouping compare rows column by column.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Date.h"
#include "ingest/Record.h"
#include "views/ColumnTable.h"

namespace trawlex {

// "Show HTTP Codes as Text": the Code column shows status texts when set.
extern bool showTextCodes;

class ViewRecord {
public:
    virtual ~ViewRecord() = default;

    // The row's record (the group's first record for summary rows).
    virtual const Record& record() const = 0;
    const Record& sourceRecord() const { return record(); }

    DateTime timestamp() const { return record().dateTime; }
    const std::string& ipAddress() const { return record().ipAddress; }
    const std::string& file() const { return record().fileName(); }
    const std::string& referrer() const { return record().referrer; }
    const std::string& codeText() const;
    unsigned code() const { return static_cast<unsigned>(record().code); }
    // The bytes of the row: the hit's own count (unsigned 32-bit, as stored),
    // or the 64-bit sum of a group's hits, which 5,000 hits of 1 MiB exceed
    // 32 bits for.
    virtual uint64_t bytes() const { return static_cast<uint32_t>(record().bytes); }
    const std::string& referrerDomain() const;
    const std::string& requestType() const { return record().requestType; }
    const std::string& userAgent() const;
    virtual unsigned hits() const { return 0; }
    virtual unsigned order() const { return 0; }
    virtual unsigned monthlyAverageHits() const { return 0; }
    virtual double monthlyAverageKBytes() const { return 0.0; }
    virtual unsigned dailyAverageHits() const { return 0; }
    virtual double dailyAverageKBytes() const { return 0.0; }
    virtual double totalKBytes() const { return 0.0; }
    // Measures of a group: the visits that enter in it, its visitors (one a
    // day per client address and user agent, summed over its days), and its
    // shares of the hits and bytes of all the rows shown, in percent.
    virtual unsigned visits() const { return 0; }
    virtual unsigned visitors() const { return 0; }
    virtual double hitsPercent() const { return 0.0; }
    virtual double bytesPercent() const { return 0.0; }
    const std::string& searchString() const;
    const std::string& entryPage() const;
    const std::string& entryReferrer() const;
    const std::string& entryReferrerDomain() const;
    const std::string& entryRequestType() const;
    const std::string& entrySearchString() const;
    const std::string& exitPage() const;
    const std::string& virtualHost() const { return record().virtualHost; }
    // In microseconds, -1 when not logged: a hit's own time, a summary row's
    // average and largest over its hits that logged one.
    virtual double servedAverage() const { return record().servedMicros; }
    virtual int32_t servedMost() const { return record().servedMicros; }

    // The cell text. A formatted text (date, number, description) lives in a
    // ring of recent texts: copy it before asking for a few thousand more.
    virtual const std::string& columnText(ColumnId c) const;
    virtual long long columnInteger(ColumnId c) const;
    virtual double columnValue(ColumnId c) const;
    // Negative when this row goes first on the column.
    virtual int compareColumn(ColumnId c, const ViewRecord& other) const;
    // First non-zero compareColumn over the columns, measure columns skipped.
    int compareGroup(const std::vector<ColumnId>& columns, const ViewRecord& other) const;
    virtual void composeDescription(const std::vector<ColumnId>& columns, std::string& text) const;
    virtual void addBytes(uint64_t n) = 0;
};

using RowPtr = std::shared_ptr<ViewRecord>;

// The columns a Description cell describes: those of the view shown now, or
// null when none is shown. The record book, which owns the shown view and
// sits above the rows, installs the source when it is made.
using ShownColumnsSource = const std::vector<ColumnId>* (*)();
void setShownColumnsSource(ShownColumnsSource source);

// One row per hit, sharing the book's record.
class FullViewRecord : public ViewRecord {
public:
    explicit FullViewRecord(RecordPtr record) : hit(std::move(record)) {}
    const Record& record() const override { return *hit; }
    // The hit's own count stays the 32-bit value a record holds.
    void addBytes(uint64_t n) override {
        hit->bytes = static_cast<int32_t>(static_cast<uint32_t>(hit->bytes) + static_cast<uint32_t>(n));
    }
    RecordPtr recordPointer() const { return hit; }

private:
    RecordPtr hit;
};

// One row per group: a copy of the group's first record, its hits and rank,
// and the sum of its hits' bytes (from the first hit's own count). Made from
// a shared record, the row keeps that record alive: the copy's texts live in
// the pool the record's block holds.
class SummaryViewRecord : public ViewRecord {
public:
    explicit SummaryViewRecord(const RecordPtr& first) : SummaryViewRecord(*first) { source = first; }
    explicit SummaryViewRecord(const Record& first) : group(first), byteSum(static_cast<uint32_t>(first.bytes)) {}
    SummaryViewRecord() = default;
    const Record& record() const override { return group; }
    unsigned hits() const override { return hitCount; }
    unsigned order() const override { return rank; }
    uint64_t bytes() const override { return byteSum; }
    void addBytes(uint64_t n) override { byteSum += n; }
    double totalKBytes() const override { return static_cast<double>(byteSum) / 1024; }
    unsigned visits() const override { return visitCount; }
    unsigned visitors() const override { return visitorCount; }
    double hitsPercent() const override { return hitShare; }
    double bytesPercent() const override { return byteShare; }

    double servedAverage() const override { return servedCount ? static_cast<double>(servedSum) / servedCount : -1; }
    int32_t servedMost() const override { return servedLargest; }
    void setServed(uint64_t sum, uint32_t count, int32_t largest) {
        servedSum = sum;
        servedCount = count;
        servedLargest = largest;
    }

    void setHits(unsigned n) { hitCount = n; }
    void addHit() { ++hitCount; }
    void setOrder(unsigned n) { rank = n; }
    void setVisits(unsigned n) { visitCount = n; }
    void setVisitors(unsigned n) { visitorCount = n; }
    // Shares of the totals of every row shown; none of an empty whole.
    void setShares(uint64_t allHits, uint64_t allBytes) {
        hitShare = allHits ? 100.0 * hitCount / static_cast<double>(allHits) : 0.0;
        byteShare = allBytes ? 100.0 * static_cast<double>(byteSum) / static_cast<double>(allBytes) : 0.0;
    }

protected:
    Record group;
    RecordPtr source;
    uint64_t byteSum = 0;
    unsigned hitCount = 0;
    unsigned rank = 0;
    unsigned visitCount = 0;
    unsigned visitorCount = 0;
    double hitShare = 0.0;
    double byteShare = 0.0;
    uint64_t servedSum = 0;
    uint32_t servedCount = 0;
    int32_t servedLargest = -1;
};

struct DayTotal {
    uint32_t hits = 0;
    uint64_t bytes = 0;  // a busy day's bytes exceed 32 bits
};
using DailyTotals = std::map<Date, DayTotal>;

// One line of the total summary ("Hits", "Files", "Images", "Pages", "Visits").
class TotalSummaryViewRecord : public SummaryViewRecord {
public:
    unsigned monthlyAverageHits() const override { return monthlyHits; }
    double monthlyAverageKBytes() const override { return monthlyKBytes; }
    unsigned dailyAverageHits() const override { return dailyHits; }
    double dailyAverageKBytes() const override { return dailyKBytes; }
    double totalKBytes() const override { return kbytes; }
    unsigned visits() const override { return 0; }
    unsigned visitors() const override { return 0; }
    double hitsPercent() const override { return 0.0; }
    double bytesPercent() const override { return 0.0; }
    int compareColumn(ColumnId c, const ViewRecord& other) const override;
    void composeDescription(const std::vector<ColumnId>& columns, std::string& text) const override;

    uint32_t monthlyHits = 0;
    double monthlyKBytes = 0.0;
    uint32_t dailyHits = 0;
    double dailyKBytes = 0.0;
    double kbytes = 0.0;
    std::string description;
    DailyTotals dailyTotals;
};

}  // namespace trawlex
