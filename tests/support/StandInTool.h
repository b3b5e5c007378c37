#pragma once
// A stand-in for a command-line tool (launchctl, systemctl): a small shell
// script in a temporary folder that appends each call's arguments to a log
// and prints prepared output. Tests put its path where the real tool's would
// be, then look at the calls it received.
#include <string>
#include <vector>

namespace kelvo::testing {

class StandInTool {
public:
    // Made in `folder` (which must exist), named `name`.
    StandInTool(const std::string& folder, const std::string& name);

    const std::string& path() const { return path_; }
    // What every later call prints (to standard output).
    void setOutput(const std::string& text) const;
    // Makes every later call wait this long after printing (0: no wait).
    void setDelaySeconds(int seconds) const;
    // Shell commands every later call runs first, with the call's arguments
    // as "$@" (what the real tool would do to files); "" for none.
    void setAction(const std::string& shell) const;
    // Each call so far, its arguments joined as "[a] [b]"; oldest first.
    std::vector<std::string> calls() const;
    void clearCalls() const;

private:
    std::string path_;
    std::string log_;
    std::string output_;
    std::string delay_;
    std::string action_;
};

} // namespace kelvo::testing
