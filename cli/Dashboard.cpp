/*
 * Shows the watched record book as a full-screen ncurses display and turns key presses into
 * changes of panel, filter set and time window. handleKeys changes only the shown, window and
 * filterIndex fields and asks for a redraw; draw then reads them, brings the tallies up to date
 * and paints header, body and footer. Each time window has its own tally, and all of them are
 * reset when another filter set is chosen. The terminal is taken over in the constructor and given
 * back by close, after which draw and handleKeys do nothing.
 */
#include "cli/Dashboard.h"

#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "book/RecordBook.h"
#include "cli/CliError.h"
#include "listing/TextEscaping.h"
#include "core/TextHelpers.h"
#include "filters/Filter.h"
#include "live/LiveDatabase.h"
#include "live/LiveRead.h"
#include "settings/Options.h"

namespace trawlex::cli {

namespace {

// Numbering starts at 1 because curses keeps pair 0 for the terminal's default colours.
enum ColourPair : short { TitlePair = 1, BarPair = 2, FailPair = 3, HeadingPair = 4 };

std::string number(uint64_t n) { return groupThousands(static_cast<unsigned long long>(n)); }

std::string byteSize(uint64_t bytes) {
    const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // The second condition stops at the last unit, so very large sizes stay in TB. 1536 is divided
    // once and shows as "1.5 KB"; 1023 is not divided and shows as "1023 B", without a decimal.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

// Writes the text as it comes, with the row before the column. Text from a log must already have
// been escaped and cut, as fitted and its siblings do.
void put(int row, int column, const std::string& text) { mvaddstr(row, column, text.c_str()); }

// With `on` false the drawing still happens, just without the attribute, so callers can choose
// between colour and reverse video by nesting two calls.
void withAttribute(attr_t attribute, bool on, const std::function<void()>& draw) {
    if (on) attron(attribute);
    draw();
    if (on) attroff(attribute);
}

const char* panelTitle(Panel panel) {
    switch (panel) {
        case Panel::Files: return "Top files";
        case Panel::Referrers: return "Top referrers";
        case Panel::Codes: return "Status codes";
        case Panel::Overview: break;
    }
    return "Overview";
}

// The result refers into figures and must not be used after them. Files is the answer for any
// panel not named here.
const std::vector<CountedValue>& valuesOf(Panel panel, const LiveFigures& figures) {
    switch (panel) {
        case Panel::Referrers: return figures.referrers;
        case Panel::Codes: return figures.codes;
        default: break;
    }
    return figures.files;
}

std::string agoText(std::chrono::steady_clock::duration since) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // Whole units, rounded down: 119 seconds gives "1 min ago".
    if (seconds < 60) return std::to_string(seconds) + " s ago";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min ago";
    return std::to_string(seconds / 3600) + " h ago";
}

}  // namespace

Dashboard::Dashboard(RecordBook& book) : book(book) {
    // Must come before nl_langinfo and newterm: both go by the locale, and without this a UTF-8
    // terminal would be taken for a plain one.
    std::setlocale(LC_ALL, "");
    unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // newterm, not initscr, which would end the program on a terminal it
    // does not know.
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        throw usageError("this terminal (TERM=" + oneLine(std::getenv("TERM") ? std::getenv("TERM") : "") +
                         ") cannot show the dashboard; give --no-ui");
    }
    // Set only once newterm has succeeded, so the throw above leaves nothing for close to undo.
    open = true;
    cbreak();
    noecho();
    // Makes getch return ERR when no key is waiting, which ends the loop in handleKeys; otherwise
    // the watch would stand still until a key was pressed.
    nodelay(stdscr, TRUE);
    // Joins the bytes of an arrow or function key into one code. Without it their leading Escape
    // would be read as key 27, which goes back to the overview.
    keypad(stdscr, TRUE);
    curs_set(0);
    colours = has_colors();
    if (colours) {
        start_color();
        // Allows -1 as a colour, meaning the terminal's own background, in the pairs below.
        use_default_colors();
        init_pair(TitlePair, COLOR_BLACK, COLOR_CYAN);
        init_pair(BarPair, COLOR_GREEN, -1);
        init_pair(FailPair, COLOR_RED, -1);
        init_pair(HeadingPair, COLOR_YELLOW, -1);
    }
}

