#include "platform/image/decode/DecodeBudget.h"

#include "platform/image/decode/ImageLimits.h"

#include <algorithm>

namespace kelvo::platform::image {

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        budget_ = other.budget_;
        bytes_ = other.bytes_;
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
    auto fits = [&] { return held_ == 0 || bytes <= capacity_ - std::min(capacity_, held_); };
    if (bytes <= capacity_ / kSmallShare) {
        // A small decode (nearly every photo) starts whenever it fits: a large
        // one waiting does not stop every thread. Only one larger than the
        // whole budget, which needs it empty, is waited for.
        auto mayStart = [&] { return (giantsWaiting_ == 0 && fits()) || held_ == 0; };
        if (!mayStart()) {
            ++waits_;
            freed_.wait(g, mayStart);
        }
    } else {
        // Large ones start in the order they asked, so none is passed for ever.
        const std::uint64_t ticket = nextTicket_++;
        const bool giant = bytes > capacity_;
        auto mayStart = [&] { return ticket == serving_ && fits(); };
        if (!mayStart()) {
            ++waits_;
            if (giant) ++giantsWaiting_;
            freed_.wait(g, mayStart);
            if (giant) --giantsWaiting_;
        }
        ++serving_;
    }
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
