// Every process-wide value in one reset, for tests: the string tables, the
// extension lists, the search engines, the domain level, the column table,
// the codes-as-text switch and the loaded options.
#pragma once

namespace trawlex {

void resetProcessState();

}  // namespace trawlex
