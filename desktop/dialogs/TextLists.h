// Lists of engine texts as the items of a list or drop-down control.
#pragma once

#include <wx/arrstr.h>

#include <string>
#include <vector>

#include "desktop/app/WxText.h"

namespace trawlex {

inline wxArrayString toWxList(const std::vector<std::string>& texts) {
    wxArrayString items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.Add(toWx(text));
    return items;
}

}  // namespace trawlex
