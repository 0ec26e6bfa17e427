/*
 * Walks a chain of symbolic links one hop at a time to its last name, and separately judges by
 * file type and size, without opening anything, whether a path can be read as data.
 */
#include "core/FilePlaces.h"

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace trawlex {

namespace {

// Keeps the slash, so a name can be appended directly: "/a/b" gives "/a/", a bare "b" gives "".
std::string folderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

}  // namespace

std::string linkTarget(const std::string& path) {
    std::string name = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
        char target[PATH_MAX];
        // readlink adds no terminating zero, so the returned length must bound the string.
        const ssize_t length = ::readlink(name.c_str(), target, sizeof target - 1);
        if (length < 0) return name;
        const std::string next(target, static_cast<std::size_t>(length));
        // A relative target is joined unsimplified: "/a/b" linking to "../c" becomes "/a/../c".
        name = !next.empty() && next.front() == '/' ? next : folderPart(name) + next;
    }
    throw std::runtime_error(path + ": too many levels of symbolic links");
}

std::optional<std::string> unreadableDataFile(const std::string& path, std::uint64_t sizeLimit) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    if (!S_ISREG(info.st_mode)) return kindOf(info.st_mode);
    // A file of exactly sizeLimit bytes passes; the shift prints 67108864 bytes as 64 MB.
    if (static_cast<std::uint64_t>(info.st_size) > sizeLimit) {
        return "it is larger than " + std::to_string(sizeLimit >> 20) + " MB, more than such a file can hold";
    }
    return std::nullopt;
}

}  // namespace trawlex
