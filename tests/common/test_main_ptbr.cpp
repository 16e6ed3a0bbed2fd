// Runs the suite under the Brazilian locale, where the C library writes and
// reads "10,50": conversions of wire and file data must not notice.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
