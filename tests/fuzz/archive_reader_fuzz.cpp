// A database file is outside input: reading any bytes as any mix of values,
// texts, counts and string tables must end in a value or an ArchiveError,
// never in a crash or an allocation the bytes do not back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Archive.h"
#include "core/IdStringMap.h"

using namespace trawlex;

namespace {

// Each step first reads a byte that chooses what to read next.
void readOne(ArchiveReader& in) {
    switch (in.readU8("a choice") % 12) {
    case 0: (void)in.readU16("a u16"); break;
    case 1: (void)in.readU32("a u32"); break;
    case 2: (void)in.readI32("an i32"); break;
    case 3: (void)in.readF64("an f64"); break;
    case 4: (void)in.readBool32("a bool32"); break;
    case 5: (void)in.readDateTime("a date and time"); break;
    case 6: {
        const std::string text = in.readText("a text");
        ArchiveWriter out;
        out.writeText(text);
        ArchiveReader again(out.bytes());
        if (again.readText("a text") != text || !again.atEnd()) __builtin_trap();
        break;
    }
    case 7: {
        const uint32_t count = in.readCount("a count", 4);
        if (static_cast<uint64_t>(count) * 4 > in.remaining()) __builtin_trap();
        break;
    }
    case 8: in.skip(in.readU8("a gap"), "a gap"); break;
    case 9: {
        IdStringMap table;
        table.load(in);
        ArchiveWriter out;
        table.store(out);
        IdStringMap copy;
        ArchiveReader again(out.bytes());
        copy.load(again);
        if (copy.size() != table.size()) __builtin_trap();
        break;
    }
    default: (void)in.readU8("a u8"); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ArchiveReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        while (!in.atEnd()) readOne(in);
    } catch (const ArchiveError&) {
    }
    return 0;
}
