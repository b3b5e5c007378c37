/*
 * Builds the catalogue of installed applications for a profile: one kind reads ".app" bundles
 * through their property list, the other reads AppImages. The appCatalogue functions pick the kind
 * and hand it a folder list, which the catalogue owns and does not change. Nothing read from an
 * application is cached, so a later label call sees the file as it is then.
 */
#include "platform/desktop/AppCatalogue.h"

#include "platform/desktop/AppImage.h"
#include "platform/places/Home.h"
#include "platform/stored/PropertyList.h"

namespace kelvo::platform {
namespace {

class BundleCatalogue final : public AppCatalogue {
public:
    explicit BundleCatalogue(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    const std::vector<std::string>& folders() const override { return folders_; }
    std::string_view ending() const override { return ".app"; }
    std::string_view identifierName() const override { return "bundle identifier"; }
    Label label(const std::string& path) const override { return {bundleIdentifier(path), std::nullopt}; }
    // Bundle icons are in the system's own icon format, which is not read here.
    std::optional<std::string> icon(const std::string&) const override { return std::nullopt; }

private:
    std::vector<std::string> folders_;
};

class AppImageCatalogue final : public AppCatalogue {
public:
    explicit AppImageCatalogue(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    const std::vector<std::string>& folders() const override { return folders_; }
    std::string_view ending() const override { return ".AppImage"; }
    std::string_view identifierName() const override { return "desktop-file ID"; }
    Label label(const std::string& path) const override {
        // Passing false leaves the icon unread, so labelling a long list does not unpack an icon
        // for each image.
        AppImageContents image = readAppImage(path, false);
        return {std::move(image.desktopId), std::move(image.name)};
    }
    std::optional<std::string> icon(const std::string& path) const override { return readAppImage(path, true).icon; }

private:
    std::vector<std::string> folders_;
};

} // namespace

// Any kind other than mac gets the AppImage catalogue.
std::shared_ptr<const AppCatalogue> appCatalogue(ProfileKind kind, std::vector<std::string> folders) {
    if (kind == ProfileKind::mac) return std::make_shared<BundleCatalogue>(std::move(folders));
    return std::make_shared<AppImageCatalogue>(std::move(folders));
}

std::shared_ptr<const AppCatalogue> appCatalogue(ProfileKind kind) {
    const std::string& home = homeFolder();
    std::vector<std::string> folders{kind == ProfileKind::mac ? "/Applications" : "/opt"};
    // With an empty home this path would become "/Applications", which on mac is the first folder
    // again.
    if (!home.empty()) folders.push_back(home + "/Applications");
    return appCatalogue(kind, std::move(folders));
}

} // namespace kelvo::platform
