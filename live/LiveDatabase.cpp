#include "live/LiveDatabase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "book/BookFile.h"

namespace trawlex {

LiveDatabase::LiveDatabase(std::string path, std::chrono::seconds saveEvery)
    : name(std::move(path)), every(saveEvery), lastTry(Clock::now()) {}

LiveDatabase::~LiveDatabase() { unlock(); }

void LiveDatabase::unlock() {
    if (fd >= 0) {
        ::close(fd);  // closing the last descriptor lets the lock go
        fd = -1;
    }
}

bool LiveDatabase::lock() {
    unlock();
    const int file = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        return false;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    fd = file;
    return true;
}

bool LiveDatabase::keepLock() {
    struct stat held {};
    struct stat named {};
    if (fd >= 0 && ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
        return true;
    }
    return lock();
}

bool LiveDatabase::due(Clock::time_point now) const { return unsaved && now - lastTry >= every; }

std::optional<std::string> LiveDatabase::save(const RecordBook& book, Clock::time_point now) {
    lastTry = now;
    try {
        saveBook(book, name);
    } catch (const std::runtime_error& error) {
        failure = error.what();
        return failure;
    }
    failure.clear();
    unsaved = false;
    // The file under the name is the new one now; the lock held was on the
    // old one, which nobody opens any more.
    if (fd >= 0) {
        lock();
    }
    return std::nullopt;
}

}  // namespace trawlex
