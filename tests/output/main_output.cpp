// The output suites paint text and pictures, which needs a GUI application
// (the offscreen platform here); the Brazilian C locale checks that nothing
// printed depends on it.
#include "common/LocaleBrasileiro.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the binary outside CTest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    exigirLocaleBrasileiro();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