Dashboard::~Dashboard() { close(); }

// Can be called more than once: the destructor calls it again after an explicit close, and `open`
// lets only the first call through. endwin must restore the terminal before delscreen frees the
// screen.
void Dashboard::close() {
    if (open) {
        endwin();
        delscreen(screen);
        screen = nullptr;
        open = false;
    }
}

const Filter* Dashboard::chosenFilter() const {
    // The index can lie past the end when the book has no sets, and a slot can be empty; both mean
    // no filter.
    if (filterIndex < book.filterSets.size() && book.filterSets[filterIndex]) {
        return book.filterSets[filterIndex].get();
    }
    return nullptr;
}

void Dashboard::draw(const WatchStatus& status) {
    if (!open) return;
    const auto started = std::chrono::steady_clock::now();
    // True at the start as well, so the first draw prepares the chosen set. The tallies counted
    // under the former set and must begin again.
    if (filterChanged) {
        prepared.reset();
        if (const Filter* chosen = chosenFilter()) {
            prepared = *chosen;
            prepared->prepare();
        }
        for (LiveTally& tally : tallies) tally.reset();
        filterChanged = false;
    }
    const Filter* filter = prepared ? &*prepared : nullptr;
    // No panel has more rows than the screen, so LINES values fill the tallest one; 10 is the
    // least asked for.
    const std::size_t top = static_cast<std::size_t>(std::max(LINES, 10));
    LiveTally& shownTally = tallies[static_cast<std::size_t>(window)];
    const LiveFigures figures = shownTally.figures(book, filter, window, top);
    // The other windows are kept current too, so that the key that shows one
    // finds it counted: a window counted afresh (after a start or another
    // filter set) costs tens of milliseconds on a large book, so at most one
    // is counted afresh a frame.
    bool countedAfresh = shownTally.countedAfresh();
    for (TimeWindow other : {TimeWindow::LastHour, TimeWindow::Today, TimeWindow::All}) {
        if (other == window) continue;
        LiveTally& tally = tallies[static_cast<std::size_t>(other)];
        // After a filter change the first frame counts the shown window, the second frame one of
        // the others and the third the last one.
        if (countedAfresh && tally.wouldCountAfresh(book, filter, other)) continue;
        tally.keepUp(book, filter, other);
        countedAfresh = countedAfresh || tally.countedAfresh();
    }
    erase();
    drawHeader(status, figures);
    if (shown == Panel::Overview) {
        drawOverview(figures, status);
    } else {
        drawPanel(shown, figures, 4, 0, LINES - 5, COLS);
    }
    drawFooter();
    refresh();
    drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // How long this frame took, in the corner, for whoever wonders what a
    // redraw costs on a large database.
    char took[32];
    std::snprintf(took, sizeof took, " %.1f ms ", drawMs);
    if (COLS > 80) {
        withAttribute(A_REVERSE, !colours, [&] {
            withAttribute(COLOR_PAIR(TitlePair), colours,
                          [&] { put(LINES - 1, COLS - static_cast<int>(std::strlen(took)), took); });
        });
        // The label is drawn after the frame was timed, so it needs a refresh of its own, which
        // the figure leaves out.
        refresh();
    }
}

