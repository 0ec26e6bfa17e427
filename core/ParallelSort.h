// Sorting and looping over large arrays on several threads: each thread sorts
// a slice of its own, then the slices are merged pairwise, the merges of one
// round running side by side. Used where millions of elements must be put in
// order while a user waits (a click on a heading of a long list).
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace trawlex {

// Calls work(begin, end) on `threads` slices of [0, n) at once, the calling
// thread taking the first one; returns when all are done.
template <class Work>
void forEachSlice(std::size_t n, unsigned threads, Work work) {
    if (threads < 2 || n < 2) {
        work(std::size_t{0}, n);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back([&work, n, threads, t] { work(n * t / threads, n * (t + 1) / threads); });
    }
    work(std::size_t{0}, n / threads);
    for (std::thread& helper : helpers) helper.join();
}

// Sorts [first, last) as std::sort does (not stable: give the elements a
// last tie-breaking field where the order of equals matters). `less` must be
// safe to call from several threads at once.
template <class T, class Less>
void parallelSort(T* first, T* last, Less less, unsigned threads) {
    constexpr std::size_t SmallestSlice = 1 << 12;
    const auto n = static_cast<std::size_t>(last - first);
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, n / SmallestSlice));
    if (threads < 2) {
        std::sort(first, last, less);
        return;
    }
    std::vector<std::size_t> bounds;
    for (unsigned t = 0; t <= threads; ++t) bounds.push_back(n * t / threads);
    forEachSlice(threads, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t s = from; s < to; ++s) std::sort(first + bounds[s], first + bounds[s + 1], less);
    });
    std::vector<T> spare(n);
    T* from = first;
    T* into = spare.data();
    while (bounds.size() > 2) {
        const std::size_t pairs = (bounds.size() - 1) / 2;
        forEachSlice(pairs, static_cast<unsigned>(pairs), [&](std::size_t a, std::size_t b) {
            for (std::size_t p = a; p < b; ++p) {
                const std::size_t lo = bounds[2 * p], mid = bounds[2 * p + 1], hi = bounds[2 * p + 2];
                std::merge(from + lo, from + mid, from + mid, from + hi, into + lo, less);
            }
        });
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i < bounds.size(); i += 2) merged.push_back(bounds[i]);
        if ((bounds.size() - 1) % 2 == 1) {
            // An odd slice out: it moves over unmerged.
            const std::size_t lo = bounds[bounds.size() - 2];
            std::move(from + lo, from + n, into + lo);
            merged.push_back(n);
        }
        bounds.swap(merged);
        std::swap(from, into);
    }
    if (from != first) std::move(from, from + n, first);
}

}  // namespace trawlex
