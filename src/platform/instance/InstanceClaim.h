#pragma once
// What a start of Kelvo does about one already running on the same storage
// folder: take the instance lock, or else ask the running one to show its
// window and step aside. Blocking, at most `patience` long; call it before
// anything reads the stored files.
#include "platform/instance/InstanceLock.h"

#include <chrono>
#include <string>

namespace kelvo::platform {

struct InstanceClaim {
    // Held when this process is the one Kelvo; unavailable when no lock could
    // be made at all (it then runs unguarded, as it can do no better).
    InstanceLock lock;
    // Another Kelvo holds the lock: this start must end (with status 0).
    bool stepAside = false;
    // When stepping aside: the running one answered the show request.
    bool shown = false;
};

// While the lock is held, asks over the instance socket; a holder that does
// not listen yet (still starting) is asked again until `patience` runs out,
// and a holder that ends meanwhile leaves the lock to this start.
InstanceClaim claimInstance(const std::string& storageFolder,
                            std::chrono::milliseconds patience = std::chrono::seconds(5));

} // namespace kelvo::platform
