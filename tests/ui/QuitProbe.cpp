// Kelvo started the way main starts it, on the fixture home its parent made,
// which moves the files named on its command line to the Trash as soon as it
// is up. The move takes 40 ms a file and prints "moving" as it begins, so a
// test can send a quit signal while it runs.
#include "ui/Launch.h"

#include "app/state/AppModel.h"
#include "core/safety/Cleaner.h"

#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

int main(int argc, char** argv) {
    using namespace kelvo;
    PlanSection section;
    section.id = "caches";
    std::set<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        FileEntry entry;
        entry.path = argv[i];
        entry.size = 4096;
        section.entries.push_back(entry);
        chosen.insert(entry.path);
    }
    CleanPlan plan;
    plan.title = "Smart Scan clean-up";
    plan.sections.push_back(section);

    ui::Launch launch;
    launch.app.trayIcon = false;
    launch.app.environment.trashMover = [](const std::vector<FileEntry>& items, const std::string& title,
                                           const Cleaner::Progress& progress, const Cleaner::Moved& moved) {
        std::puts("moving");
        std::fflush(stdout);
        return Cleaner::run(
            items, title,
            [&](int done, int total, const std::string& name) {
                progress(done, total, name);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            },
            moved);
    };
    launch.started = [plan, chosen](ui::KelvoApp& app) { app.model().confirm(plan, chosen); };
    return ui::launch(argc, argv, std::move(launch));
}
