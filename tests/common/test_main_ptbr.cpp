// Runs the suite under the Brazilian locale, where the C library writes and
// reads "10,50": conversions of wire and file data must not notice.
#include "common/LocaleBrasileiro.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    exigirLocaleBrasileiro();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
