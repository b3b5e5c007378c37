#pragma once
// splitmix64: a small, reproducible random stream for the generators; the
// same seed gives the same set on every machine.
#include <cstdint>

namespace kelvo::bench {

inline std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Rng {
    std::uint64_t s;
    std::uint64_t next() { return s = mix(s); }
    // A whole number from lo to hi, both included.
    std::int64_t between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ull << 53); }
    double sign() { return (next() & 1) ? 1.0 : -1.0; }
};

} // namespace kelvo::bench
