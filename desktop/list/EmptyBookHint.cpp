/*
 * Lays a panel over an empty list that tells how to read a log and offers a button for each log
 * found. update drives it: it looks the logs up, rebuilds the contents, places the panel and shows
 * it, or hides it once there are hits. A click passes its log to the callback given to the
 * constructor.
 */
#include "desktop/list/EmptyBookHint.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "desktop/app/WxText.h"
#include "ingest/ServerLogs.h"

namespace trawlex {

namespace {

// Below the headings: an empty database shows no rows.
constexpr int HintTop = 40;
constexpr int HintLeft = 16;

}  // namespace

EmptyBookHint::EmptyBookHint(wxWindow* list, std::function<void(const std::string&)> read)
    : wxPanel(list, wxID_ANY), readFile(std::move(read)) {
    Hide();
    // Skip lets the list handle its own resizing too.
    list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeInList();
        event.Skip();
    });
}

void EmptyBookHint::update(bool bookEmpty) {
    if (!bookEmpty) {
        Hide();
        return;
    }
    // rebuild must follow, since buttons and logs are paired by index.
    logs = serverAccessLogs(serverLogRoot());
    rebuild();
    placeInList();
    Show();
    Raise();
}

void EmptyBookHint::rebuild() {
    DestroyChildren();
    // The old buttons have just been destroyed, so their pointers must go too.
    buttons.clear();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "This database holds no hits yet."), 0, wxBOTTOM, 6);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "To read an access log into it, choose Log > Read Log... (Alt+L, then L)."),
                0, wxBOTTOM, 10);
    if (!logs.empty()) {
        column->Add(new wxStaticText(this, wxID_ANY, "This machine's web server keeps these logs:"), 0, wxBOTTOM, 6);
        for (const std::string& log : logs) {
            auto* button = new wxButton(this, wxID_ANY, "Read " + toWx(log), wxDefaultPosition, wxDefaultSize,
                                        wxBU_LEFT);
            // The log is captured by value, because a later update replaces the list it came from.
            button->Bind(wxEVT_BUTTON, [this, log](wxCommandEvent&) {
                // Called after the click is handled: the read may hide this panel.
                CallAfter([this, log] { readFile(log); });
            });
            buttons.push_back(button);
            column->Add(button, 0, wxBOTTOM, 4);
        }
    }
    SetSizerAndFit(column);
}

void EmptyBookHint::placeInList() {
    const wxSize room = GetParent()->GetClientSize();
    const wxSize wanted = GetBestSize();
    // Leaves the margin on both sides: a list 500 wide gives a panel of at least 468.
    SetSize(HintLeft, HintTop, std::max(wanted.x, room.x - 2 * HintLeft), wanted.y);
}

wxWindow* EmptyBookHint::buttonFor(const std::string& log) const {
    for (std::size_t i = 0; i < logs.size() && i < buttons.size(); ++i) {
        if (logs[i] == log) return buttons[i];
    }
    return nullptr;
}

}  // namespace trawlex
