// The main list on paper: the view's name and headings at the top of every
// page, the rows across as many pages as they take, the totals row at the end.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/print.h>

namespace trawlex {

class CTrawlexView;

class ListPrintout : public wxPrintout {
public:
    explicit ListPrintout(CTrawlexView& view);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // The texts a page shows, line by line: the view's name, the headings,
    // then the page's items (the totals row last on the last page).
    std::vector<wxArrayString> linesOf(int page) const;

private:
    // The list's width in screen pixels, which is also the page's width in
    // the units the page is drawn in.
    int listWidth() const;
    // Each column as wide as on screen, or as its bold heading where that is
    // wider: a heading too wide for its column is not cut on paper.
    void measureColumns();
    // Scales the page so that the list's widths fit across it; returns the
    // printable area in those units.
    wxRect fitToPage();
    void layOut();
    void drawCells(wxDC& dc, const wxRect& area, int y, const wxArrayString& texts, bool bold);

    CTrawlexView& view;
    int pages = 1;
    int linesPerPage = 1;
    int lineHeight;  // in the page's units: a screen line of the list's font
    std::vector<int> widths;  // of the columns, in the page's units
};

}  // namespace trawlex
