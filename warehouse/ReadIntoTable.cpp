#include "warehouse/ReadIntoTable.h"

#include <charconv>

namespace trawlex::warehouse {

namespace {

class BatchSender {
public:
    BatchSender(HitTable& table, std::size_t batchRows) : table(table), batchRows(batchRows) {}

    void add(const HitRow& row) {
        const int month = row.time.date.year() * 12 + row.time.date.month();
        if (rows > 0 && (month != batchMonth || rows >= batchRows)) send();
        if (rows == 0) {
            firstLine = row.sourceLine;
            batchMonth = month;
        }
        appendTsvRow(pending, row, nullptr);
        lastLine = row.sourceLine;
        ++rows;
    }

    // Sends the rows held as one INSERT, each row given the batch's lines.
    void send() {
        if (rows == 0) return;
        std::string suffix = "\t";
        appendNumber(suffix, firstLine);
        suffix += '\t';
        appendNumber(suffix, lastLine);
        suffix += '\n';
        std::string body;
        body.reserve(pending.size() + rows * suffix.size());
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            body.append(pending, start, end - start);
            body += suffix;
        }
        table.insert(body);
        pending.clear();
        rows = 0;
        ++batches;
    }

    uint64_t batches = 0;

private:
    static void appendNumber(std::string& out, uint64_t n) {
        char buf[24];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    }

    HitTable& table;
    std::size_t batchRows;
    std::string pending;  // rows without their batch columns
    std::size_t rows = 0;
    uint64_t firstLine = 0;
    uint64_t lastLine = 0;
    int batchMonth = 0;
};

}  // namespace

IntoTableCounts readIntoTable(HitTable& table, LogSource& source, const std::string& sourceName,
                              const DateTime& readStart, const DateTime& readEnd, std::size_t batchRows) {
    const std::vector<BatchLines> held = table.heldBatches(sourceName);
    BatchSender sender(table, batchRows);
    LogHitHandlers handlers;
    handlers.wanted = [&](uint64_t line) {
        if (!isHeld(held, line)) return true;
        // A batch never spans lines held before: its range would overlap theirs.
        sender.send();
        return false;
    };
    handlers.hit = [&](const HitRow& row) { sender.add(row); };
    IntoTableCounts counts;
    counts.lines = readLogHits(source, sourceName, readStart, readEnd, handlers);
    sender.send();
    counts.batches = sender.batches;
    return counts;
}

}  // namespace trawlex::warehouse
