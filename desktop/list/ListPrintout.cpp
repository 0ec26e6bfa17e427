/*
 * Prints the list with the columns it has on screen, scaled so that their total width spans the
 * page. The constructor measures the line height and column widths once; layOut derives the lines
 * per page and page count from them and the paper's proportions. OnPrintPage then lays out again,
 * sets the scale, takes the page's texts from linesOf and draws them with drawCells. Positions and
 * widths share one unit, a screen pixel of the list.
 */
#include "desktop/list/ListPrintout.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/settings.h>

#include "desktop/app/PrintArea.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "views/ListPages.h"

namespace trawlex {

namespace {

// The view's name and a blank line, then the headings and a blank line.
constexpr int HeaderLines = 4;


}  // namespace

ListPrintout::ListPrintout(CTrawlexView& owner) : wxPrintout("Trawlex"), view(owner) {
    wxScreenDC screen;
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    lineHeight = screen.GetCharHeight() + 2;
    measureColumns();
}

namespace {

// Room beside a cell's text: the 2 units before it and the 4 after it that
// drawCells leaves, and 2 between columns.
constexpr int CellPadding = 8;

}  // namespace

// Measured in bold, the font the headings are printed in. A column of width 50 whose heading takes
// 60 becomes 68 wide.
void ListPrintout::measureColumns() {
    wxScreenDC screen;
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.MakeBold();
    screen.SetFont(bold);
    widths.clear();
    for (ColumnId c : view.listRows().columns()) {
        const ColumnInfo& info = columnInfo(c);
        widths.push_back(std::max(info.width, screen.GetTextExtent(toWx(info.heading)).x + CellPadding));
    }
}

// The fallback covers a list without columns: a width of 0 would give the page no height in
// layOut.
int ListPrintout::listWidth() const {
    int width = 0;
    for (int w : widths) width += w;
    return width > 0 ? width : 600;
}

namespace {

// Null when the view has no document manager.
wxPageSetupDialogData* pageSetup(CTrawlexView& view) {
    wxDocManager* manager = view.GetDocumentManager();
    return manager ? &manager->GetPageSetupDialogData() : nullptr;
}

}  // namespace

wxRect ListPrintout::fitToPage() {
    const wxPageSetupDialogData* setup = pageSetup(view);
    const wxSize usable = usableMillimetres(*this, setup);
    const int width = listWidth();
    // The height keeps the paper's proportions: a list 600 wide on 180 by 240 mm gets 800 units.
    // The product is made in long long so that it cannot overflow an int.
    return fitToPrintArea(*this, setup, wxSize(width, static_cast<int>(static_cast<long long>(width) * usable.y / usable.x)));
}

// Worked out from the page's size alone, whenever asked: a preview asks for
// the page count before it has a DC, and the page size is set late.
void ListPrintout::layOut() {
    const wxSize usable = usableMillimetres(*this, pageSetup(view));
    const long long height = static_cast<long long>(listWidth()) * usable.y / usable.x;
    // A height of 800 with lines of 15 gives 53 lines; the part line left over is dropped. The max
    // keeps the divisor above zero.
    linesPerPage = static_cast<int>(height / std::max(1, lineHeight));
    pages = ListPages(view.listRows().itemCount(), linesPerPage, HeaderLines).pageCount();
}

void ListPrintout::OnPreparePrinting() { layOut(); }

bool ListPrintout::HasPage(int page) {
    layOut();
    return page >= 1 && page <= pages;
}

void ListPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    layOut();
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 1;
    *pageTo = pages;
}

std::vector<wxArrayString> ListPrintout::linesOf(int page) const {
    const ListRows& rows = view.listRows();
    const RecordBook& book = view.book();
    std::vector<wxArrayString> lines(2);
    lines[0].Add(book.currentView ? toWx(book.currentView->name) : wxString());
    for (ColumnId c : rows.columns()) lines[1].Add(toWx(columnInfo(c).heading));
    const ListPages layout(rows.itemCount(), linesPerPage, HeaderLines);
    for (std::size_t item = layout.firstItem(page); item < layout.endItem(page); ++item) {
        wxArrayString cells;
        for (std::size_t column = 0; column < rows.columns().size(); ++column) cells.Add(toWx(rows.cell(item, column)));
        lines.push_back(cells);
    }
    return lines;
}

void ListPrintout::drawCells(wxDC& dc, const wxRect& area, int y, const wxArrayString& texts, bool bold) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (bold) font.MakeBold();
    dc.SetFont(font);
    const auto& columns = view.listRows().columns();
    int x = area.x;
    // Stops at the shortest of the three, so no index runs past a list.
    for (std::size_t i = 0; i < columns.size() && i < widths.size() && i < texts.size(); ++i) {
        const int width = widths[i];
        const int textWidth = dc.GetTextExtent(texts[i]).x;
        // Right-aligned text ends 4 units before the column's edge: with a width of 100 and a text
        // of 30 it starts at x + 66.
        const int left = columnRightAligned(columns[i]) ? x + width - 4 - textWidth : x + 2;
        dc.SetClippingRegion(x, y, std::max(1, width - 2), dc.GetCharHeight() + 2);
        dc.DrawText(texts[i], left, y);
        // Removed for each cell, because a new clipping region is intersected with the one in
        // force and the next column would be cut away.
        dc.DestroyClippingRegion();
        x += width;
    }
}

bool ListPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr) return false;
    // Sets linesPerPage, which linesOf needs below.
    layOut();
    const wxRect area = fitToPage();
    const int step = lineHeight;
    const std::vector<wxArrayString> lines = linesOf(page);

    dc->SetTextForeground(*wxBLACK);
    wxFont nameFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    nameFont.MakeBold();
    dc->SetFont(nameFont);
    int y = area.y;
    dc->DrawText(lines[0].empty() ? wxString() : lines[0][0], area.x, y);
    // Two steps here and two after the headings make up the four lines that HeaderLines takes from
    // each page; change them together.
    y += 2 * step;
    drawCells(*dc, area, y, lines[1], true);
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawLine(area.x, y + step, area.x + area.width, y + step);
    y += 2 * step;
    for (std::size_t line = 2; line < lines.size(); ++line) {
        drawCells(*dc, area, y, lines[line], false);
        y += step;
    }
    return true;
}

}  // namespace trawlex
