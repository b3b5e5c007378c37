#pragma once
// What the Startup Items screen asks of the system besides its launch agents:
// the names of the user's login items, and Kelvo's own open-at-login
// registration. Each stands behind a small interface with one form per
// profile, so that tests put stand-ins in their place:
//   - mac: the names come from an AppleScript run against System Events, the
//     registration from the system's login-item service; neither exists on
//     this system, so their runners are injected;
//   - linux: the names are the XDG autostart entries, the registration is
//     Kelvo's own autostart entry.
// Every call blocks and may run on any thread; implementations are safe to
// call from several threads.
#include "app/startup/ServiceToolQueue.h"
#include "platform/desktop/LaunchControl.h"
#include "platform/places/Profile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QThreadPool;

namespace kelvo {

// One ask for the login items: the names in the order received, or the
// message of a failed ask (then no names).
struct LoginItemsAnswer {
    std::optional<std::vector<std::string>> names;
    std::optional<std::string> error;
    bool operator==(const LoginItemsAnswer&) const = default;
};

class LoginItemsSource {
public:
    virtual ~LoginItemsSource() = default;
    virtual LoginItemsAnswer read() = 0;
};

// The status of Kelvo's own login item, as the login-item service reports it.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

class SelfRegistration {
public:
    virtual ~SelfRegistration() = default;
    virtual LoginItemStatus status() = 0;
    // Registers (on) or unregisters (off); nothing on success, else the
    // failure's description in the system's words.
    virtual std::optional<std::string> change(bool on) = 0;
};

// ---- mac: an AppleScript and its result descriptor.

// A script's value: a text (or none), and the elements when it is a list.
struct ScriptValue {
    std::optional<std::string> text;
    std::vector<ScriptValue> elements;
};

// How running a script went.
struct ScriptRun {
    bool created = true;                       // false: the source did not compile
    bool failed = false;                       // running it reported an error
    std::optional<std::string> errorMessage;   // the error's message, when it carries one as text
    std::optional<ScriptValue> result;         // absent: no result at all
};

// Runs an AppleScript source. Blocking.
using ScriptRunner = std::function<ScriptRun(std::string_view source)>;

// The login-item names System Events answers: "None found." for a script
// that cannot be made, the error's message (or "Couldn't read login items.")
// for a failed run, else the result's texts.
LoginItemsAnswer loginItemsFromScript(const ScriptRun& run);

class ScriptLoginItems : public LoginItemsSource {
public:
    static constexpr std::string_view source =
        "tell application \"System Events\" to get the name of every login item";
    explicit ScriptLoginItems(ScriptRunner runner) : runner_(std::move(runner)) {}
    LoginItemsAnswer read() override { return loginItemsFromScript(runner_(source)); }

private:
    ScriptRunner runner_;
};

// ---- linux.

// The autostart entries of `folders` (the user's first) in the user's language.
class AutostartLoginItems : public LoginItemsSource {
public:
    explicit AutostartLoginItems(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    LoginItemsAnswer read() override;

private:
    std::vector<std::string> folders_;
};

// Kelvo's own autostart entry in `folders` (the user's first), starting
// `program`, read as the session reads it.
class AutostartRegistration : public SelfRegistration {
public:
    AutostartRegistration(std::string program, std::vector<std::string> folders)
        : program_(std::move(program)), folders_(std::move(folders)) {}
    LoginItemStatus status() override;
    std::optional<std::string> change(bool on) override;

private:
    std::string program_;
    std::vector<std::string> folders_;
};

// Everything the screen's model reads from the world.
struct StartupEnvironment {
    platform::ProfileKind profile = platform::ProfileKind::linux;
    platform::LaunchSetup launch;
    std::shared_ptr<LoginItemsSource> loginItems;
    std::shared_ptr<SelfRegistration> registration;
    // Where the linux "login items settings" are: the user's autostart folder.
    std::string loginItemsFolder;
    // Not owned; must outlive every model's work. Null: the global pool.
    QThreadPool* pool = nullptr;
    // Where every run of the service manager's tool goes. Null: the process's own line.
    std::shared_ptr<ServiceToolQueue> toolQueue;

    // The system's own for a profile, computed from the home folder now. On
    // the mac profile (which runs here only on fixture homes) the script and
    // the login-item service are missing: the ask finds nothing, and every
    // change of the registration fails.
    static StartupEnvironment forProfile(platform::ProfileKind kind);
};

// The setup with each folder where it really lies: a folder that is a link
// (a dotfiles set-up) is followed at its root when its target passes the
// protected-path guard, as the scan's fixed locations are; a folder whose
// target is protected, or that is missing, is left out. Reads the file system.
platform::LaunchSetup withFoldersFollowed(platform::LaunchSetup setup);

} // namespace kelvo
