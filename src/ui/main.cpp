// Kelvo's entry point: the application loop with KelvoApp.
#include "ui/KelvoApp.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvoPlugin)

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // a widgets application: the tray entry needs it
    kelvo::ui::KelvoApp::prepareApplication();
    kelvo::ui::KelvoApp kelvo;
    return app.exec();
}
