/*
 * Draws page 1 of a printout into a white in-memory bitmap, calling the printout's hooks in
 * printing order, then scans the pixels for the smallest rectangle around what was drawn.
 */
#include "support/PrintedSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

namespace trawlex::uitest {

wxRect inkOfFirstPage(wxPrintout& printout) {
    wxBitmap sheet(SheetWidth, SheetHeight, 24);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The whole sheet is the page, as GTK's printer pages are.
        printout.SetPPIScreen(96, 96);
        // At 72 dots per inch one pixel is one point: 297 mm / 25.4 * 72 gives 842, and 210 mm
        // gives 595.
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(SheetWidth, SheetHeight);
        printout.SetPaperRectPixels(wxRect(0, 0, SheetWidth, SheetHeight));
        printout.SetPageSizeMM(297, 210);
        printout.SetDC(&dc);
        printout.OnPreparePrinting();
        printout.OnBeginPrinting();
        printout.OnBeginDocument(1, 1);
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.OnEndDocument();
        printout.OnEndPrinting();
        // The DC dies with this block, which also releases the bitmap for ConvertToImage.
        printout.SetDC(nullptr);
    }
    const wxImage image = sheet.ConvertToImage();
    int left = SheetWidth, top = SheetHeight, right = -1, bottom = -1;
    for (int y = 0; y < SheetHeight; ++y) {
        for (int x = 0; x < SheetWidth; ++x) {
            if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 on a blank page, which gives an empty rectangle.
    if (right < 0) return wxRect();
    return wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

}  // namespace trawlex::uitest
