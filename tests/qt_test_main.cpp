// Test main for binaries that create windows or use Qt's event loop.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows read the service flags at start-up: never this machine's real counter file. The folder
    // does not exist, so every window starts with all flags off; tests that keep flags set their own.
    if (qEnvironmentVariableIsEmpty("ZRPROG_COUNTER_FILE"))
        qputenv("ZRPROG_COUNTER_FILE", (QDir::tempPath() + "/zrprog-tests-no-such-folder/ErrDvpwd18.dat").toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
