// Texts between the engine and the dialogs. The engine's texts are bytes in
// a single-byte code page; each byte is shown as the character of that
// value, so a name typed in a dialog comes back as the same bytes.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

namespace trawlex {

inline wxString toWx(const std::string& text) { return wxString::From8BitData(text.data(), text.size()); }

inline std::string fromWx(const wxString& text) {
    const wxCharBuffer bytes = text.To8BitData();
    return std::string(bytes.data(), bytes.length());
}

inline wxArrayString toWx(const std::vector<std::string>& texts) {
    wxArrayString items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.Add(toWx(text));
    return items;
}

}  // namespace trawlex
