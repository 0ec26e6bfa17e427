// Where the main window was and how big, and the help window's size, kept in
// the settings between runs. Settings are outside input: a size out of
// reason is not taken, and a position that lies on no screen now (a monitor
// unplugged since) is dropped so the window never opens out of sight.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trawlex {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlace {
    std::optional<int> x, y;  // unset: the system places the window
    int width = 0, height = 0;
    bool maximised = false;
};

// Smallest and largest sizes taken from the settings.
constexpr int SmallestWindowSide = 200;
constexpr int LargestWindowSide = 20000;

// The place stored under the prefix ("MainWindow", "HelpWindow"); nothing
// when no usable size is stored.
std::optional<WindowPlace> readWindowPlace(const std::string& prefix);
void writeWindowPlace(const std::string& prefix, const WindowPlace& place);

// The place with its position dropped unless the window's title bar (a
// strip along its top) lies on one of the screens.
WindowPlace keepOnScreen(WindowPlace place, const std::vector<ScreenRect>& screens);

}  // namespace trawlex
