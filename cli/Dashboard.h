// The terminal dashboard of `trawlex-cli watch`, on ncurses: the overview
// figures, the hits of each minute of the last hour as a bar line, and the
// panels of top values, redrawn every second; keys choose a panel shown over
// the whole screen, a filter set and a time window. Wide characters, colours
// and a resized terminal are handled; texts from the log are escaped.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "cli/DashboardText.h"
#include "cli/WatchDisplay.h"
#include "filters/Filter.h"
#include "live/LiveFigures.h"

struct screen;

namespace trawlex::cli {

// The panels, in the order of their keys (1, 2, ...). The crawler and
// country panels join here once their lists are read.
enum class Panel { Overview, Files, Referrers, Codes };
constexpr int PanelCount = 3;  // panels with a key of their own

class Dashboard : public WatchDisplay {
public:
    explicit Dashboard(RecordBook& book);
    ~Dashboard() override;
    Dashboard(const Dashboard&) = delete;
    Dashboard& operator=(const Dashboard&) = delete;

    void draw(const WatchStatus& status) override;
    Request handleKeys() override;
    void close() override;

    // How long the last draw took, figures included (for the benchmark).
    double lastDrawMilliseconds() const { return drawMs; }

private:
    void drawHeader(const WatchStatus& status, const LiveFigures& figures);
    void drawOverview(const LiveFigures& figures, const WatchStatus& status);
    void drawPanel(Panel panel, const LiveFigures& figures, int top, int left, int height, int width);
    void drawFooter();
    const Filter* chosenFilter() const;

    RecordBook& book;
    // One tally a time window, so that going back to a window counts only
    // what came since it was last shown.
    std::array<LiveTally, 3> tallies;
    // The chosen set, its lists sorted as a filter needs before it is used;
    // the book's own sets stay as they are stored.
    std::optional<Filter> prepared;
    bool filterChanged = true;
    Panel shown = Panel::Overview;
    TimeWindow window = TimeWindow::LastHour;
    std::size_t filterIndex = 0;
    ::screen* screen = nullptr;  // ncurses' SCREEN
    bool open = false;
    bool colours = false;
    bool unicode = false;
    double drawMs = 0;
};

}  // namespace trawlex::cli
