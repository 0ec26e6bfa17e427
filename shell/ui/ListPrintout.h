// The main list on paper: the view's name and headings at the top of every
// page, the rows across as many pages as they take, the totals row at the end.
#pragma once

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

private:
    // Scales the page so that the list's widths fit across it; returns the
    // printable area in those units.
    wxRect fitToPage();
    int lineHeight();
    void drawCells(wxDC& dc, const wxRect& area, int y, const wxArrayString& texts, bool bold);

    CTrawlexView& view;
    int pages = 1;
};

}  // namespace trawlex
