#pragma once
// A Kelvo process from its start to its end, as main runs it: one Kelvo per
// storage folder (a second start asks the running one to show its window and
// ends with status 0), the quit signals caught, then the application loop
// with KelvoApp and the instance socket served.
#include "ui/KelvoApp.h"

#include <functional>

namespace kelvo::ui {

struct Launch {
    KelvoApp::Options app;
    // Called once KelvoApp is built, before the loop runs (test programs).
    std::function<void(KelvoApp&)> started;
};

// Returns the process's exit status. `argc` and `argv` must outlive the call.
int launch(int& argc, char** argv, Launch options = {});

} // namespace kelvo::ui
