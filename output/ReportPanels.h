// The panels of a report: each a question a site owner reads first, answered
// by the rows of one view under the filter set in force. A panel is plain
// data (a view by name, or columns of a type, with sort keys and criteria
// added to the filter set), which the batch report and the desktop's Export
// Report both take, and from which the page prints the `trawlex-cli show`
// command giving the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/ReportModel.h"
#include "views/ColumnTable.h"

namespace trawlex {

class RecordBook;

// What a panel adds to the filter set in force, as show's criteria options
// do (--include-codes, --exclude-domains, --pages-only, --search-engine-only).
struct PanelCriteria {
    std::vector<uint32_t> includeCodes;
    std::vector<std::string> excludeDomains;
    bool pagesOnly = false;
    bool searchEngineOnly = false;

    bool any() const { return !includeCodes.empty() || !excludeDomains.empty() || pagesOnly || searchEngineOnly; }
};

struct PanelSpec {
    std::string id;  // the word --panels takes
    std::string title;
    // Either a view the database offers, by name (looked for in every type,
    // as show --view does) ...
    std::string view;
    // ... or a view of these columns of `type`, made for the panel as the
    // Edit View dialog makes one new, whose sort keys `sort` puts first.
    ViewType type = ViewType::Summary;
    std::vector<ColumnId> columns;
    std::vector<ColumnId> sort;
    PanelCriteria criteria;
    PanelForm form = PanelForm::Table;
    bool chartsBytes = false;  // the bar chart shows bytes, as the rows are sorted
    // Texts of the judged column that say the log holds nothing for the
    // panel (no virtual host, no country, no time served): a panel whose
    // every row has one of them is left out, with `emptyReason`.
    std::vector<std::string> meaningless;
    std::size_t judgedColumn = 0;
    std::string emptyReason = "no hit passes its criteria";
};

// Every panel, in the order a default report shows them.
const std::vector<PanelSpec>& reportPanels();
// The panel of that id, or null.
const PanelSpec* findPanel(const std::string& id);
// The ids, comma-separated, for help texts and messages.
std::string panelIdList();

// The words following `show INPUT` that give the panel's rows on top of the
// book's filter set: a set whose "All" is on adds nothing, any other set is
// named with --filter.
std::vector<std::string> panelShowArgs(const PanelSpec& panel, const RecordBook& book);
// The whole command, each word quoted as a shell reads it back.
std::string panelShowCommand(const PanelSpec& panel, const RecordBook& book, const std::string& input);

// Makes the panel's rows the book's current rows, as show would print them.
// Returns why the panel is left out instead (a view or column the database
// does not offer, no rows, only meaningless rows); the message names the
// panel. Leaves a temporary filter in the book when the panel adds criteria.
std::optional<std::string> choosePanelRows(RecordBook& book, const PanelSpec& panel);

// The panels as the report takes them; their commands name the input so.
std::vector<PanelSource> panelSources(const std::vector<const PanelSpec*>& panels, const std::string& input);
// Every panel, in the default order.
std::vector<const PanelSpec*> defaultPanels();

}  // namespace trawlex
