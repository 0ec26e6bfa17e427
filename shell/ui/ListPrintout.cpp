/*
 * Prints the list in the units of its column widths: the page is scaled until their sum fits
 * across it, and all drawing uses that scale. OnPreparePrinting counts the pages, and HasPage and
 * GetPageInfo answer from that count. OnPrintPage works out area, line height and layout afresh
 * for the page it draws, so both must calculate them alike or the count no longer fits the pages
 * drawn.
 */
#include "shell/ui/ListPrintout.h"

#include <wx/dc.h>
#include <wx/docview.h>
#include <wx/settings.h>

#include "shell/ui/TrawlexView.h"
#include "shell/ui/WxText.h"
#include "views/ListPages.h"

namespace trawlex {

namespace {

// The view's name and a blank line, then the headings and a blank line.
constexpr int HeaderLines = 4;


}  // namespace

ListPrintout::ListPrintout(CTrawlexView& owner) : wxPrintout("Trawlex"), view(owner) {}

wxRect ListPrintout::fitToPage() {
    int width = 0;
    for (ColumnId c : view.listRows().columns()) width += columnInfo(c).width;
    // With no columns the sum is 0, which gives no scale to fit.
    if (width <= 0) width = 600;
    int pageWidth = 0;
    int pageHeight = 0;
    GetPageSizePixels(&pageWidth, &pageHeight);
    // The page's width is a divisor below, so it must not be 0.
    if (pageWidth <= 0 || pageHeight <= 0) {
        pageWidth = 1;
        pageHeight = 1;
    }
    // Keeps the page's proportions: 900 units on a page of 2000 by 3000 pixels give 900 by 1350.
    // The product is taken in 64 bits, since it can outgrow an int.
    const wxSize logical(width, static_cast<int>(static_cast<long long>(width) * pageHeight / pageWidth));
    wxPageSetupDialogData* setup = nullptr;
    if (auto* manager = view.GetDocumentManager()) setup = &manager->GetPageSetupDialogData();
    // With a document manager the margins of its page setup apply; without one the list is fitted
    // to the page itself.
    if (setup) {
        FitThisSizeToPageMargins(logical, *setup);
        return GetLogicalPageMarginsRect(*setup);
    }
    FitThisSizeToPage(logical);
    return GetLogicalPageRect();
}

// Call after fitToPage, as the character height comes in the units of the scale set there. The
// default font stays selected on the DC.
int ListPrintout::lineHeight() {
    wxDC* dc = GetDC();
    dc->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return dc->GetCharHeight() + 2;
}

void ListPrintout::OnPreparePrinting() {
    // Without a DC nothing can be measured, and pages keeps its value, 1 at first.
    if (GetDC() == nullptr) return;
    const wxRect area = fitToPage();
    const int lines = area.height / std::max(1, lineHeight());
    pages = ListPages(view.listRows().itemCount(), lines, HeaderLines).pageCount();
}

bool ListPrintout::HasPage(int page) { return page >= 1 && page <= pages; }

void ListPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = 1;
    *maxPage = pages;
    *pageFrom = 1;
    *pageTo = pages;
}

void ListPrintout::drawCells(wxDC& dc, const wxRect& area, int y, const wxArrayString& texts, bool bold) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (bold) font.MakeBold();
    dc.SetFont(font);
    const auto& columns = view.listRows().columns();
    int x = area.x;
    for (std::size_t i = 0; i < columns.size() && i < texts.size(); ++i) {
        const int width = columnInfo(columns[i]).width;
        const int textWidth = dc.GetTextExtent(texts[i]).x;
        // Right-aligned text ends 4 units before the next column: 30 wide in an 80 wide column at
        // 100, it starts at 146.
        const int left = columnRightAligned(columns[i]) ? x + width - 4 - textWidth : x + 2;
        dc.SetClippingRegion(x, y, std::max(1, width - 2), dc.GetCharHeight() + 2);
        dc.DrawText(texts[i], left, y);
        // wxDC intersects a new clipping region with the one in force, so without this the next
        // cell would be clipped away.
        dc.DestroyClippingRegion();
        x += width;
    }
}

bool ListPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr) return false;
    const wxRect area = fitToPage();
    const int step = lineHeight();
    const int lines = area.height / std::max(1, step);
    const ListRows& rows = view.listRows();
    const ListPages layout(rows.itemCount(), lines, HeaderLines);

    dc->SetTextForeground(*wxBLACK);
    wxFont nameFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    nameFont.MakeBold();
    dc->SetFont(nameFont);
    const RecordBook& book = view.book();
    int y = area.y;
    dc->DrawText(book.currentView ? toWx(book.currentView->name) : wxString(), area.x, y);
    // Name and headings take two steps each, together the lines HeaderLines reserves; change them
    // together.
    y += 2 * step;

    wxArrayString headings;
    for (ColumnId c : rows.columns()) headings.Add(toWx(columnInfo(c).heading));
    drawCells(*dc, area, y, headings, true);
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawLine(area.x, y + step, area.x + area.width, y + step);
    y += 2 * step;

    for (std::size_t item = layout.firstItem(page); item < layout.endItem(page); ++item) {
        wxArrayString cells;
        for (std::size_t column = 0; column < rows.columns().size(); ++column) {
            cells.Add(toWx(rows.cell(item, column)));
        }
        drawCells(*dc, area, y, cells, false);
        y += step;
    }
    return true;
}

}  // namespace trawlex
