// Waiting for a change to any of a few files: inotify on the folders that
// hold them (which also sees a file renamed, created or deleted there), or a
// plain wait of a fraction of a second where inotify cannot be had.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace trawlex {

class FileWatch {
public:
    enum class Mode { Inotify, Polling };
    explicit FileWatch(const std::vector<std::string>& paths, Mode mode = Mode::Inotify);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    struct Woken {
        bool changed = false;  // something changed, or (polling) it is time to look
        bool input = false;    // `alsoWakeOn` can be read
    };
    // Returns when something in the watched folders changed, when `timeout`
    // passed, when a signal arrived, or when `alsoWakeOn` (a terminal, say;
    // -1 for none) has input. A folder that could not be watched (it does not
    // exist yet) is tried again each time, and the wait is then no longer
    // than PollInterval, after which it says to look.
    // Only events about the files named wake it: a busy error log beside
    // the access log does not. With `changesToo` false only `alsoWakeOn`
    // (and a signal) ends the wait early, for a caller that already knows it
    // will look and waits out a pause first.
    Woken wait(std::chrono::milliseconds timeout, int alsoWakeOn = -1, bool changesToo = true);
    bool usesInotify() const { return fd >= 0; }

    static constexpr std::chrono::milliseconds PollInterval{250};

private:
    void watchFolders();
    // Reads the events waiting; true when one was about a file named.
    bool readEvents();

    int fd = -1;
    std::vector<std::string> folders;
    std::vector<bool> watched;
    std::vector<int> descriptors;             // of each folder's watch, -1 while unwatched
    std::vector<std::vector<std::string>> names;  // the files named in each folder
};

}  // namespace trawlex
