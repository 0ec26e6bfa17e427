// Compressed logs are outside input too. The first byte chooses how the rest
// becomes a ".gz" file: the bytes as they are (a damaged or hostile file), the
// bytes compressed whole, cut short, or as two members one after the other.
// Whatever is compressed whole must read as the same records as the plain
// text; a file cut short must be reported, never read as a complete log.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <zlib.h>

#include "core/IdStringMap.h"
#include "ingest/LogReader.h"
#include "ingest/Record.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

std::string scratchFolder;

void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

// A gzip member holding `text`, as gzip(1) writes one.
std::string gzipMember(std::string_view text, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Everything a record holds that comes from its line, as one text.
std::string describe(const trawlex::Record& r) {
    using namespace trawlex;
    return r.fileName() + '\x01' + r.dateTime.format(DateAll | TimeAll, YearMonthDay) + '\x01' +
           r.referrer.str() + '\x01' + std::to_string(r.code) + '\x01' + std::to_string(r.bytes) + '\x01' +
           r.ipAddress.str() + '\x01' + r.requestType.str() + '\x01' + userAgents.lookup(r.userAgentId);
}

struct Outcome {
    std::vector<std::string> records;
    bool failed = false;
};

Outcome readAll(const std::string& path) {
    Outcome outcome;
    auto source = trawlex::openLogSource(path);
    if (!source) std::abort();  // the file was just written
    try {
        trawlex::readLogLines(*source, {}, {},
                              [&](trawlex::RecordPtr r) { outcome.records.push_back(describe(*r)); });
    } catch (const std::runtime_error&) {
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratchFolder = trawlex::fuzz::makeScratchFolder().string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Ids are compared through their texts; a fresh table per input keeps a
    // long run from filling them.
    trawlex::resetStringTables();
    const unsigned mode = data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string gzPath = scratchFolder + "/log.gz";
    const std::string plainPath = scratchFolder + "/log.txt";

    if (mode == 0) {
        writeFile(gzPath, text);
        (void)readAll(gzPath);
        return 0;
    }
    const int level = static_cast<int>(text.size() % 10);
    std::string packed = gzipMember(text, level);
    if (mode == 2) {
        // Cut anywhere after the header, before the last byte of the trailer.
        const std::size_t cut = 10 + (size * 7919) % (packed.size() - 10);
        packed.resize(cut);
        writeFile(gzPath, packed);
        if (!readAll(gzPath).failed) __builtin_trap();
        return 0;
    }
    std::string plain(text);
    if (mode == 3) {
        const std::string_view half = text.substr(0, text.size() / 2);
        packed = gzipMember(half, level) + gzipMember(text.substr(half.size()), 9 - level);
    }
    writeFile(gzPath, packed);
    writeFile(plainPath, plain);
    const Outcome fromGzip = readAll(gzPath);
    const Outcome fromPlain = readAll(plainPath);
    if (fromGzip.failed != fromPlain.failed || fromGzip.records != fromPlain.records) __builtin_trap();
    return 0;
}
