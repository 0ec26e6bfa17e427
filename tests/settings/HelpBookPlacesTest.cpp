// The help book is found beside the program, in the installed layout under
// any prefix, or where the build was configured to install it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/HelpBookPlaces.h"

namespace fs = std::filesystem;
using trawlex::firstExisting;
using trawlex::helpBookPlaces;

namespace {

// Each test gets its own folder tree standing in for a file system root. Only the program folder
// exists at the start; a test decides with put() where a book lies, so any place it leaves out is
// truly missing.
class HelpBookPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test, so that tests running side by side do not meet.
        root = fs::temp_directory_path() /
               (std::string("trawlex-help-places-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run killed before TearDown leaves its tree behind, and a stale book in it could be
        // found where the test put none.
        fs::remove_all(root);
        fs::create_directories(root / "opt/trawlex/bin");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a small file at a path relative to root, making its folders first. The full path
    // comes back for comparison with firstExisting(). The unnamed stream is closed at the end of
    // its statement, so the file is complete on return.
    fs::path put(const fs::path& relative) {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "book";
        return path;
    }

    fs::path root;
};

TEST_F(HelpBookPlacesTest, AnInstallUnderAnotherPrefixFindsTheBookInItsOwnDataFolder) {
    const fs::path book = put("opt/trawlex/share/trawlex/Trawlex.htb");
    // The middle argument is relative to the program folder: opt/trawlex/bin with ../share/trawlex
    // gives opt/trawlex/share/trawlex.
    const auto places = helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", "/usr/local/share/trawlex");
    EXPECT_EQ(firstExisting(places), book);
}

TEST_F(HelpBookPlacesTest, TheBookBesideTheProgramComesFirst) {
    put("opt/trawlex/share/trawlex/Trawlex.htb");
    const fs::path beside = put("opt/trawlex/bin/Trawlex.htb");
    const auto places = helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", root / "configured");
    EXPECT_EQ(firstExisting(places), beside);
}

TEST_F(HelpBookPlacesTest, TheConfiguredFolderIsTheLastResort) {
    const fs::path configured = put("configured/Trawlex.htb");
    const auto places = helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", root / "configured");
    EXPECT_EQ(firstExisting(places), configured);
}

TEST_F(HelpBookPlacesTest, WithNoBookTheMessageCanNameEveryPlaceTriedWithoutDotDot) {
    const auto places = helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", root / "configured");
    EXPECT_EQ(firstExisting(places), fs::path());
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0], root / "opt/trawlex/bin/Trawlex.htb");
    // Path equality compares the elements, not the folders they lead to, so
    // opt/trawlex/bin/../share/trawlex would fail here although it names the same folder.
    EXPECT_EQ(places[1], root / "opt/trawlex/share/trawlex/Trawlex.htb");
    EXPECT_EQ(places[2], root / "configured/Trawlex.htb");
}

TEST_F(HelpBookPlacesTest, AFolderNamedTwiceIsTriedOnce) {
    // From /usr/bin the relative folder resolves to /usr/share/trawlex, the same as the configured
    // one, so three candidates shrink to two.
    const auto places = helpBookPlaces("/usr/bin", "../share/trawlex", "/usr/share/trawlex");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1], fs::path("/usr/share/trawlex/Trawlex.htb"));
}

TEST_F(HelpBookPlacesTest, AFolderOfTheBooksNameIsNotTheBook) {
    // The first place exists but is a folder; a bare existence check would stop there instead of
    // going on to the share folder.
    fs::create_directories(root / "opt/trawlex/bin/Trawlex.htb");
    const fs::path book = put("opt/trawlex/share/trawlex/Trawlex.htb");
    EXPECT_EQ(firstExisting(helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", {})), book);
}

TEST_F(HelpBookPlacesTest, TheSampleDatabaseIsLookedForWhereTheBookIs) {
    // In a build folder the book lies beside the program and the sample in
    // the installed folder only: each is found on its own.
    const fs::path book = put("opt/trawlex/bin/Trawlex.htb");
    const fs::path sample = put(fs::path("opt/trawlex/share/trawlex") / trawlex::SampleDatabaseName);
    const auto places =
        trawlex::bookSidePlaces(trawlex::SampleDatabaseName, root / "opt/trawlex/bin", "../share/trawlex", {});
    EXPECT_EQ(firstExisting(places), sample);
    EXPECT_EQ(firstExisting(helpBookPlaces(root / "opt/trawlex/bin", "../share/trawlex", {})), book);
}

}  // namespace
