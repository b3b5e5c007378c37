// Kelvo's entry point.
#include "ui/Launch.h"

#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked plugin, so the module's types get registered.
Q_IMPORT_QML_PLUGIN(KelvoPlugin)

int main(int argc, char** argv) { return kelvo::ui::launch(argc, argv); }
