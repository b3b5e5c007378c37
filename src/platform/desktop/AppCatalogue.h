#pragma once
// The installed applications as the uninstaller sees them, per profile: which
// folders hold them, what their file names end with, and how to read an
// application's identifier and icon without running it.
//   - mac: ".app" bundles in "/Applications" and "~/Applications"; the
//     identifier is the bundle's "CFBundleIdentifier" (Info.plist, XML or
//     binary); the name is the file's.
//   - linux: AppImages (".AppImage") in "/opt" (all users) and "~/Applications";
//     the identifier is the desktop-file ID of the entry inside the image, the
//     name that entry's unlocalised "Name".
// Stateless; any thread. Reading blocks on the file system.
#include "platform/places/Profile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {

class AppCatalogue {
public:
    virtual ~AppCatalogue() = default;

    // The folders whose direct entries are applications, all-users first.
    virtual const std::vector<std::string>& folders() const = 0;
    // The ending of an application's file name, compared case-sensitively.
    virtual std::string_view ending() const = 0;
    // What the identifier is called where the user reads it.
    virtual std::string_view identifierName() const = 0;
    // What the application says of itself: its identifier, and its name
    // where its format carries one; each nothing when it has none or cannot
    // be read (the listing then names it after its file).
    struct Label {
        std::optional<std::string> identifier;
        std::optional<std::string> name;
    };
    virtual Label label(const std::string& path) const = 0;
    // The bytes of the application's icon in a common image format; nothing
    // when it has none that can be read (the generic application icon stands in).
    virtual std::optional<std::string> icon(const std::string& path) const = 0;
};

// The catalogue of a profile, with its folders as they are now.
std::shared_ptr<const AppCatalogue> appCatalogue(ProfileKind kind);
// The same kind of catalogue over other folders (fixtures, benchmarks).
std::shared_ptr<const AppCatalogue> appCatalogue(ProfileKind kind, std::vector<std::string> folders);

} // namespace kelvo::platform
