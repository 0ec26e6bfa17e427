// generate_log: writes a realistic access log for benchmarks and trials.
//   generate_log [--lines N] [--seed S] [--per-day D] [--out FILE]
// Without --out the log goes to standard output.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "bench/LogGenerator.h"

namespace {

// Turns the command line into a line count, a seed and a pace, then makes one call to the
// generator, for standard output or a named file. Options are read left to right, so a repeated
// one overrides the earlier. A bad argument ends the run with status 1 before any log is written;
// a failed write gives 2.
const char* const Usage =
    "usage: generate_log [--lines N] [--seed S] [--per-day D] [--out FILE]\n"
    "  --lines N   number of lines (default 1000000)\n"
    "  --seed S    random seed; the same seed gives the same log (default 1)\n"
    "  --per-day D scale the traffic to D/150000 of the default (some 150000 lines a day)\n"
    "  --out FILE  write into FILE instead of standard output\n";

// Leaves value untouched on failure. The '-' test is needed because strtoull accepts a sign and
// wraps: "-1" would become the largest count.
bool parseCount(const char* text, uint64_t& value) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old error would look like a
    // failure here.
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    // Trailing text is refused too: "1e6" stops at the 'e'.
    if (errno != 0 || *end != '\0') return false;
    value = n;
    return true;
}

int usageError(const std::string& what) {
    std::cerr << "generate_log: " << what << "\n" << Usage;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t lines = 1'000'000;
    uint64_t seed = 1;
    double pace = 1.0;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when the option comes last; the checks below treat that as a missing value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else if (arg == "--lines") {
            if (!parseCount(value, lines)) return usageError("--lines needs a whole number");
            ++i;
        } else if (arg == "--seed") {
            if (!parseCount(value, seed)) return usageError("--seed needs a whole number");
            ++i;
        } else if (arg == "--per-day") {
            uint64_t perDay = 0;
            if (!parseCount(value, perDay) || perDay == 0) return usageError("--per-day needs a whole number above 0");
            pace = trawlex::bench::paceFor(perDay);
            ++i;
        } else if (arg == "--out") {
            // An empty name must be refused, since an empty out later selects standard output.
            if (!value || !*value) return usageError("--out needs a file name");
            out = value;
            ++i;
        } else {
            return usageError("unknown argument '" + arg + "'");
        }
    }
    if (out.empty()) {
        // Has to come before the first output on std::cout.
        std::ios::sync_with_stdio(false);
        if (!trawlex::bench::writeLog(std::cout, lines, seed, pace)) {
            std::cerr << "generate_log: cannot write to standard output\n";
            return 2;
        }
        return 0;
    }
    if (!trawlex::bench::writeLogFile(out, lines, seed, pace)) {
        std::cerr << "generate_log: " << out << ": cannot write file: " << std::strerror(errno) << "\n";
        return 2;
    }
    return 0;
}
