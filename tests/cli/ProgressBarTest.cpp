// The progress line drawn during a long read.
#include <gtest/gtest.h>

#include <string>

#include "cli/ProgressBar.h"
#include "listing/TextEscaping.h"

namespace trawlex::cli {
namespace {

ReadProgress progress(uint64_t bytes, uint64_t size, int64_t records) {
    ReadProgress p;
    p.bytesRead = bytes;
    p.fileSize = size;
    p.processed = records;
    return p;
}

TEST(ProgressLine, ShowsTheBarBytesAndRecords) {
    // The bar leaves room for the widest counts of the file, so it keeps its
    // place while the counts grow: 30 columns here, a quarter of them done.
    EXPECT_EQ(progressLine("access.log", progress(2500000, 10000000, 12345), 100),
              "access.log [" + std::string(7, '#') + std::string(23, '.') +
                  "]  25%  2,500,000 of 10,000,000 bytes, 12,345 records");
}

TEST(ProgressLine, TheBarStaysInPlaceAsTheCountsGrow) {
    const std::string start = progressLine("access.log", progress(10, 10000000, 1), 100);
    const std::string end = progressLine("access.log", progress(10000000, 10000000, 99999), 100);
    EXPECT_EQ(start.find(']'), end.find(']'));
    EXPECT_NE(end.find("[" + std::string(30, '#') + "] 100%"), std::string::npos) << end;
}

TEST(ProgressLine, WithoutAKnownSizeShowsOnlyCounts) {
    // Standard input has no size; a compressed log unpacks to more than its size.
    EXPECT_EQ(progressLine("standard input", progress(4096, 0, 1), 80), "standard input 4,096 bytes, 1 record");
    EXPECT_EQ(progressLine("big.log.gz", progress(5000, 1000, 20), 80), "big.log.gz 5,000 bytes, 20 records");
}

TEST(ProgressLine, FitsTheTerminalWidth) {
    const std::string label = "/var/log/apache2/a-very-long-directory-name/another-one/access.log";
    for (std::size_t width : {120u, 80u, 60u, 40u, 20u}) {
        const std::string line = progressLine(label, progress(50, 100, 7), width);
        EXPECT_LE(displayWidth(line), width) << line;
        EXPECT_NE(line.find("50%"), std::string::npos) << line;
    }
    // Where the name is cut, its end stays: that is where file names differ.
    const std::string cut = progressLine(label, progress(50, 100, 7), 80);
    EXPECT_EQ(cut.rfind("...", 0), 0u) << cut;
    EXPECT_NE(cut.find("/access.log ["), std::string::npos) << cut;
}

TEST(ProgressLine, NeverPassesControlCharactersOfTheName) {
    const std::string line = progressLine("evil\x1b]0;x\x07.log", progress(1, 2, 0), 80);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_EQ(line.find('\x07'), std::string::npos);
}

}  // namespace
}  // namespace trawlex::cli
