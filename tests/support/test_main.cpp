/*
 * Quiets the program's logs, then runs the tests under a QCoreApplication.
 */
#include "TestLogging.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    t3orb::test::quietProgramLogs();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
