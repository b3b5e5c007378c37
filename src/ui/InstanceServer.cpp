/*
 * Serves show requests on the listener's socket from the event loop. Each accepted connection
 * becomes a Peer keyed by its descriptor, holding the partly read request, a read notifier and a
 * timeout. Either a finished verdict or the timeout ends in drop, which forgets the peer and
 * closes its descriptor.
 */
#include "ui/InstanceServer.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

Q_LOGGING_CATEGORY(kelvoInstance, "kelvo.instance", QtInfoMsg)

namespace kelvo::ui {

struct InstanceServer::Peer {
    platform::RequestReader reader;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QTimer> timeout;
};

InstanceServer::InstanceServer(platform::InstanceListener listener, std::function<void()> show, QObject* parent)
    : QObject(parent), listener_(std::move(listener)), show_(std::move(show)) {
    if (!listener_.valid()) return;
    waiting_ = std::make_unique<QSocketNotifier>(listener_.fd(), QSocketNotifier::Read);
    connect(waiting_.get(), &QSocketNotifier::activated, this, &InstanceServer::acceptPeers);
    qCDebug(kelvoInstance, "serving show requests");
}

InstanceServer::~InstanceServer() {
    for (const auto& [fd, peer] : peers_) ::close(fd);
}

void InstanceServer::acceptPeers() {
    // One activation may stand for several waiting connections, so it accepts until none is left.
    for (int fd = listener_.accept(); fd >= 0; fd = listener_.accept()) {
        auto peer = std::make_unique<Peer>();
        peer->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer->readable.get(), &QSocketNotifier::activated, this, [this, fd] { readPeer(fd); });
        peer->timeout = std::make_unique<QTimer>();
        peer->timeout->setSingleShot(true);
        connect(peer->timeout.get(), &QTimer::timeout, this, [this, fd] { drop(fd); });
        peer->timeout->start(2000);
        // Stored before the first read, because readPeer finds the peer by descriptor and may drop
        // it at once.
        peers_[fd] = std::move(peer);
        readPeer(fd);  // the request is usually there already
    }
}

void InstanceServer::readPeer(int fd) {
    auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    const auto verdict = platform::readRequest(fd, it->second->reader);
    // The reader keeps what has come so far for the next activation. The timer is not restarted,
    // so the 2000 ms cover the whole request.
    if (verdict == platform::RequestReader::Verdict::incomplete) return;
    if (verdict == platform::RequestReader::Verdict::show) {
        qCDebug(kelvoInstance, "show request from a second start");
        if (show_) show_();
        platform::answerShown(fd);
    }
    drop(fd);
}

void InstanceServer::drop(int fd) {
    auto it = peers_.find(fd);
    if (it == peers_.end()) return;
    // Called from the peer's own notifier or timer: those go later.
    it->second->readable->setEnabled(false);
    it->second->readable.release()->deleteLater();
    // The timer's handler knows only the descriptor number, which a later connection may receive
    // again; a timer left running could then drop the wrong peer.
    it->second->timeout->stop();
    it->second->timeout.release()->deleteLater();
    peers_.erase(it);
    ::close(fd);
}

} // namespace kelvo::ui
