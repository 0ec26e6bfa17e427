// --panels of `trawlex-cli report`: the engine's panels (output/ReportPanels)
// chosen and ordered by their ids.
#pragma once

#include <string>
#include <vector>

#include "output/ReportPanels.h"

namespace trawlex::cli {

// The panels named by their ids, in the order named; every panel when none
// is named, and no panel for the one id "none".
// Throws a usage CliError for an id that names no panel, listing the ids.
std::vector<const PanelSpec*> choosePanels(const std::vector<std::string>& ids);

}  // namespace trawlex::cli
