// The main and help windows' places kept in the settings: what is read back,
// what is refused, and a position off every screen dropped.
#include "settings/WindowPlace.h"

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"

namespace trawlex {
namespace {

TEST(WindowPlace, AStoredPlaceReadsBackWithANegativePositionAndTheMaximisedState) {
    writeWindowPlace("RoundTrip", {.x = -1500, .y = 40, .width = 900, .height = 650, .maximised = true});
    const auto place = readWindowPlace("RoundTrip");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->x, -1500);
    EXPECT_EQ(place->y, 40);
    EXPECT_EQ(place->width, 900);
    EXPECT_EQ(place->height, 650);
    EXPECT_TRUE(place->maximised);
    // A size alone (the help window's) reads back without a position.
    writeWindowPlace("SizeOnly", {.width = 700, .height = 500});
    const auto size = readWindowPlace("SizeOnly");
    ASSERT_TRUE(size);
    EXPECT_FALSE(size->x);
    EXPECT_FALSE(size->maximised);
}

TEST(WindowPlace, SizesOutOfReasonAndHalfAPositionAreNotTaken) {
    EXPECT_FALSE(readWindowPlace("NeverStored"));
    const std::pair<uint32_t, uint32_t> sizes[] = {{0, 600}, {800, 10}, {800, 0xFFFFFFFF}, {20001, 600}};
    for (auto [width, height] : sizes) {
        writeNumber("BadWidth", width);
        writeNumber("BadHeight", height);
        EXPECT_FALSE(readWindowPlace("Bad")) << width << " x " << height;
    }
    writeNumber("HalfWidth", 800);
    writeNumber("HalfHeight", 600);
    writeNumber("HalfX", 100);
    writeNumber("HalfY", 0x7FFFFFFF);  // beyond any screen
    const auto half = readWindowPlace("Half");
    ASSERT_TRUE(half);
    EXPECT_FALSE(half->x);
    EXPECT_FALSE(half->y);
}

TEST(WindowPlace, APositionOnNoScreenIsDroppedAndOneOnAnyScreenKept) {
    const std::vector<ScreenRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        int x, y;
        bool kept;
    } cases[] = {
        {100, 100, true},     {2000, 500, true},  {-700, 10, true},  // partly on the first screen
        {-1200, 10, false},   {3300, 10, false},  {100, -200, false},  // title bar above every screen
        {100, 1030, false},   {1500, 1050, true},
    };
    for (const Case& c : cases) {
        const WindowPlace place = keepOnScreen({.x = c.x, .y = c.y, .width = 1000, .height = 700}, screens);
        EXPECT_EQ(place.x.has_value(), c.kept) << c.x << "," << c.y;
        EXPECT_EQ(place.width, 1000);
    }
    EXPECT_FALSE(keepOnScreen({.x = 10, .y = 10, .width = 800, .height = 600}, {}).x);
}

}  // namespace
}  // namespace trawlex
