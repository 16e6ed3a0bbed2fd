// Runs under the Brazilian locale, where the C library writes "10,50": the
// conversions of database values must not notice.
#include "common/LocaleBrasileiro.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    exigirLocaleBrasileiro();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
