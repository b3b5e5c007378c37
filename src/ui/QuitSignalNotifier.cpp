/*
 * Watches the signal pipe from the event loop and calls the quit callback when drainQuitSignals
 * reports true; a negative descriptor creates no notifier, so nothing is ever called.
 */
#include "ui/QuitSignalNotifier.h"

#include "platform/instance/QuitSignals.h"

#include <QSocketNotifier>

namespace kelvo::ui {

QuitSignalNotifier::QuitSignalNotifier(int fd, std::function<void()> quit, QObject* parent)
    : QObject(parent), fd_(fd), quit_(std::move(quit)) {
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        if (platform::drainQuitSignals(fd_) && quit_) quit_();
    });
}

QuitSignalNotifier::~QuitSignalNotifier() = default;

} // namespace kelvo::ui
