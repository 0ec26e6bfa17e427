// Ends a dialog with a result. Under wxWidgets' testing hooks a dialog runs
// its handlers without being shown modally; it then only keeps the result.
#pragma once

#include <wx/dialog.h>

namespace trawlex {

inline void endDialog(wxDialog& dialog, int result) {
    if (dialog.IsModal()) dialog.EndModal(result);
    else dialog.SetReturnCode(result);
}

}  // namespace trawlex
