// What every desktop test program shares: the real CTrawlexApp started once
// per process with its own settings folder (under Xvfb in the test command),
// the tests run inside its event loop, and helpers to reach its windows, post
// its commands and make fixture databases with the engine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "desktop/dialogs/SelectViewDlg.h"

namespace trawlex {
class CMainFrame;
class CMainList;
class CTrawlexApp;
class CTrawlexDoc;
class CTrawlexView;
class RecordBook;
}  // namespace trawlex

namespace trawlex::uitest {

// Arguments the program is started with (after the program name). A test
// file that needs some sets them from a static initialiser:
//   static const bool started = uitest::startWith([] { return std::vector<std::string>{...}; });
bool startWith(std::function<std::vector<std::string>()> arguments);

// The settings folder of this run (TRAWLEX_CONFIG_DIR), and a scratch folder
// for files the test makes.
std::string settingsFolder();
std::string scratchFolder();

CTrawlexApp& app();
CMainFrame& frame();
CTrawlexView& view();
CMainList& list();
CTrawlexDoc& doc();
RecordBook& book();

// Sends a menu command to the main window as the menu or a key would.
void postCommand(int id);
// The command's enabling and check mark as the menus would show them.
bool commandEnabled(int id);
bool commandChecked(int id);
// Lets pending events (paints, idle work) run.
void letEventsRun();

// Log lines of `hits` page hits, one a minute, each from its own address,
// for files /page0.htm, /page1.htm ... cycling over `files` names.
std::vector<std::string> pageHits(int hits, int files);
// A database read by the engine from the log lines and saved to `name` in
// the scratch folder; returns its path. The document's book stays current.
std::string makeDatabase(const std::string& name, const std::vector<std::string>& logLines);
// A .twx of the given bytes, for damaged files.
std::string writeFile(const std::string& name, const std::string& bytes);

// The texts of the list's cells in one item.
std::vector<std::string> itemTexts(long item);
// The headings of the list's columns.
std::vector<std::string> headings();
std::string statusText(int pane);

// Opens a database into the one document as File Open would (no dialog).
bool openDatabase(const std::string& path);

// The Select View dialog, answered by choosing the view of this name.
class ChooseView : public wxExpectModalBase<SelectViewDlg> {
public:
    explicit ChooseView(std::string name) : name(std::move(name)) {}

protected:
    int OnInvoked(SelectViewDlg* dialog) const override;

private:
    std::string name;
};

// A file dialog answered with this path. GTK's file chooser takes a path
// only once its folder has loaded, so this waits (briefly) until it has.
class ChooseFile : public wxExpectModalBase<wxFileDialog> {
public:
    explicit ChooseFile(std::string path, int answer = wxID_OK) : path(std::move(path)), answer(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    std::string path;
    int answer;
};

// A message box expected with exactly this text, answered with `answer`.
class ExpectMessage : public wxExpectModal<wxMessageDialog> {
public:
    ExpectMessage(int answer, std::string text) : wxExpectModal<wxMessageDialog>(answer), expected(std::move(text)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    std::string expected;
};

// A message box whose text contains this part.
class ExpectMessageContaining : public wxExpectModal<wxMessageDialog> {
public:
    ExpectMessageContaining(int answer, std::string part)
        : wxExpectModal<wxMessageDialog>(answer), part(std::move(part)) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    std::string part;
};

}  // namespace trawlex::uitest
