// What the watch loop shows while it follows: the dashboard on a terminal.
#pragma once

#include <memory>
#include <string>

namespace trawlex {
class LiveDatabase;
class LiveRead;
class RecordBook;
}  // namespace trawlex

namespace trawlex::cli {

struct WatchStatus {
    const LiveRead& live;
    const LiveDatabase& database;
    std::string lastSave;  // "Saved 1,234 records" or "Save failed: why"; empty before any
};

class WatchDisplay {
public:
    enum class Request { None, Redraw, Quit };
    virtual ~WatchDisplay() = default;
    // Draws the whole screen from the book and the status.
    virtual void draw(const WatchStatus& status) = 0;
    // Reads the keys waiting on the terminal: Redraw when one changed what
    // is shown (or the terminal was resized).
    virtual Request handleKeys() = 0;
    // Gives the terminal back as it was.
    virtual void close() = 0;
};

}  // namespace trawlex::cli
