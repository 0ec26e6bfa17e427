// Realistic access logs for the benchmarks: visitors arrive in sessions over
// several days, read a few pages with their images, style sheets and scripts,
// come from search engines, other sites or nowhere; robots crawl, scanners
// probe, a monitor polls. Lines come out in time order as the server writes
// them, mostly in the combined layout, some in the common one, and about one in
// a hundred damaged. The same seed always gives the same log.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace trawlex::bench {

class LogGenerator {
public:
    // `pace` scales how busy the site is: 1 gives some 150,000 lines a day.
    explicit LogGenerator(uint64_t seed = 1, double pace = 1.0);
    ~LogGenerator();
    LogGenerator(const LogGenerator&) = delete;
    LogGenerator& operator=(const LogGenerator&) = delete;

    // Replaces `line` with the next line of the log, without its line end.
    void next(std::string& line);

private:
    struct Simulation;
    std::unique_ptr<Simulation> simulation;
};

// The pace that gives about `linesPerDay` lines a day.
double paceFor(uint64_t linesPerDay);

// Writes `lines` lines, each ended by "\n". False when the stream failed.
bool writeLog(std::ostream& out, uint64_t lines, uint64_t seed, double pace = 1.0);
// Writes the log into a file, replacing it. False when it cannot be written.
bool writeLogFile(const std::string& path, uint64_t lines, uint64_t seed, double pace = 1.0);

}  // namespace trawlex::bench
