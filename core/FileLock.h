// One program at a time changes a file: a lock held on it from the moment it
// is loaded until it is saved, and the identity it had then, so that a save
// can refuse to replace a file that is no longer the one loaded.
//
// The lock is flock(2) on the file itself. A save replaces the file by a
// rename, so a program that waited for the lock may find, once it has it,
// that the name now means a newer file; it then locks that one instead. A
// holder that goes on after its save (a follower saving every minute) takes
// the lock on the new file before the rename (AtomicFileWriter::carryLock),
// so the name never means an unlocked file while it holds it: a program that
// waited then finds the new file locked too and waits on.
// flock rather than fcntl: an fcntl lock belongs to the process and is
// dropped when the process closes any descriptor of the file, which every
// load does; a flock belongs to the descriptor that took it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace trawlex {

// Which file a name meant, and how it looked, when it was taken.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names now (links followed).
FileIdentity identityOf(const std::string& path);

// The program holding a lock on the file `path` names, as "trawlex-cli
// watch, process 1234", read from /proc/locks and the holder's command
// line; empty when none is known (no lock, another system, no /proc).
std::string lockHolder(const std::string& path);

// Whether another program holds an exclusive lock on the file: one that
// changes it, or follows it. A program that only reads it may still read
// the last save (the save is atomic) but must not write it.
bool heldByAnother(const std::string& path);

// Thrown when another program holds the lock and the caller would not wait.
class FileBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ExclusiveFileLock {
public:
    enum class Wait { Yes, No };

    // Locks the file `path` names (links followed). A file that does not
    // exist yet is not created: its identity says so and a save then
    // refuses to replace one that another program made meanwhile. When
    // another program holds the lock, `waiting` is called once before
    // waiting for it, or FileBusy is thrown with Wait::No. Throws
    // std::runtime_error when the file cannot be opened.
    ExclusiveFileLock(const std::string& path, Wait wait, const std::function<void()>& waiting = {});
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // The file as it was when the lock was taken, or as the save that
    // carried the lock left it.
    const FileIdentity& identity() const { return held; }
    // Whether a file is held (a missing one is not, until a save makes it).
    bool holdsFile() const { return fd >= 0; }
    // A save renamed the file open as `lockedDescriptor`, locked already,
    // over the one held: that one is let go and this one held from now on.
    void carryTo(int lockedDescriptor);

private:
    int fd = -1;
    FileIdentity held;
};

}  // namespace trawlex
