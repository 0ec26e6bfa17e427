// Loads arbitrary bytes as a database file. A refusal (ArchiveError) is the
// expected answer to nearly every input; anything else escaping, a crash, a
// sanitizer report or a huge allocation is a fault.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "book/RecordBook.h"
#include "core/Archive.h"

namespace {

// The book reads and may write its settings and search-engine file; keep them
// in a folder of the fuzzer's own, never the user's.
void useScratchSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trawlex-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data())) setenv("TRAWLEX_CONFIG_DIR", pattern.c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useScratchSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One book for the whole run: making one reads the search-engine file,
    // and loading into a book that already holds a database is the real case.
    static trawlex::RecordBook* book = new trawlex::RecordBook();
    trawlex::ArchiveReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        book->load(in);
    } catch (const trawlex::ArchiveError&) {
    }
    return 0;
}
