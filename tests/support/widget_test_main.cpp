// Widgets need a QApplication, which the shared test main (a QCoreApplication) does not make;
// the host's and the screens' tests use this main instead.
#include "support/TestLogging.h"
#include "widgets/EnterClicks.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Widget tests run offscreen, also when the build lists them (where nothing sets it).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    t3orb::test::quietProgramLogs();
    QApplication app(argc, argv);
    // Enter clicks buttons in the program (the theme installs it); the screens' tests press it.
    t3orb::ui::clickButtonsOnEnter(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
