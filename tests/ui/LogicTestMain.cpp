// GoogleTest main for the interface's pure parts. The symbol tests read the
// icon font through Qt's font engine, which needs a GUI application; it runs
// offscreen so no display is needed (also when tests are only listed).
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
