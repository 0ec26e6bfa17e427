// Following a log by its name. The file read is held open by descriptor and
// read with pread from the position reached, so a rename does not disturb
// it; each look compares the file under the name with the one held (a new
// file there is a rotation) and the held file with what was read of it (a
// file shorter than the position, or whose bytes before the position changed,
// was truncated or rewritten in place).
#include "ingest/LogFollower.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

#include "ingest/LineKeeper.h"

namespace trawlex {

namespace {

// How many bytes of the start of a file, and of the bytes before the
// position, are kept to recognise the file again: enough to hold the address
// and time of a log line, which differ from one file to the next.
constexpr std::size_t SignatureSize = 64;

std::string readAt(int fd, uint64_t offset, std::size_t n) {
    std::string bytes(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, bytes.data() + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    return bytes;
}

void keepLast(std::string& tail, std::string_view added) {
    if (added.size() >= SignatureSize) {
        tail.assign(added.substr(added.size() - SignatureSize));
        return;
    }
    tail.append(added);
    if (tail.size() > SignatureSize) {
        tail.erase(0, tail.size() - SignatureSize);
    }
}

// A line cut off by a rotation or truncation goes on as it stands: the
// parser takes it if it is whole but for its line end, and counts it as not
// understood otherwise.
void handOutPartial(std::string& partial, std::string& lines) {
    if (!partial.empty()) {
        lines.append(partial);
        lines.push_back('\n');
        partial.clear();
    }
}

}  // namespace

LogFollower::LogFollower(std::string path, FollowStart start, std::chrono::milliseconds grace)
    : name(std::move(path)), grace(grace) {
    openCurrent(start);
}

LogFollower::~LogFollower() {
    if (current.fd >= 0) {
        ::close(current.fd);
    }
    if (rotatedAway && rotatedAway->fd >= 0) {
        ::close(rotatedAway->fd);
    }
}

bool LogFollower::openCurrent(FollowStart start) {
    // Non-blocking, so that a pipe under the name cannot hang the open; only
    // a regular file is followed.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    current = OpenLog{};
    current.fd = fd;
    current.device = info.st_dev;
    current.inode = info.st_ino;
    const auto size = static_cast<uint64_t>(info.st_size);
    if (start == FollowStart::AtEnd && size > 0) {
        current.pos = size;
        // Started in the middle of a line: its rest is no whole line.
        current.skipToLineEnd = readAt(fd, size - 1, 1) != "\n";
        const std::size_t kept = static_cast<std::size_t>(std::min<uint64_t>(SignatureSize, size));
        current.tail = readAt(fd, size - kept, kept);
    }
    current.head = readAt(fd, 0, static_cast<std::size_t>(std::min<uint64_t>(SignatureSize, current.pos)));
    return true;
}

bool LogFollower::drain(OpenLog& log, std::string& lines, std::size_t& budget) {
    std::array<char, 1 << 16> buffer{};
    while (budget > 0) {
        const ssize_t r =
            ::pread(log.fd, buffer.data(), std::min(buffer.size(), budget), static_cast<off_t>(log.pos));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            break;
        }
        const auto n = static_cast<std::size_t>(r);
        log.pos += n;
        budget -= n;
        std::string_view chunk(buffer.data(), n);
        keepLast(log.tail, chunk);
        if (log.skipToLineEnd) {
            const std::size_t end = chunk.find('\n');
            if (end == std::string_view::npos) {
                continue;
            }
            chunk.remove_prefix(end + 1);
            log.skipToLineEnd = false;
        }
        const std::size_t last = chunk.rfind('\n');
        if (last == std::string_view::npos) {
            log.partial.append(chunk);
            // A "line" that never ends (no log at all) is left out, as the
            // reader would refuse it, instead of filling memory.
            if (log.partial.size() > MaxLineLength) {
                log.partial.clear();
                log.skipToLineEnd = true;
                ++tooLong;
            }
            continue;
        }
        lines.append(log.partial);
        log.partial.clear();
        lines.append(chunk.substr(0, last + 1));
        log.partial.assign(chunk.substr(last + 1));
    }
    if (log.head.size() < SignatureSize && log.pos > log.head.size()) {
        log.head = readAt(log.fd, 0, static_cast<std::size_t>(std::min<uint64_t>(SignatureSize, log.pos)));
    }
    return budget == 0;
}

void LogFollower::closeLog(OpenLog& log, std::string& lines) {
    if (log.fd < 0) {
        return;
    }
    std::size_t everything = static_cast<std::size_t>(-1);
    drain(log, lines, everything);
    handOutPartial(log.partial, lines);
    ::close(log.fd);
    log.fd = -1;
}

void LogFollower::checkInPlace(std::string& lines, FollowEvents& events) {
    struct stat info {};
    if (::fstat(current.fd, &info) != 0) {
        return;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    const auto rewritten = [&] {
        handOutPartial(current.partial, lines);
        current.pos = 0;
        current.head.clear();
        current.tail.clear();
        current.skipToLineEnd = false;
        events.truncated = true;
    };
    if (size < current.pos) {
        // Its beginning as it was: the end was cut off (by hand, say), and
        // what is written next follows the new end. (Lines written between
        // the cut and this look cannot be told from the bytes kept; the
        // watch looks within a moment of the change.) Otherwise a copy and
        // truncate, with the writer already writing the next file's lines.
        const bool sameStart =
            !current.head.empty() && current.head.size() <= size && readAt(current.fd, 0, current.head.size()) == current.head;
        if (!sameStart) {
            rewritten();
            return;
        }
        current.pos = size;
        current.partial.clear();
        current.skipToLineEnd = false;
        const std::size_t kept = static_cast<std::size_t>(std::min<uint64_t>(SignatureSize, size));
        current.tail = readAt(current.fd, size - kept, kept);
        events.shrunk = true;
        return;
    }
    // Truncated and written again past the position between two looks.
    if (!current.tail.empty() && readAt(current.fd, current.pos - current.tail.size(), current.tail.size()) != current.tail) {
        rewritten();
    }
}

FollowEvents LogFollower::readNew(std::string& lines) {
    FollowEvents events;
    std::size_t budget = MostPerLook;
    struct stat named {};
    const bool there = ::stat(name.c_str(), &named) == 0 && S_ISREG(named.st_mode);
    const auto now = std::chrono::steady_clock::now();

    if (current.fd >= 0 && there && (named.st_dev != current.device || named.st_ino != current.inode)) {
        // Everything the old file holds comes before the new file's lines.
        if (drain(current, lines, budget)) {
            events.more = true;
            return events;
        }
        if (rotatedAway) {
            closeLog(*rotatedAway, lines);
        }
        rotatedAway = std::move(current);
        current = OpenLog{};
        rotatedAt = now;
        events.rotated = true;
    }
    if (current.fd >= 0 && !there) {
        struct stat held {};
        if (::fstat(current.fd, &held) == 0 && held.st_nlink == 0) {
            // Deleted: read what is left, then let it go after a while, so
            // that its space is not held.
            if (rotatedAway) {
                closeLog(*rotatedAway, lines);
            }
            rotatedAway = std::move(current);
            current = OpenLog{};
            rotatedAt = now;
            events.deleted = true;
        }
    }
    if (rotatedAway) {
        if (drain(*rotatedAway, lines, budget)) {
            events.more = true;
            return events;
        }
        if (now - rotatedAt >= grace) {
            closeLog(*rotatedAway, lines);
            rotatedAway.reset();
        }
    }
    if (current.fd < 0) {
        if (!there || !openCurrent(FollowStart::FromStart)) {
            events.missing = true;
            return events;
        }
        events.appeared = !events.rotated;
    } else if (there) {
        checkInPlace(lines, events);
    }
    events.more = drain(current, lines, budget);
    return events;
}

}  // namespace trawlex
