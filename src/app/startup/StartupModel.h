#pragma once
// The state of the Startup Items screen: the launch agents with their
// switches, the login items once asked for, and Kelvo's own open-at-login
// switch. A new one is made each time the screen is shown, so everything
// starts afresh: the agents are read again, the login items must be asked
// for again, and the registration's status is read anew.
//
// Nothing here blocks the main thread. Every run of the service manager's
// tool (reading, switching) goes to the process's one line of them
// (ServiceToolQueue), in the order asked, so a reload never reads the state
// of a switch still under way, whichever screen asked; a switch of an item
// still waiting there replaces the earlier one. Each reload publishes its
// list when it ends, the last one winning. Changes of the registration run
// one after another on the pool. A switch
// shows the requested state at once; the next reload shows what the service
// manager reports. Results reach the model through watchers it owns: a
// model that has gone away receives nothing. Main thread only.
#include "app/startup/StartupItemListModel.h"
#include "app/startup/StartupServices.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class StartupModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(kelvo::StartupItemListModel* items READ items CONSTANT)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    // The login items: absent (not shown) until asked, and after a failed ask.
    Q_PROPERTY(bool hasLoginItems READ hasLoginItems NOTIFY loginItemsChanged)
    Q_PROPERTY(QStringList loginItems READ loginItems NOTIFY loginItemsChanged)
    Q_PROPERTY(bool hasLoginError READ hasLoginError NOTIFY loginItemsChanged)
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginItemsChanged)
    // Kelvo's own switch: on only while the registration reports itself enabled
    // (or while a change to on is under way).
    Q_PROPERTY(bool openAtLogin READ openAtLogin NOTIFY selfChanged)
    Q_PROPERTY(bool hasSelfError READ hasSelfError NOTIFY selfChanged)
    Q_PROPERTY(QString selfError READ selfError NOTIFY selfChanged)

public:
    explicit StartupModel(StartupEnvironment env, QObject* parent = nullptr);
    ~StartupModel() override;

    StartupItemListModel* items() { return &items_; }
    int itemCount() const { return items_.rowCount(); }
    bool hasLoginItems() const { return loginItems_.has_value(); }
    QStringList loginItems() const;
    bool hasLoginError() const { return loginError_.has_value(); }
    QString loginError() const { return QString::fromStdString(loginError_.value_or(std::string())); }
    bool openAtLogin() const { return openAtLogin_; }
    bool hasSelfError() const { return selfError_.has_value(); }
    QString selfError() const { return QString::fromStdString(selfError_.value_or(std::string())); }

    const StartupEnvironment& environment() const { return env_; }
    // The file of one agent, for the reveal button.
    std::optional<std::string> itemPath(int row) const;

    // Reads the agents again (the refresh button, and each appearance).
    Q_INVOKABLE void reload();
    // The row's switch, flipped to `enabled`.
    Q_INVOKABLE void setItemEnabled(int row, bool enabled);
    // "Show Login Items".
    Q_INVOKABLE void loadLoginItems();
    // Kelvo's own switch, flipped to `on`.
    Q_INVOKABLE void setOpenAtLogin(bool on);

Q_SIGNALS:
    void itemsChanged();
    void loginItemsChanged();
    void selfChanged();

private:
    // Queues `work` behind every earlier item of `tail`.
    template <class F> auto enqueue(QFuture<void>& tail, F work);
    // Posts `work` (given the line's deadline) to the tool line; its result
    // comes through the future, which is cancelled when the job is dropped.
    template <class T, class F> QFuture<T> postTool(F work, const std::string& key = {});
    void applySelfStatus(LoginItemStatus status, std::optional<std::string> error);

    StartupEnvironment env_;
    StartupItemListModel items_;
    std::optional<std::vector<std::string>> loginItems_;
    std::optional<std::string> loginError_;
    bool openAtLogin_ = false;
    std::optional<std::string> selfError_;
    std::shared_ptr<ServiceToolQueue> toolQueue_;
    QFuture<void> selfTail_;  // the last queued read or change of the registration
};

} // namespace kelvo
