// An answer in ClickHouse's TabSeparated form, split into rows of fields
// with their escapes undone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trawlex::warehouse {

using TsvRow = std::vector<std::string>;
std::vector<TsvRow> parseTsvAnswer(std::string_view answer);
std::string unescapeTsvField(std::string_view field);

}  // namespace trawlex::warehouse
