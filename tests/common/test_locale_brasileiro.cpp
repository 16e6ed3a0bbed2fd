// The suites that run under the Brazilian locale refuse to run without it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#if defined(__GLIBC__)

TEST(LocaleBrasileiro, RunWithoutTheLocaleEndsSayingWhy)
{
    // This very program, started where no locale can be found (glibc looks
    // only in LOCPATH when it is set); the filter would run no test.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "LOCPATH=/nonexistent '" + self + "' --gtest_filter=NoSuchTest 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), child))
        output += buffer.data();
    const int status = pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << output;
    EXPECT_NE(output.find("pt_BR.UTF-8 locale is missing"), std::string::npos) << output;
    EXPECT_NE(output.find("scripts/setup"), std::string::npos) << output;
}

#endif
