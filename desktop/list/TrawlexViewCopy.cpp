// Copy and Select All on the list, and the two exports of the File menu:
// the shown rows to a data file, the database's report to an HTML page.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/progdlg.h>
#include <wx/srchctrl.h>

#include "desktop/app/CommandIds.h"
#include "desktop/app/MainFrame.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/WxMessages.h"
#include "desktop/app/WxText.h"
#include "desktop/list/MainList.h"
#include "desktop/list/TrawlexView.h"
#include "listing/ViewExport.h"
#include "output/CopiedRows.h"
#include "output/ReportExport.h"

namespace trawlex {

namespace {

// Views with more rows than this show a progress window while exported.
constexpr std::size_t ExportProgressRows = 50000;
// The export reports row by row, but the window is updated only at multiples of this: row 10000
// updates it, row 10001 does not.
constexpr std::size_t ExportProgressStep = 5000;

// The forms, the extensions and the wildcard below share one order, because the dialog's filter
// index picks from all of them: index 1 means Tsv, ".tsv" and the tab-separated filter. A new
// format needs an entry at the same place in each, and a higher upper bound in onExportView.
const OutputFormat ExportForms[] = {OutputFormat::Csv, OutputFormat::Tsv, OutputFormat::Json,
                                    OutputFormat::JsonLines};
const char* const ExportExtensions[] = {".csv", ".tsv", ".json", ".jsonl"};
const char* const ExportWildcard =
    "CSV (*.csv)|*.csv|Tab-separated (*.tsv)|*.tsv|JSON (*.json)|*.json|JSON lines (*.jsonl)|*.jsonl";

// A progress window whose button says what it does: the file is not kept.
class ExportProgress {
public:
    ExportProgress(const wxString& title, int maximum, wxWindow* parent)
        : dialog(title, "Writing...", maximum, parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE) {
        // When no such button is found, the dialog simply keeps its own label.
        if (auto* stop = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL))) stop->SetLabel("&Stop");
    }
    // False once the user pressed the button; the export callbacks pass that on as the request to
    // stop.
    bool update(int value, const wxString& message) { return dialog.Update(value, message); }

private:
    // The generic dialog is made of ordinary wxWidgets child windows, which is what lets the
    // constructor find its button by id.
    wxGenericProgressDialog dialog;
};

// Runs the write; a stop or a failure is told, and nothing was written.
bool runExport(const std::function<void()>& write) {
    // A stop by the user is caught ahead of other exceptions, so it is told as information and not
    // as an error. Either way the caller gets false and carries on with restoring its status or
    // view.
    try {
        write();
        return true;
    } catch (const ExportStopped& stopped) {
        showMessage(stopped.what(), wxICON_INFORMATION);
    } catch (const std::exception& error) {
        showMessage(std::string(error.what()) + "\nNo file was written.", wxICON_ERROR);
    }
    return false;
}

std::string shownViewName(const RecordBook& book) { return book.currentView ? book.currentView->name : std::string(); }

}  // namespace

void CTrawlexView::onCopy(wxCommandEvent&) {
    // Ctrl+C typed in the find field copies the field's text.
    CMainFrame* frame = mainFrame();
    // The menu's accelerator brings Ctrl+C here even while the find field has the focus, so the
    // field is served first.
    if (frame && frame->findField() && frame->findField()->HasFocus()) {
        frame->findField()->Copy();
        return;
    }
    std::vector<std::size_t> items;
    // These are list positions, not the book's row indices, and a selected totals row is among
    // them.
    for (int32_t item : selectedItems()) items.push_back(static_cast<std::size_t>(item));
    const CopiedRows copied = copyRows(shown, items);
    // Leaves before the clipboard is opened, so its earlier contents stay when there is nothing to
    // copy.
    if (copied.text.empty()) return;
    // Opens the clipboard and closes it again on each way out of the function.
    wxClipboardLocker locker;
    if (!locker) {
        showMessage("The clipboard could not be opened.", wxICON_ERROR);
        return;
    }
    // Offers the rows as plain text and as HTML at once, the text being preferred, and the pasting
    // program takes the form it wants. The clipboard owns the object after SetData, so it is not
    // deleted here.
    auto* both = new wxDataObjectComposite;
    both->Add(new wxTextDataObject(toWx(copied.text)), true);
    both->Add(new wxHTMLDataObject(toWx(copied.html)));
    wxTheClipboard->SetData(both);
    showStatus(wxString::Format("%zu rows copied", items.size()));
}

