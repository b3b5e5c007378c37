#pragma once
// The running Kelvo's answer to a second start: it listens on the instance
// socket and, for each peer of this user that sends the show request, brings
// the main window forward and says so. A peer that sends anything else, or
// not all of it within two seconds, is hung up on. Main thread only.
#include "platform/instance/InstanceChannel.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace kelvo::ui {

class InstanceServer : public QObject {
    Q_OBJECT

public:
    // `show` brings the main window forward. An invalid listener serves nobody.
    InstanceServer(platform::InstanceListener listener, std::function<void()> show, QObject* parent = nullptr);
    ~InstanceServer() override;

private:
    struct Peer;
    void acceptPeers();
    void readPeer(int fd);
    void drop(int fd);

    platform::InstanceListener listener_;
    std::function<void()> show_;
    std::unique_ptr<QSocketNotifier> waiting_;
    std::map<int, std::unique_ptr<Peer>> peers_;
};

} // namespace kelvo::ui
