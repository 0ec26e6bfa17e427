// Loads arbitrary bytes as the database an append starts from, twice: every
// record decoded, and with the records before the last day kept in the file.
// Both must refuse the file with the same message, or both load it and save
// the same bytes; anything else, a crash or a sanitizer report is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "book/BookFile.h"
#include "book/KeptRecords.h"
#include "book/RecordBook.h"
#include "core/Archive.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

std::filesystem::path scratch;

std::string writeInput(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::string path = (scratch / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// The saved bytes, or the message the load refused the file with.
struct Outcome {
    std::optional<std::string> saved;
    std::string refusal;
    bool operator==(const Outcome&) const = default;
};

template <class LoadAndSave>
Outcome run(LoadAndSave loadAndSave) {
    Outcome out;
    try {
        out.saved = loadAndSave();
    } catch (const trawlex::ArchiveError& e) {
        out.refusal = e.what();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = trawlex::fuzz::useScratchSettings("config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One book for the whole run, as in the load target: loading replaces
    // what it holds, string tables included.
    static trawlex::RecordBook* book = new trawlex::RecordBook();
    const std::string input = writeInput("input.twx", data, size);
    const std::string usualPath = (scratch / "usual.twx").string();
    const std::string keepingPath = (scratch / "keeping.twx").string();
    const Outcome usual = run([&] {
        trawlex::loadBook(*book, input, trawlex::AfterLoad::ReadFollows);
        trawlex::saveBook(*book, usualPath);
        return trawlex::readWholeFile(usualPath);
    });
    const Outcome keeping = run([&] {
        trawlex::KeptRecords kept;
        trawlex::loadBookForAppend(*book, input, kept);
        trawlex::saveBook(*book, keepingPath, kept);
        return trawlex::readWholeFile(keepingPath);
    });
    if (!(usual == keeping)) {
        std::fprintf(stderr, "the loads differ: %s / %s (%zu / %zu bytes saved)\n", usual.refusal.c_str(),
                     keeping.refusal.c_str(), usual.saved ? usual.saved->size() : 0,
                     keeping.saved ? keeping.saved->size() : 0);
        std::abort();
    }
    return 0;
}
