// Test entry point: every test program runs with a private settings folder so
// that nothing it does reaches the user's own settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "trawlex-test-XXXXXX").string();
    if (char* dir = mkdtemp(pattern.data())) {
        setenv("TRAWLEX_CONFIG_DIR", dir, 1);
    }
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return result;
}
