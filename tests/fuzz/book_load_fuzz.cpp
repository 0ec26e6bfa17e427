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
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The book reads and may write its settings and search-engine file.
    trawlex::fuzz::useScratchSettings();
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
