#pragma once
// The file identities (device + inode) met so far in one measurement, so that
// a file with several names counts once. Safe for many threads: the set is
// split into shards, each behind its own lock. Only files with more than one
// link need to go in.
#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace kelvo::platform {

class HardLinkSet {
public:
    // True the first time an identity is offered, false every later time.
    bool firstTime(std::uint64_t dev, std::uint64_t ino) {
        Key key{dev, ino};
        std::size_t h = KeyHash{}(key);
        Shard& shard = shards_[(h >> 56) % kShards];
        std::lock_guard g(shard.lock);
        return shard.keys.insert(key).second;
    }

private:
    struct Key {
        std::uint64_t dev;
        std::uint64_t ino;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = k.ino * 0x9E3779B97F4A7C15ull ^ (k.dev + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static constexpr std::size_t kShards = 64;
    struct alignas(64) Shard {
        std::mutex lock;
        std::unordered_set<Key, KeyHash> keys;
    };
    std::array<Shard, kShards> shards_;
};

} // namespace kelvo::platform
