// The log generator's random source. Its own small generator and
// distributions, because the standard library's distributions may give other
// numbers on another library: a seed must give the same log everywhere.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trawlex::bench {

class GeneratorRandom {
public:
    explicit GeneratorRandom(uint64_t seed) {
        // splitmix64 spreads the seed over the four words of xoshiro256**.
        for (auto& word : state) {
            seed += 0x9E3779B97F4A7C15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    uint64_t next() {
        const uint64_t result = rotl(state[1] * 5, 7) * 9;
        const uint64_t t = state[1] << 17;
        state[2] ^= state[0];
        state[3] ^= state[1];
        state[1] ^= state[2];
        state[0] ^= state[3];
        state[2] ^= t;
        state[3] = rotl(state[3], 45);
        return result;
    }

    // 0 to n - 1 (0 when n is 0).
    uint64_t below(uint64_t n) { return multiplyHigh(next(), n); }
    // lo to hi, both included.
    int64_t between(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo + 1))); }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    double exponential(double mean) { return -mean * std::log1p(-unit()); }
    // Approximately normal (sum of uniforms), enough for think times.
    double normal(double mean, double sd) {
        double sum = 0;
        for (int i = 0; i < 12; ++i) sum += unit();
        return mean + (sum - 6.0) * sd;
    }
    // 1 + number of failures before a success with probability 1/mean.
    int geometric(double mean) {
        int n = 1;
        while (n < 1000 && !chance(1.0 / mean)) ++n;
        return n;
    }
    template <typename T>
    const T& pick(const std::vector<T>& items) { return items[below(items.size())]; }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    // The high 64 bits of the 128-bit product: x * n / 2^64, always below n.
    static uint64_t multiplyHigh(uint64_t x, uint64_t n) {
        const uint64_t xl = x & 0xFFFFFFFFu, xh = x >> 32, nl = n & 0xFFFFFFFFu, nh = n >> 32;
        const uint64_t low = xl * nl, mid1 = xh * nl, mid2 = xl * nh;
        const uint64_t carry = ((low >> 32) + (mid1 & 0xFFFFFFFFu) + (mid2 & 0xFFFFFFFFu)) >> 32;
        return xh * nh + (mid1 >> 32) + (mid2 >> 32) + carry;
    }
    uint64_t state[4];
};

// Picks indexes 0 .. n-1 with weights 1/(i+1)^s: a few favourites, a long tail.
class ZipfPicker {
public:
    ZipfPicker(std::size_t n, double s) {
        cumulative.reserve(n);
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            total += 1.0 / std::pow(static_cast<double>(i + 1), s);
            cumulative.push_back(total);
        }
    }
    std::size_t pick(GeneratorRandom& random) const {
        const double x = random.unit() * cumulative.back();
        std::size_t lo = 0, hi = cumulative.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (cumulative[mid] <= x) lo = mid + 1; else hi = mid;
        }
        return lo;
    }
    std::size_t size() const { return cumulative.size(); }

private:
    std::vector<double> cumulative;
};

}  // namespace trawlex::bench
