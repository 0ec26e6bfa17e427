// The tool bar's buttons, in order, with their 16 x 15 images from resources/.
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

namespace trawlex {

struct ToolButton {
    int id;                   // 0 for a separator
    const char* tip;          // tool tip; the status prompt comes from the menu
    const char* const* xpm;
};

const std::vector<ToolButton>& toolButtons();
wxBitmap toolBitmap(const ToolButton& button);

}  // namespace trawlex
