#include "support/StandInTool.h"

#include "support/FixtureHome.h"

#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::testing {

StandInTool::StandInTool(const std::string& folder, const std::string& name)
    : path_(folder + "/" + name), log_(path_ + ".calls"), output_(path_ + ".output"), delay_(path_ + ".delay"),
      action_(path_ + ".action") {
    // The names of its files are written into the script, quoted for the shell.
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    // The call's line is written in one piece, so a reader never meets half of it.
    writeFile(path_, "#!/bin/sh\n"
                     "line=; for a in \"$@\"; do line=\"${line:+$line }[$a]\"; done\n"
                     "printf '%s\\n' \"$line\" >> " +
                         quoted(log_) + "\n"
                         "[ -f " + quoted(action_) + " ] && . " + quoted(action_) + "\n"
                         "[ -f " + quoted(output_) + " ] && cat " + quoted(output_) + "\n"
                         "[ -f " + quoted(delay_) + " ] && sleep \"$(cat " + quoted(delay_) + ")\"\n"
                         "exit 0\n");
    if (::chmod(path_.c_str(), 0755) != 0) throw std::runtime_error("cannot make the stand-in tool executable");
}

void StandInTool::setOutput(const std::string& text) const { writeFile(output_, text); }

void StandInTool::setDelaySeconds(int seconds) const {
    if (seconds <= 0)
        ::unlink(delay_.c_str());
    else
        writeFile(delay_, std::to_string(seconds));
}

void StandInTool::setAction(const std::string& shell) const {
    if (shell.empty())
        ::unlink(action_.c_str());
    else
        writeFile(action_, shell + "\n");
}

std::vector<std::string> StandInTool::calls() const {
    std::vector<std::string> out;
    const std::string text = readFile(log_);
    // Only whole lines: a call still being written is not counted yet.
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void StandInTool::clearCalls() const { ::unlink(log_.c_str()); }

} // namespace kelvo::testing
