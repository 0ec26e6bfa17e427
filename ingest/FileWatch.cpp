#include "ingest/FileWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

namespace trawlex {

namespace {

std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

constexpr uint32_t FolderEvents =
    IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE;

}  // namespace

FileWatch::FileWatch(const std::vector<std::string>& paths, Mode mode) {
    for (const std::string& path : paths) {
        const std::string folder = folderOf(path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    watched.assign(folders.size(), false);
    if (mode == Mode::Inotify) {
        fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    watchFolders();
}

FileWatch::~FileWatch() {
    if (fd >= 0) {
        ::close(fd);
    }
}

void FileWatch::watchFolders() {
    if (fd < 0) {
        return;
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (!watched[i]) {
            watched[i] = ::inotify_add_watch(fd, folders[i].c_str(), FolderEvents) >= 0;
        }
    }
}

void FileWatch::discardEvents() {
    // The events only wake the follower, which looks at every file itself.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
}

FileWatch::Woken FileWatch::wait(std::chrono::milliseconds timeout, int alsoWakeOn) {
    watchFolders();
    const bool allWatched = fd >= 0 && std::all_of(watched.begin(), watched.end(), [](bool w) { return w; });
    const bool polling = !allWatched && timeout >= PollInterval;
    if (polling) {
        timeout = PollInterval;
    }
    const int ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
    std::array<pollfd, 2> waits{};
    nfds_t count = 0;
    if (fd >= 0) {
        waits[count++] = pollfd{fd, POLLIN, 0};
    }
    if (alsoWakeOn >= 0) {
        waits[count++] = pollfd{alsoWakeOn, POLLIN, 0};
    }
    // A signal ends the wait early (EINTR), so a stop is seen at once.
    const int ready = ::poll(waits.data(), count, ms);
    Woken woken;
    woken.changed = polling;
    if (ready > 0) {
        for (nfds_t i = 0; i < count; ++i) {
            if (waits[i].revents == 0) {
                continue;
            }
            if (waits[i].fd == fd) {
                discardEvents();
                woken.changed = true;
            } else {
                woken.input = true;
            }
        }
    }
    return woken;
}

}  // namespace trawlex
