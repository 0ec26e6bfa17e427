#include "desktop/app/ProgramIcon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "resources/ProgramIconData.h"

namespace trawlex {

wxIconBundle programIcons() {
    // The images are PNG files; the toolkit reads them only once the handler is known.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxIconBundle bundle;
    for (const resources::IconImage& image : resources::programIcons) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap::NewFromPNGData(image.bytes, image.size));
        bundle.AddIcon(icon);
    }
    return bundle;
}

}  // namespace trawlex
