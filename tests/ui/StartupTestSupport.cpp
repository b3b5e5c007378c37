// What the Startup Items tests need, as the QML singleton `StartupSupport`
// (module KelvoStartupTest): every StartupModel the screen makes reads a
// fixture world of the test's choosing instead of the system's.
//   - "linux": systemd user units in two fixture folders, a stand-in
//     systemctl, the autostart entries of the fixture home's
//     ~/.config/autostart and of a fixture system folder, and Kelvo's real
//     autostart entry in the fixture home (starting "/opt/Kelvo/kelvo");
//   - "mac": launch agents in two fixture folders, a stand-in launchctl, a
//     stand-in AppleScript run and a stand-in login-item service.
// It records the files the screen revealed and the URLs it opened.
// Registered when the application object is made, so the Quick Test main
// needs no change; the fixture is laid out on first use, once the rig's
// fixture home exists.
#include "app/startup/StartupServices.h"
#include "platform/places/Home.h"
#include "support/FixtureHome.h"
#include "support/StandInTool.h"
#include "ui/FileActions.h"
#include "ui/StartupScreenModel.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QVariantMap>

#include <filesystem>
#include <map>
#include <unistd.h>
#include <memory>
#include <mutex>

using namespace kelvo;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// The AppleScript run and the login-item service of the mac world, as the
// test sets them. Called from the model's worker threads.
struct MacStandIns {
    std::mutex lock;
    ScriptRun script;
    LoginItemStatus status = LoginItemStatus::notRegistered;
    std::optional<std::string> failure;  // every change fails with this while set
};

class StandInLoginItemService : public SelfRegistration {
public:
    explicit StandInLoginItemService(std::shared_ptr<MacStandIns> mac) : mac_(std::move(mac)) {}
    LoginItemStatus status() override {
        std::lock_guard g(mac_->lock);
        return mac_->status;
    }
    std::optional<std::string> change(bool on) override {
        std::lock_guard g(mac_->lock);
        if (mac_->failure) return mac_->failure;
        mac_->status = on ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
        return std::nullopt;
    }

private:
    std::shared_ptr<MacStandIns> mac_;
};

class StartupSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList revealed MEMBER revealed NOTIFY recorded)
    Q_PROPERTY(QStringList openedUrls MEMBER openedUrls NOTIFY recorded)

public:
    QStringList revealed;
    QStringList openedUrls;

    // Puts the fixture world in the place of the system's for every model
    // made from now on (laid out below the rig's home on first use).
    void install() {
        ui::StartupScreenModel::Hooks hooks;
        hooks.environment = [this] { return environment(); };
        hooks.reveal = [this](const std::string& path) {
            revealed << QString::fromStdString(path);
            Q_EMIT recorded();
        };
        hooks.openUrl = [this](const QUrl& url) {
            openedUrls << url.toString(QUrl::FullyEncoded);
            Q_EMIT recorded();
        };
        ui::StartupScreenModel::setHooks(std::move(hooks));
    }

    void layOut() {
        if (tool_) return;
        const std::string home = platform::homeFolder();
        std::filesystem::create_directories(home + "/stand-in");
        tool_ = std::make_unique<testing::StandInTool>(home + "/stand-in", "service-tool");
    }

    // Back to an empty linux world: no agents, units or autostart entries,
    // nothing recorded, and a tool that prints nothing.
    Q_INVOKABLE void reset() {
        layOut();
        mac_ = false;
        const std::string home = platform::homeFolder();
        std::error_code ec;
        for (const char* rel : {"/agents", "/system-autostart", "/.config/autostart"})
            std::filesystem::remove_all(home + rel, ec);
        tool_->setOutput("");
        tool_->setDelaySeconds(0);
        tool_->clearCalls();
        {
            std::lock_guard g(macStandIns_->lock);
            macStandIns_->script = ScriptRun{};
            macStandIns_->status = LoginItemStatus::notRegistered;
            macStandIns_->failure.reset();
        }
        revealed.clear();
        openedUrls.clear();
        Q_EMIT recorded();
    }

    // The world of the screens made from now on: "linux" or "mac".
    Q_INVOKABLE void useWorld(const QString& world) { mac_ = world == QStringLiteral("mac"); }

    Q_INVOKABLE QString home() const { return QString::fromStdString(platform::homeFolder()); }
    Q_INVOKABLE QString path(const QString& rel) const { return QString::fromStdString(abs(rel)); }
    // A file below home with the given text (folders made as needed).
    Q_INVOKABLE void write(const QString& rel, const QString& text) const { testing::writeFile(abs(rel), utf8(text)); }
    Q_INVOKABLE bool exists(const QString& rel) const {
        std::error_code ec;
        return std::filesystem::exists(abs(rel), ec);
    }
    Q_INVOKABLE QString read(const QString& rel) const { return QString::fromStdString(testing::readFile(abs(rel))); }
    Q_INVOKABLE void remove(const QString& rel) const {
        std::error_code ec;
        std::filesystem::remove_all(abs(rel), ec);
    }
    // A launch agent's property list in "agents/user" or "agents/all".
    Q_INVOKABLE void writeAgent(const QString& rel, const QString& label, const QString& program) const {
        write(rel, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>Label</key><string>%1</string><key>Program</key><string>%2</string>"
                                  "</dict></plist>\n")
                       .arg(label, program));
    }

    Q_INVOKABLE void setToolOutput(const QString& text) const { tool_->setOutput(utf8(text)); }
    Q_INVOKABLE void setToolDelay(int seconds) const { tool_->setDelaySeconds(seconds); }
    Q_INVOKABLE QStringList toolCalls() const {
        QStringList out;
        for (const std::string& c : tool_->calls()) out << QString::fromStdString(c);
        return out;
    }
    Q_INVOKABLE QString uid() const { return QString::number(::getuid()); }

    // How the next AppleScript run goes: { created, failed, message, result },
    // where result is a text (a single value), a list of texts, or absent.
    Q_INVOKABLE void setScript(const QVariantMap& run) {
        ScriptRun r;
        r.created = run.value("created", true).toBool();
        r.failed = run.value("failed", false).toBool();
        if (run.contains("message")) r.errorMessage = utf8(run.value("message").toString());
        if (run.contains("result")) {
            const QVariant result = run.value("result");
            ScriptValue v;
            if (result.typeId() == QMetaType::QVariantList || result.typeId() == QMetaType::QStringList) {
                for (const QVariant& e : result.toList()) v.elements.push_back(ScriptValue{utf8(e.toString()), {}});
            } else {
                v.text = utf8(result.toString());
            }
            r.result = v;
        }
        std::lock_guard g(macStandIns_->lock);
        macStandIns_->script = r;
    }
    // The mac login-item service: its status ("enabled", "notRegistered",
    // "requiresApproval", "notFound") and the failure of every change ("" for none).
    Q_INVOKABLE void setLoginItemService(const QString& status, const QString& failure) {
        std::lock_guard g(macStandIns_->lock);
        const std::map<QString, LoginItemStatus> names{{"enabled", LoginItemStatus::enabled},
                                                       {"notRegistered", LoginItemStatus::notRegistered},
                                                       {"requiresApproval", LoginItemStatus::requiresApproval},
                                                       {"notFound", LoginItemStatus::notFound}};
        macStandIns_->status = names.at(status);
        macStandIns_->failure = failure.isEmpty() ? std::nullopt : std::optional(utf8(failure));
    }