void Dashboard::drawHeader(const WatchStatus& status, const LiveFigures& figures) {
    const std::vector<FollowedLog> logs = status.live.logs();
    const std::size_t opened = static_cast<std::size_t>(std::count_if(logs.begin(), logs.end(), [](const auto& l) { return l.open; }));
    std::string title = " Trawlex watch: " + status.database.path() + "  following " + std::to_string(logs.size()) +
                        (logs.size() == 1 ? " log" : " logs");
    if (opened < logs.size()) title += " (" + std::to_string(logs.size() - opened) + " not there yet)";
    // The title is padded to the full width so that the colour or reverse video covers the whole
    // row.
    withAttribute(colours ? COLOR_PAIR(TitlePair) : A_REVERSE, true,
                  [&] { put(0, 0, fitted(title, static_cast<std::size_t>(COLS), unicode, true)); });

    std::string line = "Window: " + std::string(windowName(window)) + "   Filter: " +
                       (chosenFilter() ? terminalText(chosenFilter()->name) : std::string("none"));
    if (figures.any) {
        line += "   Latest hit: " +
                figures.latest.format(DayNumber | MonthNumber | YearShort | TimeAll, options().dateFormat);
    }
    // lastLineAt is asked for only once a line has been read.
    if (status.live.anyLineRead()) {
        line += "   Last line read " + agoText(std::chrono::steady_clock::now() - status.live.lastLineAt());
    }
    put(1, 0, fitted(line, static_cast<std::size_t>(COLS), unicode));
    const bool failed = !status.database.lastFailure().empty();
    const std::string saved = failed ? "Save failed (" + status.database.lastFailure() + "); the file holds the last save, trying again"
                                     : (status.lastSave.empty() ? "Not saved yet" : status.lastSave);
    withAttribute(failed ? (colours ? COLOR_PAIR(FailPair) | A_BOLD : A_BOLD) : A_NORMAL, failed,
                  [&] { put(2, 0, fitted(saved, static_cast<std::size_t>(COLS), unicode)); });
}

void Dashboard::drawOverview(const LiveFigures& figures, const WatchStatus& status) {
    const std::size_t width = static_cast<std::size_t>(COLS);
    const LiveTotals& totals = status.live.totals();
    std::string figuresLine = "Hits " + number(figures.hits) + "   Bytes " + byteSize(figures.bytes) + "   Pages " +
                              number(figures.pages) + "   Clients " + number(figures.clients) + "   Held " +
                              number(book.records.size());
    if (totals.notUnderstood > 0) figuresLine += "   Not understood " + number(totals.notUnderstood);
    withAttribute(A_BOLD, true, [&] { put(4, 0, fitted(figuresLine, width, unicode)); });

    const uint64_t most = *std::max_element(figures.perMinute.begin(), figures.perMinute.end());
    put(6, 0, fitted("Hits per minute, the last hour (most " + number(most) + "):", width, unicode));
    const std::size_t minutes = std::min<std::size_t>(LiveFigures::Minutes, width);
    // On a narrow screen the oldest minutes are dropped: with 40 columns the pointer skips all but
    // the last 40 counts, so the right end stays "now".
    const uint64_t* counts = figures.perMinute.data() + (LiveFigures::Minutes - minutes);
    withAttribute(colours ? COLOR_PAIR(BarPair) : A_NORMAL, colours, [&] { put(7, 0, barLine(counts, minutes, unicode)); });
    // The label "-12 min" takes 7 columns and "now" 3, leaving 2 for the gap at 12 minutes. Well
    // below that the unsigned subtraction would wrap round to a huge padding.
    if (minutes >= 12) {
        std::string axis = "-" + std::to_string(minutes) + " min";
        axis.append(minutes - axis.size() - 3, ' ');
        put(8, 0, axis + "now");
    }

    // The panels side by side where they fit, else as many as fit.
    const int top = 10;
    // Leaves the last row to the footer: 24 lines give 13 rows, one heading and 12 values.
    const int height = LINES - top - 1;
    if (height < 3) return;
    // At least 28 columns a panel where possible: 80 columns give two panels of 40, 84 give three
    // of 28.
    const int panels = std::clamp(COLS / 28, 1, PanelCount);
    const int panelWidth = COLS / panels;
    for (int i = 0; i < panels; ++i) {
        // Panel 0 is the overview itself, hence i + 1. Each panel but the last gives up one column
        // as a gap to its neighbour.
        drawPanel(static_cast<Panel>(i + 1), figures, top, i * panelWidth, height, panelWidth - (i + 1 < panels ? 1 : 0));
    }
}

