/*
 * Keeps the tool bar's layout as a fixed table that ties command ids to tips and compiled-in XPM
 * images. toolButtons hands out the table, and toolBitmap turns one entry's image into a bitmap.
 * The table itself holds only pointers, so no bitmap is made until one is asked for.
 */
#include "desktop/app/ToolBarImages.h"

#include "desktop/app/CommandIds.h"

#include "resources/tool_barchart.xpm"
#include "resources/tool_details.xpm"
#include "resources/tool_filter.xpm"
#include "resources/tool_help.xpm"
#include "resources/tool_manage.xpm"
#include "resources/tool_new.xpm"
#include "resources/tool_next.xpm"
#include "resources/tool_open.xpm"
#include "resources/tool_previous.xpm"
#include "resources/tool_record.xpm"
#include "resources/tool_save.xpm"
#include "resources/tool_sort.xpm"
#include "resources/tool_summary.xpm"
#include "resources/tool_visitdetails.xpm"
#include "resources/tool_visits.xpm"

namespace trawlex {

const std::vector<ToolButton>& toolButtons() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The keys in the tips are plain text: changing a shortcut elsewhere leaves the tip here as it
    // was.
    static const std::vector<ToolButton> buttons{
        {wxID_NEW, "New (Ctrl+N)", tool_new_xpm},
        {wxID_OPEN, "Open (Ctrl+O)", tool_open_xpm},
        {wxID_SAVE, "Save (Ctrl+S)", tool_save_xpm},
        {0, nullptr, nullptr},
        {cmd::Filter, "Filter Settings (Ctrl+F)", tool_filter_xpm},
        {cmd::ManageViews, "Manage Views (Ctrl+M)", tool_manage_xpm},
        {cmd::SortOrder, "Sort Order (Ctrl+L)", tool_sort_xpm},
        {0, nullptr, nullptr},
        {cmd::RecordView, "Record View (Ctrl+R)", tool_record_xpm},
        {cmd::SummaryView, "Summary View (Ctrl+T)", tool_summary_xpm},
        {cmd::VisitsView, "Visits View (Ctrl+E)", tool_visits_xpm},
        {0, nullptr, nullptr},
        {cmd::PreviousView, "Previous View", tool_previous_xpm},
        {cmd::NextView, "Next View", tool_next_xpm},
        {0, nullptr, nullptr},
        {cmd::Barchart, "Barchart (Ctrl+B)", tool_barchart_xpm},
        {0, nullptr, nullptr},
        {cmd::Details, "Details (Ctrl+D)", tool_details_xpm},
        {cmd::VisitDetails, "Visit Details (Ctrl+Shift+D)", tool_visitdetails_xpm},
        {0, nullptr, nullptr},
        {cmd::HelpTopics, "Help Topics", tool_help_xpm},
    };
    return buttons;
}

// Not for separators, whose xpm is null. Each call builds a new bitmap.
wxBitmap toolBitmap(const ToolButton& button) { return wxBitmap(button.xpm); }

}  // namespace trawlex
