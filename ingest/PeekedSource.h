// The log's first bytes, read before the lines to choose its layout, then
// given again ahead of the rest.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "ingest/LogReader.h"

namespace trawlex {

class PeekedSource : public LogSource {
public:
    static constexpr std::size_t PeekSize = 64 * 1024;

    // Reads up to PeekSize bytes; a read error met there is thrown by the
    // read() after the bytes before it, where a plain read would meet it.
    explicit PeekedSource(LogSource& source);
    std::string_view firstBytes() const { return head; }
    std::size_t read(char* buf, std::size_t n) override;
    uint64_t size() const override { return source.size(); }
    std::string path() const override { return source.path(); }

private:
    LogSource& source;
    std::string head;
    std::size_t given = 0;
    std::exception_ptr failure;
};

}  // namespace trawlex
