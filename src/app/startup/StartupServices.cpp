#include "app/startup/StartupServices.h"

#include "core/scanner/ListingRoot.h"
#include "platform/desktop/AutostartEntries.h"
#include "platform/places/Home.h"
#include "platform/stored/KeyFile.h"
#include "platform/desktop/OpenAtLogin.h"

namespace kelvo {
namespace {

// The mac profile's services where the system has none: no script can be
// made, and the login-item service is not there.
class MissingLoginItemService : public SelfRegistration {
public:
    LoginItemStatus status() override { return LoginItemStatus::notFound; }
    std::optional<std::string> change(bool) override {
        return std::string("The login-item service is not available on this system.");
    }
};

} // namespace

LoginItemsAnswer loginItemsFromScript(const ScriptRun& run) {
    // Tested before failed, so a script that was never created gives an empty list and no error,
    // even if failed is also set.
    if (!run.created) return {std::vector<std::string>{}, std::nullopt};
    if (run.failed) return {std::nullopt, run.errorMessage.value_or("Couldn't read login items.")};
    std::vector<std::string> names;
    if (run.result) {
        // Elements win over the value's own text, and those without text are dropped: "A", none,
        // "B" gives A and B. With neither elements nor text, the list stays empty without an
        // error.
        if (!run.result->elements.empty()) {
            for (const ScriptValue& element : run.result->elements)
                if (element.text) names.push_back(*element.text);
        } else if (run.result->text) {
            names.push_back(*run.result->text);
        }
    }
    return {std::move(names), std::nullopt};
}

LoginItemsAnswer AutostartLoginItems::read() {
    platform::AutostartNames read = platform::autostartNames(folders_, platform::userLocaleCandidates(), platform::currentDesktops());
    if (read.failed) return {std::nullopt, std::string("Couldn't read login items.")};
    return {std::move(read.names), std::nullopt};
}

LoginItemStatus AutostartRegistration::status() {
    // The other two statuses never come from here.
    return platform::openAtLoginEnabled(folders_) ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

std::optional<std::string> AutostartRegistration::change(bool on) {
    return platform::setOpenAtLogin(on, program_, folders_);
}

platform::LaunchSetup withFoldersFollowed(platform::LaunchSetup setup) {
    std::vector<platform::LaunchFolder> followed;
    for (platform::LaunchFolder& folder : setup.folders) {
        std::optional<std::string> root = listingRoot(folder.path);
        // No root drops the folder; the rest keep their order.
        if (!root) continue;
        folder.path = std::move(*root);
        followed.push_back(std::move(folder));
    }
    setup.folders = std::move(followed);
    return setup;
}

StartupEnvironment StartupEnvironment::forProfile(platform::ProfileKind kind) {
    StartupEnvironment env;
    env.profile = kind;
    env.launch = platform::LaunchSetup::forProfile(kind);
    if (kind == platform::ProfileKind::mac) {
        env.loginItems = std::make_shared<ScriptLoginItems>([](std::string_view) {
            ScriptRun run;
            run.created = false;
            return run;
        });
        env.registration = std::make_shared<MissingLoginItemService>();
        // Returns before loginItemsFolder is set, so it stays empty on mac.
        return env;
    }
    env.loginItems = std::make_shared<AutostartLoginItems>(platform::autostartFolders());
    env.registration = std::make_shared<AutostartRegistration>(platform::runningProgramPath(), platform::autostartFolders());
    // Without the check, an empty config path would yield "/autostart", a folder at the file
    // system's root.
    if (const std::string config = platform::xdgConfigHome(); !config.empty()) env.loginItemsFolder = config + "/autostart";
    return env;
}

} // namespace kelvo