void Dashboard::drawPanel(Panel panel, const LiveFigures& figures, int top, int left, int height, int width) {
    if (height < 2 || width < 12) return;
    withAttribute(colours ? COLOR_PAIR(HeadingPair) | A_BOLD : A_BOLD, true,
                  [&] { put(top, left, fitted(panelTitle(panel), static_cast<std::size_t>(width), unicode)); });
    const std::vector<CountedValue>& values = valuesOf(panel, figures);
    if (values.empty()) {
        put(top + 1, left, fitted("(no hits in the window)", static_cast<std::size_t>(width), unicode));
        return;
    }
    // The first value's count sets the column width, at least 5. Should a later count be longer,
    // the min below makes its padding 0 instead of letting the subtraction wrap.
    const std::size_t hitsWidth = std::max<std::size_t>(5, number(values.front().hits).size());
    for (int row = 0; row + 1 < height && static_cast<std::size_t>(row) < values.size(); ++row) {
        const CountedValue& value = values[static_cast<std::size_t>(row)];
        std::string hits = number(value.hits);
        hits.insert(0, hitsWidth - std::min(hitsWidth, hits.size()), ' ');
        // What remains for the text after the count and one space: a width of 39 with 5 for the
        // count leaves 33.
        const std::size_t rest = static_cast<std::size_t>(width) > hitsWidth + 1 ? static_cast<std::size_t>(width) - hitsWidth - 1 : 0;
        put(top + 1 + row, left,
            hits + " " + (panel == Panel::Referrers ? fittedReferrer(value.text, rest, unicode)
                                                    : fittedMiddle(value.text, rest, unicode)));
    }
}

void Dashboard::drawFooter() {
    const std::string keys = "1-3 panel  0 overview  Tab next  f/F filter set  t window  q quit";
    withAttribute(A_REVERSE, !colours, [&] {
        withAttribute(COLOR_PAIR(TitlePair), colours,
                      [&] { put(LINES - 1, 0, fitted(keys, static_cast<std::size_t>(COLS), unicode, true)); });
    });
}

WatchDisplay::Request Dashboard::handleKeys() {
    if (!open) return Request::None;
    bool any = false;
    // Takes every waiting key before one redraw, so held keys do not queue up frames. A q returns
    // at once and leaves the rest unread.
    for (int key = getch(); key != ERR; key = getch()) {
        any = true;
        switch (key) {
            case 'q':
            case 'Q': return Request::Quit;
            case '0':
            case 27: shown = Panel::Overview; break;
            // Goes round through the overview too: from Codes, (3 + 1) % 4 is 0.
            case '\t': shown = static_cast<Panel>((static_cast<int>(shown) + 1) % (PanelCount + 1)); break;
            case 't':
            case 'T': window = nextWindow(window); break;
            case 'f':
                filterIndex = book.filterSets.empty() ? 0 : (filterIndex + 1) % book.filterSets.size();
                filterChanged = true;
                break;
            case 'F':
                // Adds the size before taking one away, since the index is unsigned: from 0 of 3
                // sets, (0 + 3 - 1) % 3 is 2, the last set.
                filterIndex = book.filterSets.empty() ? 0 : (filterIndex + book.filterSets.size() - 1) % book.filterSets.size();
                filterChanged = true;
                break;
            case KEY_RESIZE: break;  // the next draw takes the new size
            default:
                // The digit is the panel's enum value, so the order of Panel must match the keys
                // named in the footer.
                if (key >= '1' && key < '1' + PanelCount) shown = static_cast<Panel>(key - '0');
                break;
        }
    }
    return any ? Request::Redraw : Request::None;
}

}  // namespace trawlex::cli
