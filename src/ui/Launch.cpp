#include "ui/Launch.h"

#include "platform/instance/InstanceChannel.h"
#include "platform/instance/InstanceClaim.h"
#include "platform/places/Profile.h"
#include "platform/instance/QuitSignals.h"
#include "ui/InstanceServer.h"
#include "ui/QuitSignalNotifier.h"

#include <QApplication>

#include <cstdio>

namespace kelvo::ui {

int launch(int& argc, char** argv, Launch options) {
    // Before anything reads the stored files: two processes saving one
    // History lose each other's records.
    const std::string storage = platform::currentProfile().storageDir();
    platform::InstanceClaim claim = platform::claimInstance(storage);
    if (claim.stepAside) {
        if (!claim.shown) std::fputs("Kelvo is already running; its window did not answer yet.\n", stderr);
        return 0;
    }
    platform::InstanceListener listener;
    if (claim.lock.state() == platform::InstanceLock::State::held)
        listener = platform::InstanceListener::open(storage);
    // From here on a quit signal waits in the pipe for the loop.
    const int quitPipe = platform::catchQuitSignals();

    QApplication app(argc, argv);  // a widgets application: the tray entry needs it
    KelvoApp::prepareApplication();
    KelvoApp kelvo(std::move(options.app));
    QuitSignalNotifier quitOnSignals(quitPipe, [&kelvo] { kelvo.quit(); });
    InstanceServer server(std::move(listener), [&kelvo] { kelvo.openMainWindow(); });
    if (options.started) options.started(kelvo);
    return app.exec();
}

} // namespace kelvo::ui
