/*
 * Waits until one of a few named files may have changed, or another descriptor has input. The
 * constructor groups the paths by folder into vectors that share one index: folder, file names,
 * watch descriptor and whether it is watched. Each wait first retries the folders without a watch,
 * then polls, and readEvents() drops events about other files. While a folder has no watch, long
 * waits are cut short and reported as a change, so the caller looks for itself.
 */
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

// A bare file name has no parent path and lies in the current folder.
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
        auto at = std::find(folders.begin(), folders.end(), folder);
        if (at == folders.end()) {
            folders.push_back(folder);
            names.emplace_back();
            at = folders.end() - 1;
        }
        names[static_cast<std::size_t>(at - folders.begin())].push_back(std::filesystem::path(path).filename().string());
    }
    watched.assign(folders.size(), false);
    descriptors.assign(folders.size(), -1);
    if (mode == Mode::Inotify) {
        // Non-blocking, so that readEvents() can read until nothing is left without hanging. A
        // failure leaves -1, the same state as Mode::Polling.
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
            descriptors[i] = ::inotify_add_watch(fd, folders[i].c_str(), FolderEvents);
            watched[i] = descriptors[i] >= 0;
        }
    }
}

bool FileWatch::readEvents() {
    // The events only wake the follower, which looks at every file itself.
    alignas(inotify_event) std::array<char, 8192> buffer{};
    bool named = false;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // Moves on by header and name before any `continue` below, or the loop would stay on
            // one event.
            at += sizeof(inotify_event) + event->len;
            if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED)) {
                named = true;  // events were lost, or a folder went: look anyway
                if (event->mask & IN_IGNORED) {
                    // The kernel has dropped this watch; marking the folder unwatched makes the
                    // next wait try it again.
                    const auto gone = std::find(descriptors.begin(), descriptors.end(), event->wd);
                    if (gone != descriptors.end()) {
                        watched[static_cast<std::size_t>(gone - descriptors.begin())] = false;
                        *gone = -1;
                    }
                }
                continue;
            }
            const auto folder = std::find(descriptors.begin(), descriptors.end(), event->wd);
            // An event without a name is about the folder itself.
            if (folder == descriptors.end() || event->len == 0) {
                continue;
            }
            const std::string name(event->name);
            const auto& wanted = names[static_cast<std::size_t>(folder - descriptors.begin())];
            named = named || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        }
    }
    return named;
}

FileWatch::Woken FileWatch::wait(std::chrono::milliseconds timeout, int alsoWakeOn, bool changesToo) {
    watchFolders();
    const bool allWatched = fd >= 0 && std::all_of(watched.begin(), watched.end(), [](bool w) { return w; });
    // A timeout of 1000 ms becomes 250 and ends with `changed` set; one of 100 ms runs as asked
    // and claims no change by itself.
    const bool polling = !allWatched && changesToo && timeout >= PollInterval;
    if (polling) {
        timeout = PollInterval;
    }
    // A fixed deadline keeps events about other files from stretching the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Woken woken;
    woken.changed = polling;
    std::array<pollfd, 2> waits{};
    nfds_t count = 0;
    // Left out, the events stay queued for a later wait.
    if (fd >= 0 && changesToo) {
        waits[count++] = pollfd{fd, POLLIN, 0};
    }
    if (alsoWakeOn >= 0) {
        waits[count++] = pollfd{alsoWakeOn, POLLIN, 0};
    }
    // Events about other files go on waiting out the time left.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Never below zero, since poll() takes a negative timeout as no limit.
        const int ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        // A signal ends the wait early (EINTR), so a stop is seen at once.
        if (::poll(waits.data(), count, ms) <= 0) {
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (waits[i].revents == 0) {
                continue;
            }
            if (waits[i].fd == fd) {
                // readEvents() stands first so that the queue is emptied even when `changed` is
                // already set.
                woken.changed = readEvents() || woken.changed;
            } else {
                woken.input = true;
            }
        }
        if (woken.changed || woken.input || ms == 0) {
            break;
        }
    }
    return woken;
}

}  // namespace trawlex
