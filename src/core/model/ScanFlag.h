#pragma once
// The cancel flag of one scan: the interface sets it, every scan loop reads it.
// Once set it stays set; a new scan gets a new flag. A single atomic stands in
// for the lock: one boolean is always read whole, and the walk reads it per entry.
#include <atomic>

namespace kelvo {

class ScanFlag {
public:
    ScanFlag() = default;
    ScanFlag(const ScanFlag&) = delete;
    ScanFlag& operator=(const ScanFlag&) = delete;

    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
    void cancel() { cancelled_.store(true, std::memory_order_release); }

private:
    std::atomic<bool> cancelled_{false};
};

} // namespace kelvo
