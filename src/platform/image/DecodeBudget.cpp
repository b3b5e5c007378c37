/*
 * Limits the memory held by concurrent decodes: a caller blocks in reserve() until its turn comes
 * and its bytes fit, and the returned Hold gives them back on release. The counters are changed
 * under one lock, and waiters are woken whenever room, turn or capacity changes.
 */
#include "platform/image/DecodeBudget.h"

#include "platform/image/ImageLimits.h"

#include <algorithm>

namespace kelvo::platform::image {

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = other.budget_;
        bytes_ = other.bytes_;
        // The source is emptied so that the same bytes are not given back twice.
        other.budget_ = nullptr;
    }
    return *this;
}

void DecodeBudget::Hold::release() {
    if (!budget_) return;
    {
        std::lock_guard g(budget_->lock_);
        budget_->held_ -= bytes_;
    }
    budget_->freed_.notify_all();
    budget_ = nullptr;
}

DecodeBudget::Hold DecodeBudget::reserve(std::uint64_t bytes) {
    std::unique_lock g(lock_);
    // First come, first served: a large decode waiting for room is not passed
    // by small ones for ever.
    const std::uint64_t ticket = nextTicket_++;
    auto mayStart = [&] {
        // A request above the whole capacity still runs once nothing else is held. The min() stops
        // the unsigned subtraction from wrapping: with capacity 100 and 150 held, the room is 0.
        return ticket == serving_ && (held_ == 0 || bytes <= capacity_ - std::min(capacity_, held_));
    };
    if (!mayStart()) {
        ++waits_;
        freed_.wait(g, mayStart);
    }
    ++serving_;
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    g.unlock();
    freed_.notify_all();  // the next in line may fit too
    return Hold(this, bytes);
}

DecodeBudget::Stats DecodeBudget::stats() const {
    std::lock_guard g(lock_);
    return {capacity_, peak_, waits_};
}

void DecodeBudget::setCapacity(std::uint64_t bytes) {
    {
        std::lock_guard g(lock_);
        capacity_ = bytes;
        // Holds still out keep counting, so the new peak starts from them, not from zero.
        peak_ = held_;
        waits_ = 0;
    }
    freed_.notify_all();
}

DecodeBudget& decodeBudget() {
    static DecodeBudget budget(kDecodeBudgetBytes);
    return budget;
}

} // namespace kelvo::platform::image
