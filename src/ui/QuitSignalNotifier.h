#pragma once
// Quits Kelvo on SIGTERM, SIGHUP and SIGINT from the event loop: the handlers
// only write to a pipe (platform/QuitSignals.h) and this notifier, reading
// it, calls `quit` (the same road as the tray menu's Quit). Main thread only.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kelvo::ui {

class QuitSignalNotifier : public QObject {
    Q_OBJECT

public:
    // `fd` is catchQuitSignals()'s pipe; -1 watches nothing.
    QuitSignalNotifier(int fd, std::function<void()> quit, QObject* parent = nullptr);
    ~QuitSignalNotifier() override;

private:
    int fd_;
    std::function<void()> quit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kelvo::ui
