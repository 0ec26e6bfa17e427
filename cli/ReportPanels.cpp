/*
 * Turns the ids given to --panels into pointers to the engine's panel specs, and refuses an
 * unknown id with a usage error.
 */
#include "cli/ReportPanels.h"

#include <algorithm>

#include "cli/CliError.h"

namespace trawlex::cli {

std::vector<const PanelSpec*> choosePanels(const std::vector<std::string>& ids) {
    if (ids.empty()) return defaultPanels();
    std::vector<const PanelSpec*> chosen;
    if (ids.size() == 1 && ids.front() == "none") return chosen;
    for (const std::string& id : ids) {
        const PanelSpec* found = findPanel(id);
        if (found == nullptr) {
            throw usageError("--panels: no panel is called '" + id + "' (panels: " + panelIdList() + ")");
        }
        // A repeated id keeps its first place: "pages,entry,pages" gives pages, entry.
        if (std::find(chosen.begin(), chosen.end(), found) == chosen.end()) chosen.push_back(found);
    }
    return chosen;
}

}  // namespace trawlex::cli
