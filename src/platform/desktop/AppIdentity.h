#pragma once
// Kelvo's own identifier: the desktop-file ID of its desktop entry on Linux
// (the installed "app.kelvo.Kelvo.desktop", its open-at-login autostart entry)
// and its bundle identifier on the mac profile. The Applications screen uses
// it to leave Kelvo itself out of the list.
#include <string_view>

namespace kelvo::platform {

inline constexpr std::string_view kAppId = "app.kelvo.Kelvo";

} // namespace kelvo::platform
