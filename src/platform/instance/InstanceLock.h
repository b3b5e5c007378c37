#pragma once
// The lock that keeps Kelvo to one process per storage folder: an exclusive
// flock on "kelvo.lock" in that folder, held for as long as this object
// lives. The kernel drops it when its holder ends however it ends, so a lock
// left behind by a killed process never counts. The descriptor is
// close-on-exec: no child process ever holds it.
#include <string>

namespace kelvo::platform {

inline constexpr const char* instanceLockFile = "kelvo.lock";

class InstanceLock {
public:
    enum class State {
        held,         // this object holds the lock
        busy,         // another live process holds it
        unavailable,  // no storage folder, or the lock file cannot be opened or locked
    };

    // Takes the lock without waiting; makes the folder when it is missing.
    // The lock file is opened without following a link, and must be a regular file.
    static InstanceLock take(const std::string& storageFolder);

    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
};

} // namespace kelvo::platform
