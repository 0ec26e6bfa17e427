// What an empty database shows in the list area: how to read a log (Log >
// Read Log and its keys) and a button for each of the web server's own
// access logs found on this machine, which reads that log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/panel.h>

namespace trawlex {

class EmptyBookHint : public wxPanel {
public:
    EmptyBookHint(wxWindow* list, std::function<void(const std::string&)> readFile);
    // Shown, with the logs found now, while the database holds no hit.
    void update(bool bookEmpty);
    const std::vector<std::string>& offeredLogs() const { return logs; }
    // The button that reads the offered log, for the keyboard and the tests.
    wxWindow* buttonFor(const std::string& log) const;

private:
    void rebuild();
    void placeInList();

    std::function<void(const std::string&)> readFile;
    std::vector<std::string> logs;
    std::vector<wxWindow*> buttons;
};

}  // namespace trawlex
