// The panels of a report: each a question a site owner reads first, answered
// by the rows `trawlex-cli show` prints for the same arguments, so that every
// table of the page can be had again (and drilled into) from the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "output/ReportModel.h"

namespace trawlex {
class RecordBook;
}

namespace trawlex::cli {

struct ReportPanel {
    std::string id;                     // the word --panels takes
    std::string title;
    std::vector<std::string> showArgs;  // what follows `show INPUT`
    PanelForm form = PanelForm::Table;
    // Texts of the judged column (the first unless said) that say the log
    // holds nothing for the panel (no virtual host, no country, no time
    // served): a panel whose every row has one of them is left out, with
    // `emptyReason`.
    std::vector<std::string> meaningless;
    std::size_t judgedColumn = 0;
    std::string emptyReason = "no hit passes its criteria";
};

// Every panel, in the order a default report shows them.
const std::vector<ReportPanel>& reportPanels();

// The ids, comma-separated, for help texts and messages.
std::string panelIdList();

// The panels named by their ids, in the order named; every panel when none
// is named, and no panel for the one id "none".
// Throws a usage CliError for an id that names no panel, listing the ids.
std::vector<const ReportPanel*> choosePanels(const std::vector<std::string>& ids);

// The panel's show arguments, on top of the filter set in force: a set whose
// "All" is on adds nothing, any other set is named with --filter.
std::vector<std::string> panelShowArgs(const ReportPanel& panel, const RecordBook& book);

// Makes the panel's rows the book's current rows, as show would. Returns
// why the panel is left out instead (an unknown view or column, no rows, only
// meaningless rows); the message names the panel.
std::optional<std::string> choosePanelRows(RecordBook& book, const ReportPanel& panel);

// The panels as the report takes them; their commands name the input so.
std::vector<PanelSource> panelSources(const std::vector<const ReportPanel*>& panels, const std::string& input);

}  // namespace trawlex::cli
