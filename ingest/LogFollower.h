// Following one access log as it grows, the way `tail -F` follows a name: the
// lines written since the last look, across a rotation by rename (a new file
// made under the name) or by copy and truncate, a log that is not there yet,
// a log deleted while followed, and a log cut shorter in place.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace trawlex {

enum class FollowStart { AtEnd, FromStart };

// What happened to the log since the last look (several may have).
struct FollowEvents {
    bool appeared = false;   // a log that was missing is there now
    bool rotated = false;    // a new file under the name: the old one is drained and left
    bool truncated = false;  // emptied (or rewritten) in place: read again from its start
    bool shrunk = false;     // cut shorter in place, its beginning unchanged: read on from its new end
    bool deleted = false;    // the file read was removed and nothing is under the name yet
    bool missing = false;    // no file under the name
    bool more = false;       // more bytes are waiting than one look hands out
};

class LogFollower {
public:
    // A log there now is read from its end (from the start of its next line)
    // or from its start; a log that appears later is read from its start.
    // `grace`: how long a file rotated away by rename is still read, for a
    // writer that reopens the name only a moment after the rename.
    LogFollower(std::string path, FollowStart start, std::chrono::milliseconds grace = RotatedGrace);
    ~LogFollower();
    LogFollower(const LogFollower&) = delete;
    LogFollower& operator=(const LogFollower&) = delete;

    // Appends each complete line written since the last call to `lines`,
    // each with its line end. A line still being written (no line end yet)
    // waits for its end; it is handed out as it stands only when its file is
    // rotated away, truncated or deleted. Never throws: a file that cannot be
    // read is taken for a missing one and looked for again.
    FollowEvents readNew(std::string& lines);

    const std::string& path() const { return name; }
    bool isOpen() const { return current.fd >= 0; }
    // Bytes of the file now followed that were handed out (or skipped).
    uint64_t position() const { return current.pos; }
    // Lines longer than the reader takes (MaxLineLength), left out.
    uint64_t linesTooLong() const { return tooLong; }

    static constexpr std::chrono::milliseconds RotatedGrace{3000};
    // The most bytes one call reads, so a long catch-up goes in pieces.
    static constexpr std::size_t MostPerLook = std::size_t{8} << 20;

private:
    struct OpenLog {
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
        uint64_t pos = 0;
        std::string partial;  // bytes after the last line end handed out
        std::string head;     // the first bytes of the file, as read
        std::string tail;     // the bytes just before pos, as read
        bool skipToLineEnd = false;
    };

    bool openCurrent(FollowStart start);
    // Reads from pos up to the end (or `budget` bytes); true when it stopped
    // at the budget.
    bool drain(OpenLog& log, std::string& lines, std::size_t& budget);
    void checkInPlace(std::string& lines, FollowEvents& events);
    void closeLog(OpenLog& log, std::string& lines);

    std::string name;
    std::chrono::milliseconds grace;
    OpenLog current;
    std::optional<OpenLog> rotatedAway;
    std::chrono::steady_clock::time_point rotatedAt;
    uint64_t tooLong = 0;
};

}  // namespace trawlex
