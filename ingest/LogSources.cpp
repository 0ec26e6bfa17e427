// Where a log's bytes come from: a plain file, a gzip-compressed file or
// standard input.
//
// Progress: size() is always the size of the file on disk, while the read loop
// counts the line bytes it has taken. For a compressed file those are
// decompressed bytes, so their ratio to the size runs past 1; whoever shows the
// ratio as progress clamps it at 1 (and shows none when the size is 0).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "ingest/LogReader.h"

namespace trawlex {

namespace {

uint64_t sizeOnDisk(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

bool endsWithGz(const std::string& path) {
    if (path.size() < 3) {
        return false;
    }
    const std::string_view tail = std::string_view(path).substr(path.size() - 3);
    return tail[0] == '.' && (tail[1] == 'g' || tail[1] == 'G') && (tail[2] == 'z' || tail[2] == 'Z');
}

// A C stream: a file opened here, or standard input (which stays open).
class StreamSource : public LogSource {
public:
    StreamSource(std::FILE* file, bool owned, std::string name, uint64_t size)
        : file(file), owned(owned), name(std::move(name)), bytes(size) {}
    ~StreamSource() override {
        if (owned) {
            std::fclose(file);
        }
    }
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    std::size_t read(char* buf, std::size_t n) override {
        const std::size_t got = std::fread(buf, 1, n, file);
        // A short read with data is returned as it is; a stream error stays
        // set, so the next call, which gets nothing, reports it.
        if (got == 0 && std::ferror(file)) {
            throw std::runtime_error("Could not read " + name + ": " + std::strerror(errno));
        }
        return got;
    }
    uint64_t size() const override { return bytes; }
    std::string path() const override { return owned ? name : std::string(); }

private:
    std::FILE* file;
    bool owned;
    std::string name;
    uint64_t bytes;
};

class GzipSource : public LogSource {
public:
    GzipSource(gzFile file, std::string name, uint64_t size) : file(file), name(std::move(name)), bytes(size) {}
    ~GzipSource() override { gzclose(file); }
    GzipSource(const GzipSource&) = delete;
    GzipSource& operator=(const GzipSource&) = delete;

    std::size_t read(char* buf, std::size_t n) override {
        const unsigned chunk = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
        const int got = gzread(file, buf, chunk);
        if (got < 0) {
            throw std::runtime_error("Could not read " + name + ": " + errorText());
        }
        // zlib ends a stream cut short quietly, noting only a buffer error;
        // a damaged file must not pass for a complete one.
        if (got == 0) {
            int code = Z_OK;
            gzerror(file, &code);
            if (code == Z_BUF_ERROR) {
                throw std::runtime_error("Could not read " + name + ": the compressed data ends early");
            }
        }
        return static_cast<std::size_t>(got);
    }
    uint64_t size() const override { return bytes; }
    std::string path() const override { return name; }

private:
    std::string errorText() {
        int code = Z_OK;
        const char* text = gzerror(file, &code);
        if (code == Z_ERRNO) {
            return std::strerror(errno);
        }
        return text ? text : "unknown error";
    }

    gzFile file;
    std::string name;
    uint64_t bytes;
};

}  // namespace

std::unique_ptr<LogSource> openLogSource(const std::string& path) {
    if (path == "-") {
        return std::make_unique<StreamSource>(stdin, false, "standard input", 0);
    }
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path, ec)) {
        return nullptr;
    }
    if (endsWithGz(path)) {
        gzFile file = gzopen(path.c_str(), "rb");
        if (!file) {
            return nullptr;
        }
        gzbuffer(file, 256 * 1024);
        return std::make_unique<GzipSource>(file, path, sizeOnDisk(path));
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return nullptr;
    }
    // The reader asks for large blocks; a stream buffer would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::make_unique<StreamSource>(file, true, path, sizeOnDisk(path));
}

}  // namespace trawlex
