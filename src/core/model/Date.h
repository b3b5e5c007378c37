#pragma once
// Points in time. Stored files keep whole seconds (UTC); in memory a date may
// carry a fraction, which saving drops.
#include <chrono>

namespace kelvo {

using Clock = std::chrono::system_clock;
using Date = Clock::time_point;

} // namespace kelvo
