// Texts between the engine (byte strings from logs and files) and wxWidgets.
#pragma once

#include <string>

#include <wx/string.h>

namespace trawlex {

// UTF-8 when the bytes are valid UTF-8, else each byte as one Latin-1
// character, so a log's odd bytes still show as something.
inline wxString toWx(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) converted = wxString(text.data(), wxConvISO8859_1, text.size());
    return converted;
}

inline std::string fromWx(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace trawlex