Q_SIGNALS:
    void recorded();

private:
    StartupEnvironment environment() {
        layOut();
        const std::string home = platform::homeFolder();
        StartupEnvironment env;
        env.launch.tool = tool_->path();
        env.launch.folders = {{home + "/agents/user", "Your account", false}, {home + "/agents/all", "All users", true}};
        env.launch.timeLimit = std::chrono::seconds(10);
        if (mac_) {
            env.profile = platform::ProfileKind::mac;
            env.launch.manager = platform::ServiceManager::launchd;
            env.loginItems = std::make_shared<ScriptLoginItems>([mac = macStandIns_](std::string_view source) {
                std::lock_guard g(mac->lock);
                ScriptRun run = mac->script;
                if (source != ScriptLoginItems::source) run.created = false;
                return run;
            });
            env.registration = std::make_shared<StandInLoginItemService>(macStandIns_);
            return env;
        }
        env.profile = platform::ProfileKind::linux;
        env.launch.manager = platform::ServiceManager::systemdUser;
        env.loginItemsFolder = platform::xdgConfigHome() + "/autostart";
        env.loginItems = std::make_shared<AutostartLoginItems>(
            std::vector<std::string>{env.loginItemsFolder, home + "/system-autostart"});
        env.registration = std::make_shared<AutostartRegistration>(
            "/opt/Kelvo/kelvo", std::vector<std::string>{env.loginItemsFolder, home + "/system-autostart"});
        return env;
    }

    static std::string abs(const QString& rel) {
        const std::string r = utf8(rel);
        return !r.empty() && r.front() == '/' ? r : platform::homeFolder() + "/" + r;
    }

    bool mac_ = false;
    std::unique_ptr<testing::StandInTool> tool_;
    std::shared_ptr<MacStandIns> macStandIns_ = std::make_shared<MacStandIns>();
};

StartupSupport* support = nullptr;  // main thread; lives as long as the process

void registerStartupSupport() {
    support = new StartupSupport;
    support->install();
    qmlRegisterSingletonType<StartupSupport>("KelvoStartupTest", 1, 0, "StartupSupport",
                                             [](QQmlEngine*, QJSEngine* js) -> QObject* {
                                                 support->layOut();
                                                 js->setObjectOwnership(support, QJSEngine::CppOwnership);
                                                 return support;
                                             });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerStartupSupport)

#include "StartupTestSupport.moc"
