// Parsing speed of access-log lines, interning included: parseLine alone on
// lines in random order and on lines as a server writes them, and the whole
// read loop (line splitting, record allocation, parsing) over a log held in
// memory. Items are lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/LogGenerator.h"
#include "core/IdStringMap.h"
#include "ingest/ExtensionLists.h"
#include "ingest/LineParser.h"
#include "ingest/LogReader.h"
#include "ingest/Record.h"
#include "ingest/Referrer.h"
#include "ingest/SearchEngines.h"
#include "settings/Options.h"

namespace trawlex {
namespace {

// Varied combined-layout lines: a few hundred clients, pages and images,
// plain and search-engine referrers with query strings, several agents.
std::vector<std::string> makeLines(std::size_t count) {
    std::mt19937 rng(20040105);
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::vector<std::string> pages = {"/", "/index.html", "/docs/guide.html", "/docs/faq.htm", "/blog/2004/01/05/",
                                            "/shop/cart.php?item=1234&qty=2", "/cgi-bin/search.cgi?q=widgets",
                                            "/news/archive.php3", "/about/contact.html", "/downloads/tool-1.2.tar.gz"};
    const std::vector<std::string> images = {"/img/logo.gif", "/img/banner.jpg", "/favicon.ico", "/img/photos/p123.jpeg",
                                             "/css/site.css", "/js/app.js", "/img/bg.png"};
    const std::vector<std::string> referrers = {
        "-",
        "http://www.example.com/links.html",
        "http://www.google.com/search?hl=en&q=web+log+analyser&btnG=Search",
        "http://search.yahoo.com/search?p=access+log+tools&ei=UTF-8",
        "http://www.bing.com/search?q=trawl%20logs&form=QBLH",
        "http://forum.example.org/viewtopic.php?t=42",
        "http://blog.example.net/2004/01/entry.html",
        "https://secure.example.com/"};
    const std::vector<std::string> agents = {
        "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)",
        "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.7.5) Gecko/20041107 Firefox/1.0",
        "Mozilla/5.0 (Macintosh; U; PPC Mac OS X; en) AppleWebKit/125.5.5 (KHTML, like Gecko) Safari/125.12",
        "Googlebot/2.1 (+http://www.google.com/bot.html)", "Opera/7.54 (Windows NT 5.1; U)  [en]", "-"};
    const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int codes[] = {200, 200, 200, 200, 304, 304, 404, 301, 206, 500};

    std::vector<std::string> lines;
    lines.reserve(count);
    char buf[1024];
    for (std::size_t i = 0; i < count; ++i) {
        const bool image = pick(3) == 0;
        const std::string& file = image ? images[pick(images.size())] : pages[pick(pages.size())];
        const int code = codes[pick(10)];
        std::snprintf(buf, sizeof buf,
                      "%u.%u.%u.%u - - [%02u/%s/2004:%02u:%02u:%02u +0100] \"%s %s HTTP/1.1\" %d %u \"%s\" \"%s\"",
                      unsigned(10 + pick(3)), unsigned(pick(8)), unsigned(pick(16)), unsigned(1 + pick(250)),
                      unsigned(1 + pick(28)), months[pick(12)].c_str(), unsigned(pick(24)), unsigned(pick(60)),
                      unsigned(pick(60)), pick(20) == 0 ? "POST" : "GET", file.c_str(), code,
                      unsigned(code == 304 ? 0 : 200 + pick(40000)), referrers[pick(referrers.size())].c_str(),
                      agents[pick(agents.size())].c_str());
        lines.emplace_back(buf);
    }
    return lines;
}

// The process-wide state a read works with, without touching any settings
// file: the default extension lists and the built-in search engines.
void prepare() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    splitExtensionText(DefaultPageExtensions, pageExtensions);
    splitExtensionText(DefaultImageExtensions, imageExtensions);
    std::ostringstream text;
    for (const std::string& line : defaultSearchEngineLines()) {
        text << line << '\n';
    }
    std::istringstream in(text.str());
    setSearchEngines(readSearchEngines(in));
    domainLevel = 0;
}

const std::vector<std::string>& benchLines() {
    static const std::vector<std::string> lines = makeLines(4000);
    return lines;
}

// Lines as a server writes them, in time order: a visitor's page, then its
// images, with the same address, referrer and agent.
const std::vector<std::string>& generatedLines() {
    static const std::vector<std::string> lines = [] {
        bench::LogGenerator generator(20040105);
        std::vector<std::string> out(8000);
        for (std::string& line : out) {
            generator.next(line);
        }
        return out;
    }();
    return lines;
}

void parseLines(benchmark::State& state, const std::vector<std::string>& lines) {
    prepare();
    const DateTime none;
    std::size_t i = 0;
    for (auto _ : state) {
        Record record;
        benchmark::DoNotOptimize(parseLine(lines[i], record, none, none));
        benchmark::DoNotOptimize(record.userAgentId);
        if (++i == lines.size()) {
            i = 0;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Lines in random order: no two neighbours need share anything.
void BM_ParseLine(benchmark::State& state) { parseLines(state, benchLines()); }
BENCHMARK(BM_ParseLine);

void BM_ParseLineGenerated(benchmark::State& state) { parseLines(state, generatedLines()); }
BENCHMARK(BM_ParseLineGenerated);

class MemorySource : public LogSource {
public:
    explicit MemorySource(const std::string& bytes) : bytes(bytes) {}
    std::size_t read(char* buf, std::size_t n) override {
        const std::size_t got = std::min(n, bytes.size() - offset);
        std::copy_n(bytes.data() + offset, got, buf);
        offset += got;
        return got;
    }
    uint64_t size() const override { return bytes.size(); }

private:
    const std::string& bytes;
    std::size_t offset = 0;
};

// Lines through the read loop, records kept as a book would keep them.
void BM_ReadLogLines(benchmark::State& state) {
    prepare();
    std::string log;
    for (int copy = 0; copy < 12; ++copy) {
        for (const std::string& line : generatedLines()) {
            log += line;
            log += '\n';
        }
    }
    std::vector<RecordPtr> kept;
    int64_t lines = 0;
    for (auto _ : state) {
        kept.clear();
        kept.reserve(100000);
        MemorySource source(log);
        const ReadCounts counts =
            readLogLines(source, {}, {}, [&kept](RecordPtr r) { kept.push_back(std::move(r)); });
        lines += counts.processed;
    }
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_ReadLogLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trawlex
