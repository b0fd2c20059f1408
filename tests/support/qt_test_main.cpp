// Test main for the Qt suites: one QApplication on the offscreen platform for all tests,
// and the settings store pointed at a temporary folder before anything reads it.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(false);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
