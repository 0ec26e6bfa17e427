// The settings file is outside input: a hand edit, a file from another
// program, any bytes. The input is split at its first NUL byte into the file
// and a value. Loading the options from the file must give options in their
// ranges; writing the value under a name must read it back exactly while every
// other value keeps what it read before; the options saved and loaded again
// must come back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "settings/Options.h"
#include "settings/SettingsStore.h"
#include "tests/fuzz/FuzzScratch.h"

using namespace trawlex;

namespace {

const char* const Names[] = {"DateFormat", "CheckViewQuestion", "PageExtensions", "ImageExtensions",
                             "SearchEngineFile", "DomainResolution", "LastDocPath", "Fuzz"};

struct Snapshot {
    bool hasText[std::size(Names)];
    std::string texts[std::size(Names)];
    bool hasNumber[std::size(Names)];
    uint32_t numbers[std::size(Names)];
};

Snapshot take() {
    Snapshot s{};
    for (std::size_t i = 0; i < std::size(Names); ++i) {
        s.hasText[i] = readText(Names[i], s.texts[i]);
        s.hasNumber[i] = readNumber(Names[i], s.numbers[i]);
    }
    return s;
}

bool sameExcept(const Snapshot& a, const Snapshot& b, const std::string& changed) {
    for (std::size_t i = 0; i < std::size(Names); ++i) {
        if (Names[i] == changed) continue;
        if (a.hasText[i] != b.hasText[i] || a.texts[i] != b.texts[i]) return false;
        if (a.hasNumber[i] != b.hasNumber[i] || (a.hasNumber[i] && a.numbers[i] != b.numbers[i])) return false;
    }
    return true;
}

bool sameOptions(const Options& a, const Options& b) {
    return a.dateFormat == b.dateFormat && a.checkViewQuestion == b.checkViewQuestion &&
           a.pageExtensions == b.pageExtensions && a.imageExtensions == b.imageExtensions &&
           a.searchEngineFile == b.searchEngineFile && a.domainResolution == b.domainResolution;
}

void writeSettingsFile(std::string_view bytes) {
    std::FILE* file = std::fopen(settingsFile().c_str(), "wb");
    if (!file) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trawlex::fuzz::useScratchSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view file = input.substr(0, split);
    const std::string value(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    writeSettingsFile(file);

    resetOptions();
    const Options loaded = options();
    if (loaded.dateFormat < 0 || loaded.dateFormat > 2 || loaded.domainResolution < 0 || loaded.domainResolution > 2) {
        __builtin_trap();
    }

    // A name of the program's own, or one made of the value's bytes.
    const std::string name = value.size() % 3 == 0 ? std::string(Names[value.size() % std::size(Names)]) : value;
    const Snapshot before = take();
    writeText(name, value);
    std::string back;
    if (!readText(name, back) || back != value) __builtin_trap();
    if (!sameExcept(before, take(), name)) __builtin_trap();

    const uint32_t number = static_cast<uint32_t>(size * 2654435761u);
    writeNumber(name, number);
    uint32_t numberBack = 0;
    if (!readNumber(name, numberBack) || numberBack != number) __builtin_trap();

    writeSettingsFile(file);
    resetOptions();
    const Options again = options();
    saveOptions();
    resetOptions();
    if (!sameOptions(options(), again)) __builtin_trap();
    return 0;
}
