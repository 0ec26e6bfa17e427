// What a name on disk stands for: the file a chain of symbolic links ends
// at, and whether what is there is a file that may be read as data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trawlex {

// The name at the end of the chain of symbolic links that begins at `path`
// (each relative link read from its own folder); `path` itself when it is
// no link. The last name need not exist. Throws std::runtime_error for a
// loop of links.
std::string linkTarget(const std::string& path);

// Why `path` (links followed) may not be read as a data file: a fifo, a
// device, a socket or a folder, which would stall a read or never end; or a
// file larger than `sizeLimit` bytes. Nothing for a regular file within the
// limit or for a missing one (which the reader reports itself).
std::optional<std::string> unreadableDataFile(const std::string& path, std::uint64_t sizeLimit);

// The limit for a settings file or a search-engine file: far beyond any
// real one, far below what would exhaust memory.
constexpr std::uint64_t TextDataFileLimit = std::uint64_t{64} << 20;

}  // namespace trawlex