void CTrawlexView::onUpdateCopy(wxUpdateUIEvent& event) {
    const CMainFrame* frame = mainFrame();
    if (frame && frame->findField() && frame->findField()->HasFocus()) {
        event.Enable(frame->findField()->CanCopy());
        return;
    }
    // With the focus elsewhere the command needs both the list on screen and something selected in
    // it.
    event.Enable(!(frame && frame->chartShown()) && list->GetSelectedItemCount() > 0);
}

void CTrawlexView::onSelectAll(wxCommandEvent&) {
    // A key typed in the find field selects its text instead.
    CMainFrame* frame = mainFrame();
    if (frame && frame->findField() && frame->findField()->HasFocus()) {
        frame->findField()->SelectAll();
        return;
    }
    // Item -1 selects all items in one call instead of one by one.
    list->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CTrawlexView::onUpdateSelectAll(wxUpdateUIEvent& event) { event.Enable(list->GetItemCount() > 0); }

void CTrawlexView::onUpdateExport(wxUpdateUIEvent& event) { event.Enable(book().currentView != nullptr); }

void CTrawlexView::onExportView(wxCommandEvent&) {
    wxFileDialog dialog(GetFrame(), "Export View", wxEmptyString, toWx(shownViewName(book())), ExportWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = fromWx(dialog.GetPath());
    OutputFormat format = OutputFormat::Csv;
    // An extension that names a known format wins over the filter chosen in the dialog. Otherwise
    // the filter decides and its extension is added: "hits" with the third filter, index 2,
    // becomes "hits.json".
    if (!formatOfFileName(path, format)) {
        // Keeps the index inside the four-element tables whatever the dialog returns.
        const int index = std::clamp(dialog.GetFilterIndex(), 0, 3);
        format = ExportForms[index];
        path += ExportExtensions[index];
    }
    const std::size_t rows = shown.rowCount();
    std::unique_ptr<ExportProgress> progress;
    // A view of exactly 50000 rows still goes without the window; the callback below then finds
    // progress null and always lets the export continue.
    if (rows > ExportProgressRows) progress = std::make_unique<ExportProgress>("Export View", static_cast<int>(rows), GetFrame());
    wxBusyCursor busy;
    showStatus("Exporting...");
    const bool written = runExport([&] {
        exportView(shown, format, path, [&](std::size_t row) {
            if (!progress || row % ExportProgressStep != 0) return true;
            return progress->update(static_cast<int>(row), wxString::Format("%zu of %zu rows", row, rows));
        });
    });
    // Takes the window down before the result is shown in the status bar.
    progress.reset();
    showStatus(written ? wxString::Format("%zu rows written to ", rows) + toWx(path) : wxString("Ready"));
}

void CTrawlexView::onExportReport(wxCommandEvent&) {
    const std::filesystem::path document = fromWx(doc().GetFilename());
    // The name keeps its extension while the suggested file name uses the stem: "harbour.db" is
    // named so in the report and suggests "harbour-report.html".
    const std::string name = document.empty() ? std::string("Untitled") : document.filename().string();
    wxFileDialog dialog(GetFrame(), "Export Report", wxEmptyString, toWx(document.stem().string() + "-report.html"),
                        "HTML page (*.html)|*.html", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = fromWx(dialog.GetPath());
    // Only a name without any extension gets one; whatever else was typed stays.
    if (std::filesystem::path(path).extension().empty()) path += ".html";
    // Remembered now, because the report selects other views in the book and the one on screen has
    // to be found again afterwards.
    const ViewType type = book().currentViewType;
    const std::string viewName = shownViewName(book());
    // The report chooses each view in turn: the list must not ask for rows meanwhile.
    shown.clear();
    list->SetItemCount(0);
    bool written = false;
    {
        // Lives only in this block, so the window is gone before the view is shown again.
        ExportProgress progress("Export Report", 100, GetFrame());
        wxBusyCursor busy;
        written = runExport([&] {
            exportReport(book(), path, name, [&](std::size_t done, std::size_t total) {
                // Turns panels into percent, with a total of 0 counted as 1 to avoid dividing by
                // zero. With 3 of 8 done the bar stands at 300 / 8 = 37 and the text reads "Panel
                // 4 of 8".
                return progress.update(static_cast<int>(done * 100 / std::max<std::size_t>(total, 1)),
                                       wxString::Format("Panel %zu of %zu", done + 1, total));
            });
        });
    }
    // Runs after a stop or failure too, since the list was emptied above. Forced, as the book may
    // already name this view, and kept out of the history because the user never left it.
    showView(type, viewName, true, false);
    fillList();
    // Has to follow fillList, which ends by setting the status to "Ready".
    if (written) showStatus("Report written to " + toWx(path));
}

}  // namespace trawlex
