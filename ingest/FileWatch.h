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
    Woken wait(std::chrono::milliseconds timeout, int alsoWakeOn = -1);
    bool usesInotify() const { return fd >= 0; }

    static constexpr std::chrono::milliseconds PollInterval{250};

private:
    void watchFolders();
    void discardEvents();

    int fd = -1;
    std::vector<std::string> folders;
    std::vector<bool> watched;
};

}  // namespace trawlex
