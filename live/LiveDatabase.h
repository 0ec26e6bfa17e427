// The database file a follower keeps current: saved atomically (a new file
// renamed over the old one) on a schedule, a failed save leaving the old file
// as it was and trying again at the next turn, and held under an exclusive
// flock while it is followed, so that a second writer that asks for the lock
// (another follower, or a program that locks before it writes) is refused or
// waits. Each save locks the new file before renaming it over the old one,
// so the lock is never off the name between saves.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/FileLock.h"

namespace trawlex {

class RecordBook;

class LiveDatabase {
public:
    using Clock = std::chrono::steady_clock;

    LiveDatabase(std::string path, std::chrono::seconds saveEvery);
    ~LiveDatabase();
    LiveDatabase(const LiveDatabase&) = delete;
    LiveDatabase& operator=(const LiveDatabase&) = delete;

    // Takes the lock on the file as it is now; false when another program
    // holds it (or the file is not there). Each save carries it to the new
    // file.
    bool lock();
    bool locked() const { return held && held->holdsFile(); }
    // Takes the lock again when a program that took no lock put a new file
    // under the name; false when the new file's lock is held.
    bool keepLock();
    // Writes the book as a new file, locked from the moment it is in place;
    // refused when a file is there by then. Returns the reason it failed.
    std::optional<std::string> create(const RecordBook& book);

    // Whether a save is due: the interval passed since the last save (or the
    // last try) and the book changed since the last save.
    bool due(Clock::time_point now) const;
    void changed() { unsaved = true; }
    // When the next save is due, if the book changes by then.
    Clock::time_point nextTry() const { return lastTry + every; }
    bool hasUnsaved() const { return unsaved; }

    // Saves now. Returns the reason when the file could not be written (the
    // old file then stays as it was, and the next try is an interval later).
    std::optional<std::string> save(const RecordBook& book, Clock::time_point now);

    const std::string& path() const { return name; }
    std::chrono::seconds interval() const { return every; }
    // The reason the last save failed, empty after one that worked.
    const std::string& lastFailure() const { return failure; }

private:
    void unlock();

    std::string name;
    std::chrono::seconds every;
    Clock::time_point lastTry;
    bool unsaved = false;
    std::string failure;
    std::unique_ptr<ExclusiveFileLock> held;
};

}  // namespace trawlex
