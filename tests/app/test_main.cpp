// Widgets on Qt's offscreen platform, under the Brazilian locale.
#include "common/LocaleBrasileiro.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    exigirLocaleBrasileiro();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
