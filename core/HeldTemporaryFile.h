// The temporary file of a save in progress. While one is held, SIGINT,
// SIGTERM and SIGHUP first remove every held temporary file and then take
// their earlier course (end the process, or run the handler the program had),
// so a save that is stopped leaves nothing behind. A run killed outright
// (SIGKILL, a crash, a power cut) cannot clean up; its file is found and
// removed by the next save of the same file (removeStaleTemporaries).
#pragma once

#include <cstddef>
#include <string>

namespace trawlex {

class HeldTemporaryFile {
public:
    // Takes over the three signals while it lives.
    HeldTemporaryFile();
    ~HeldTemporaryFile();
    // Creates a new file named as `pattern` with its trailing XXXXXX made
    // letters and digits, and holds it; the name is held before the file
    // exists, so no moment of its life is left uncovered. Returns the open
    // descriptor and sets `pattern` to the name, or returns -1 with errno set.
    int create(std::string& pattern);
    HeldTemporaryFile(const HeldTemporaryFile&) = delete;
    HeldTemporaryFile& operator=(const HeldTemporaryFile&) = delete;

private:
    void release();

    int slot = -1;  // -1 until held, or when the path cannot be (too long, too many at once)
};

// The temporary files a save of `target` makes: the target's name, ".tmp-"
// and six letters or digits.
std::string temporaryPattern(const std::string& target);
bool isTemporaryOf(const std::string& fileName, const std::string& targetName);

// Removes the temporary files of `target` that no running save holds: each
// save keeps a lock on its file for as long as it writes, which the system
// releases when the process ends in any way. Returns how many were removed.
std::size_t removeStaleTemporaries(const std::string& target);

}  // namespace trawlex
