#pragma once
// The memory that picture decodes may hold at once, shared by every thread
// that decodes. A decode learns its size from its own codec, reserves what it
// expects to hold before it allocates, and waits while the budget is spent;
// one larger than the whole budget waits until nothing else is held and then
// runs alone. So large pictures are decoded one after another instead of being
// refused, and many at once never add up past the budget.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kelvo::platform::image {

class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t bytes) : capacity_(bytes) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Bytes held until it is destroyed or moved from.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
        Hold& operator=(Hold&& other) noexcept;
        ~Hold() { release(); }
        std::uint64_t bytes() const { return budget_ ? bytes_ : 0; }

    private:
        friend class DecodeBudget;
        Hold(DecodeBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        void release();
        DecodeBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Waits until `bytes` fit beside what is held (or nothing is held), then
    // holds them. Large reservations (over a sixteenth of the budget) start
    // in the order they were asked for; small ones whenever they fit, unless
    // one larger than the whole budget is waiting for it to empty. Never nest two holds on one thread: the second could wait
    // for the first.
    Hold reserve(std::uint64_t bytes);

    struct Stats {
        std::uint64_t capacity = 0;
        std::uint64_t peakHeld = 0;  // the most held at once
        std::uint64_t waits = 0;     // reservations that had to wait
    };
    Stats stats() const;
    // A new capacity, and the figures counted afresh; those waiting look again.
    void setCapacity(std::uint64_t bytes);

private:
    mutable std::mutex lock_;
    std::condition_variable freed_;
    std::uint64_t capacity_;
    std::uint64_t held_ = 0;
    std::uint64_t peak_ = 0;
    std::uint64_t waits_ = 0;
    std::uint64_t nextTicket_ = 0, serving_ = 0;  // of the large ones
    int giantsWaiting_ = 0;
    static constexpr std::uint64_t kSmallShare = 16;
};

// The budget of this process's decodes.
DecodeBudget& decodeBudget();

} // namespace kelvo::platform::image
