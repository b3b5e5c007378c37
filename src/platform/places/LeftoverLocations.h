#pragma once
// Where an application leaves things behind outside its own bundle or image,
// as data per profile: the places the leftover finder lists, in search order,
// each with the label its finds carry and the matching rules it admits.
// Rows are computed from the home folder and the XDG variables at the time of
// the call; with an unusable home only the all-users rows remain.
#include "platform/places/Profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

// How the entries of a launch-agent place say which program they start.
enum class AgentFiles {
    none,           // not a launch-agent place
    propertyList,   // launch-agent property lists: their "Label"
    desktopEntry,   // autostart desktop entries: the program of "Exec"
    systemdUnit,    // user units: the program of the first "ExecStart"
};

struct LeftoverLocation {
    std::string path;   // absolute
    std::string label;  // the note of every entry found here
    bool wholeName = false;  // an entry named exactly like the application matches here
    AgentFiles agents = AgentFiles::none;
};

std::vector<LeftoverLocation> leftoverLocations(ProfileKind kind);

// Whether identifiers starting with "com.apple." (case-sensitive) belong to the
// system's own applications, whose leftovers match only by exact identifier.
// Only on the mac profile; no Linux application carries such an identifier.
bool leftoverAppleTest(ProfileKind kind);

// Whether the two loose rules, "the name contains the identifier" and "the
// agent's program or label begins with it", apply to `identifier`. On the mac
// profile always (bundle identifiers are reverse-DNS). On linux only for
// identifiers of reverse-DNS form (two dots or more): a plain desktop-file ID
// such as "code" or "gnome" is a common word, and would take other programs'
// folders ("unicode-data", "gnome-shell") and autostart entries
// ("codec-daemon", "*.desktop").
bool leftoverLooseRules(ProfileKind kind, std::string_view identifier);

} // namespace kelvo::platform
