// Answers, for desktop tests, to the dialogs of the commands that change the
// database: the Read Log date range, the Options dialog, and a press of Stop
// (or Escape, or the close box) on the progress dialog while a log is read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/testing.h>
#include <wx/timer.h>

#include "desktop/dialogs/ReadLogDatesDlg.h"
#include "desktop/dialogs/ReadLogDlg.h"
#include "desktop/dialogs/OptionsDlg.h"

namespace trawlex::uitest {

// What the date-range dialog showed when it opened.
struct DatesShown {
    bool boxEnabled = false;
    bool boxChecked = false;
    bool startEnabled = false;
    std::string startText;
};

// The date-range dialog, answered by typing each pair of dates in turn and
// pressing OK until the dialog takes one; Cancel when none is taken (or
// when there are none). An empty start is left as the dialog shows it.
class EnterDates : public wxExpectModalBase<ReadLogDatesDlg> {
public:
    struct Dates {
        std::string start;
        std::string end;
    };
    explicit EnterDates(std::vector<Dates> tries = {{}}, DatesShown* shown = nullptr, std::optional<bool> box = {})
        : tries(std::move(tries)), shown(shown), box(box) {}

protected:
    int OnInvoked(ReadLogDatesDlg* dialog) const override;

private:
    std::vector<Dates> tries;
    DatesShown* shown;
    std::optional<bool> box;  // the state the check box is set to first
};

// The Options dialog: `edit` works on its controls, then OK is pressed
// (Cancel when `ok` is false).
class EditOptions : public wxExpectModalBase<OptionsDlg> {
public:
    explicit EditOptions(std::function<void(OptionsDlg&)> edit, bool ok = true) : edit(std::move(edit)), ok(ok) {}

protected:
    int OnInvoked(OptionsDlg* dialog) const override;

private:
    std::function<void(OptionsDlg&)> edit;
    bool ok;
};

// While it lives, stops the first read that has shown some progress, the
// way the user would: the Stop button, the Escape key or the close box.
class StopTheRead {
public:
    enum class By { StopButton, Escape, CloseBox };
    explicit StopTheRead(By by);
    ~StopTheRead();
    bool pressed() const { return done; }

private:
    void look();

    By by;
    wxTimer timer;
    bool done = false;
};

// Sets a text field as typing into it would.
void typeInto(wxWindow* field, const std::string& text);
// Presses a button of a dialog by its id.
void press(wxWindow* dialog, int id);

}  // namespace trawlex::uitest
