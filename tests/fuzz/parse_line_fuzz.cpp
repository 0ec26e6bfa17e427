// parseLine on arbitrary bytes, without a range and with one, and the read
// loop over the same bytes as a whole log.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ingest/ExtensionLists.h"
#include "ingest/LineParser.h"
#include "ingest/LogReader.h"
#include "ingest/Record.h"
#include "ingest/SearchEngines.h"

namespace {

class BytesSource : public trawlex::LogSource {
public:
    explicit BytesSource(std::string_view bytes) : bytes(bytes) {}
    std::size_t read(char* buf, std::size_t n) override {
        // Small pieces, so lines also cross block boundaries.
        const std::size_t got = std::min({n, bytes.size(), std::size_t{61}});
        std::copy_n(bytes.data(), got, buf);
        bytes.remove_prefix(got);
        return got;
    }
    uint64_t size() const override { return 0; }

private:
    std::string_view bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace trawlex;
    static const bool ready = [] {
        pageExtensions = {"htm", "", "php"};
        imageExtensions = {"gif", "jpg"};
        setSearchEngines({{"example", "q="}, {"search", "p="}});
        return true;
    }();
    (void)ready;

    const std::string_view line(reinterpret_cast<const char*>(data), size);
    {
        Record record;
        parseLine(line, record, {}, {});
    }
    {
        DateTime start, end;
        start.date.set(1, 1, 2004);
        end.date.set(31, 12, 2004);
        end.time.set(23, 59, 59);
        Record record;
        parseLine(line, record, start, end);
    }
    BytesSource source(line);
    readLogLines(source, {}, {}, [](RecordPtr) {});
    return 0;
}
