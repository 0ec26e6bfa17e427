#pragma once

#include <wx/iconbndl.h>

namespace trawlex {

// The program's icon in every size it is drawn in, for the main window (the
// window manager picks the size it shows) and the About box.
wxIconBundle programIcons();

}  // namespace trawlex
