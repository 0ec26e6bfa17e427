#include "live/LiveDatabase.h"

#include <stdexcept>
#include <utility>

#include "book/BookFile.h"

namespace trawlex {

LiveDatabase::LiveDatabase(std::string path, std::chrono::seconds saveEvery)
    : name(std::move(path)), every(saveEvery), lastTry(Clock::now()) {}

LiveDatabase::~LiveDatabase() { unlock(); }

void LiveDatabase::unlock() { held.reset(); }  // closing the descriptor lets the lock go

bool LiveDatabase::lock() {
    unlock();
    try {
        held = std::make_unique<ExclusiveFileLock>(name, ExclusiveFileLock::Wait::No);
    } catch (const std::runtime_error&) {  // FileBusy, or a file that cannot be opened
        return false;
    }
    if (!held->holdsFile()) unlock();  // not there: nothing to hold
    return locked();
}

bool LiveDatabase::keepLock() {
    if (locked()) {
        const FileIdentity now = identityOf(name);
        if (now.exists && now.device == held->identity().device && now.inode == held->identity().inode) return true;
    }
    return lock();
}

std::optional<std::string> LiveDatabase::create(const RecordBook& book) {
    lastTry = Clock::now();
    try {
        auto missing = std::make_unique<ExclusiveFileLock>(name, ExclusiveFileLock::Wait::No);
        saveBook(book, name, *missing);  // refused when a file came meanwhile
        held = std::move(missing);
    } catch (const std::runtime_error& error) {
        failure = error.what();
        return failure;
    }
    failure.clear();
    unsaved = false;
    return std::nullopt;
}

bool LiveDatabase::due(Clock::time_point now) const { return unsaved && now - lastTry >= every; }

std::optional<std::string> LiveDatabase::save(const RecordBook& book, Clock::time_point now) {
    lastTry = now;
    try {
        if (locked()) {
            // Refused when the file is not the one held (a program that
            // took no lock replaced it): its work is not written over.
            saveBook(book, name, *held);
        } else {
            saveBook(book, name);
        }
    } catch (const std::runtime_error& error) {
        failure = error.what();
        return failure;
    }
    failure.clear();
    unsaved = false;
    return std::nullopt;
}

}  // namespace trawlex
