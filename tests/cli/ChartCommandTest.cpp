// End to end: `trawlex-cli chart` writes the chart of a view's rows to a file.
#include <gtest/gtest.h>

#include <cairo.h>
#include <expat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cli/CliRunner.h"

namespace trawlex::testing {
namespace {

// The colour of the first series as the SVG writes it. named() compares it as plain text, so case
// and the six-digit form matter; the PNG test looks for the same colour as 0x339900.
const std::string Green = "#339900";
const std::string Yellow = "#ffff00";

struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
};

// Every element of a document in document order, with its own character
// data; fails the test when the document is not well-formed XML.
std::vector<SvgElement> parseSvg(const std::string& document) {
    struct State {
        std::vector<SvgElement> elements;
        // Indices into elements of the tags not yet closed, the innermost last. Indices are kept
        // rather than pointers because a growing vector moves its elements.
        std::vector<std::size_t> open;
    } state;
    // The encoding given here overrides whatever the document declares, so a byte sequence that is
    // not valid UTF-8 is a parse error.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    // Expat takes plain C function pointers, so the lambdas capture nothing and reach the state
    // through the user data pointer.
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* s = static_cast<State*>(data);
            SvgElement element{name, {}, ""};
            // Expat passes names and values alternately in one array that ends with a null: {"x",
            // "10", "y", "20", null} gives x=10 and y=20.
            for (int i = 0; attributes[i]; i += 2) element.attributes[attributes[i]] = attributes[i + 1];
            // The index is taken before the element is added, so it is the place the element is
            // about to get.
            s->open.push_back(s->elements.size());
            s->elements.push_back(std::move(element));
        },
        [](void* data, const XML_Char*) { static_cast<State*>(data)->open.pop_back(); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* s = static_cast<State*>(data);
        // Appends, because expat may deliver one run of text in several pieces, for instance
        // around an entity such as &lt;. The text goes to the innermost open element, not to its
        // parents.
        if (!s->open.empty()) s->elements[s->open.back()].text.append(text, static_cast<std::size_t>(length));
    });
    // The last argument marks this as the final piece, so a document that stops before its root
    // closes fails too.
    const bool parsed = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function with a result does
    // not allow. After a failure the caller gets the elements read up to that point. The message
    // needs the parser, so it comes before the parser is freed.
    EXPECT_TRUE(parsed) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                        << XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    return state.elements;
}

// Picks elements by tag name and, if a fill is given, by that exact fill, keeping document order.
// With a fill, an element of that name without the attribute makes at() throw, which ends the test
// as failed.
std::vector<SvgElement> named(const std::vector<SvgElement>& elements, const std::string& name,
                              const std::string& fill = "") {
    std::vector<SvgElement> found;
    for (const SvgElement& element : elements) {
        if (element.name == name && (fill.empty() || element.attributes.at("fill") == fill)) found.push_back(element);
    }
    return found;
}

std::vector<std::string> texts(const std::vector<SvgElement>& elements) {
    std::vector<std::string> found;
    for (const SvgElement& element : named(elements, "text")) found.push_back(element.text);
    return found;
}

// Compares whole texts, not parts of them. The chart writes its row labels with a blank at the
// end, so the tests look for "/logo.gif " and would not find "/logo.gif".
bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Throws when the attribute is missing or does not start with a number, so a malformed bar fails
// the test instead of counting as 0.
double number(const SvgElement& element, const std::string& attribute) {
    return std::stod(element.attributes.at(attribute));
}

class ChartCommand : public ::testing::Test {
protected:
    // Reads the fixture log into a new database before each test. The expected hits and bytes in
    // the tests below come from that log.
    void SetUp() override {
        const CliRun read = sandbox.run({"read", fixture("combined.log"), "--db", db});
        ASSERT_EQ(read.status, 0) << read.err;
    }
    CliRun chart(std::vector<std::string> args) {
        // The subcommand and the database go in front, so the tests pass just the options that
        // follow them.
        args.insert(args.begin(), {"chart", db});
        return sandbox.run(args);
    }
    // Charts to chart.svg in the sandbox and returns the parsed elements. Apart from the exit
    // status it expects nothing on standard error, so a warning fails the test as well.
    std::vector<SvgElement> svgChart(std::vector<std::string> args) {
        const std::string file = sandbox.path("chart.svg");
        args.insert(args.end(), {"-o", file});
        const CliRun run = chart(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Without a file the result is empty, which spares a second, misleading failure from
        // parsing nothing. Tests check the size or use at() before they index into it.
        return std::filesystem::exists(file) ? parseSvg(sandbox.read("chart.svg")) : std::vector<SvgElement>{};
    }

    CliSandbox sandbox;
    // Must stay below sandbox: members are initialised in the order they are declared, and this
    // one asks sandbox for a path.
    const std::string db = sandbox.path("site.twx");
};

TEST_F(ChartCommand, AnSvgOfTheFirstRowsHasTheTitleOneBarPerRowAndTheLabels) {
    const std::vector<SvgElement> svg = svgChart({"--view", "File Summary", "--first", "3"});
    ASSERT_FALSE(svg.empty());
    EXPECT_EQ(svg.front().name, "svg");
    EXPECT_EQ(named(svg, "title").at(0).text, "File Summary: Hits");
    EXPECT_TRUE(contains(texts(svg), "File Summary: Hits"));

    // 3, 2 and 1 hits: horizontal bars from one left edge, lengths in proportion.
    const std::vector<SvgElement> bars = named(svg, "rect", Green);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(number(bars[0], "x"), number(bars[2], "x"));
    EXPECT_LT(number(bars[0], "y"), number(bars[1], "y"));
    // The slack of 3 units leaves room for rounding: half a unit on the short bar already becomes
    // 1.5 when multiplied by three.
    EXPECT_NEAR(number(bars[0], "width"), 3 * number(bars[2], "width"), 3);
    EXPECT_NEAR(number(bars[1], "width"), 2 * number(bars[2], "width"), 3);
    for (const char* label : {"/index.html ", "/news.html ", "/logo.gif "}) {
        EXPECT_TRUE(contains(texts(svg), label)) << label;
    }
    // The fourth row must stay out, which shows that --first 3 cuts the list and does not merely
    // order it.
    EXPECT_FALSE(contains(texts(svg), "/style.css "));
}

TEST_F(ChartCommand, NamedRowsAreChartedInListOrder) {
    // The rows are named in reverse of their list order, and one in capitals: the names are
    // matched without regard to case, and the order of the arguments does not count.
    const std::vector<SvgElement> svg = svgChart({"--view", "File Summary", "--rows", "/style.css", "/INDEX.HTML"});
    const std::vector<SvgElement> bars = named(svg, "rect", Green);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(number(bars[0], "width"), 3 * number(bars[1], "width"), 3);  // /index.html first, as listed
}

TEST_F(ChartCommand, SortChoosesTheFirstRowsCharted) {
    // By hits /index.html (1,000 bytes) comes before /news.html (4,000);
    // sorted by bytes the biggest come first.
    const std::vector<SvgElement> byBytes = svgChart({"--view", "File Summary", "--first", "2", "--bytes", "--sort", "Bytes"});
    std::vector<SvgElement> bars = named(byBytes, "rect", Green);
    ASSERT_EQ(bars.size(), 2u);
    // 4,000 bytes for /news.html against 1,000 for /index.html, so the first bar is four times the
    // second. In order of hits the ratio would be turned round.
    EXPECT_NEAR(number(bars[0], "width"), 4 * number(bars[1], "width"), 3);
    EXPECT_TRUE(contains(texts(byBytes), "/news.html "));
    EXPECT_FALSE(contains(texts(byBytes), "/logo.gif "));

    // --reverse has to act before the first two rows are taken. Reversing afterwards would show
    // the same two big files in the other order.
    const std::vector<SvgElement> smallest =
        svgChart({"--view", "File Summary", "--first", "2", "--bytes", "--sort", "Bytes", "--reverse"});
    bars = named(smallest, "rect", Green);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_TRUE(contains(texts(smallest), "/style.css "));
    EXPECT_TRUE(contains(texts(smallest), "/logo.gif "));

    // A column the view does not have is refused with status 1, not replaced by the default order.
    const CliRun unknown = chart({"--view", "File Summary", "--sort", "Colour", "-o", sandbox.path("x.svg")});
    EXPECT_EQ(unknown.status, 1) << unknown.err;
}

TEST_F(ChartCommand, ADailyChartHasOneBarPerRowAndDayAndALegend) {
    const std::vector<SvgElement> svg = svgChart({"--view", "File Summary", "--rows", "/index.html", "/news.html",
                                                  "--daily", "--from", "05/01/04", "--to", "06/01/04", "--bytes"});
    EXPECT_EQ(named(svg, "title").at(0).text, "File Summary: Bytes");
    // A legend box and a bar for each of the two days, per series.
    const std::vector<SvgElement> green = named(svg, "rect", Green);
    const std::vector<SvgElement> yellow = named(svg, "rect", Yellow);
    // Index 0 is the legend box, 1 the bar of the 5th and 2 the bar of the 6th: 1 + 2 = 3
    // rectangles of each colour.
    ASSERT_EQ(green.size(), 3u);
    ASSERT_EQ(yellow.size(), 3u);
    // /index.html: 1000 bytes on the 5th, none on the 6th; /news.html 2000 on each.
    EXPECT_NEAR(number(yellow[1], "height"), 2 * number(green[1], "height"), 3);
    // A day without data still gets a rectangle, of height 0. That keeps the count at three and
    // the indices in step with the days.
    EXPECT_EQ(number(green[2], "height"), 0);
    // In SVG y grows downwards, so y plus height is the foot of a bar. Equal sums mean both bars
    // stand on one base line though their heights differ.
    EXPECT_EQ(number(yellow[1], "y") + number(yellow[1], "height"), number(green[1], "y") + number(green[1], "height"));
    EXPECT_LT(number(green[1], "x"), number(yellow[1], "x"));  // vertical bars fan to the right
    for (const char* label : {"05/01/04", "/index.html ", "/news.html "}) {
        EXPECT_TRUE(contains(texts(svg), label)) << label;
    }
}

TEST_F(ChartCommand, APngHasTheRequestedSizeAndTheBarColour) {
    const std::string file = sandbox.path("chart.png");
    const CliRun run = chart({"--view", "File Summary", "--size", "640x480", "-o", file});
    ASSERT_EQ(run.status, 0) << run.err;

    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    // Cairo returns a surface object even when it cannot read the file, so the status has to be
    // checked before size and pixels mean anything.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 480);
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Rows are stride bytes apart, which can be more than 4 * width. A pixel is one 32-bit word in
    // the machine's byte order; the mask drops its top byte and leaves 0xRRGGBB.
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    int green = 0;
    for (int y = 0; y < 480; ++y) {
        // Counts exact matches, so pixels blended with the background at a bar's edge are left
        // out.
        for (int x = 0; x < 640; ++x) green += pixel(x, y) == 0x339900u;
    }
    // At least a twentieth of the picture, 15,360 of 307,200 pixels, must be bar colour: enough to
    // tell real bars from a stray green mark, without fixing the layout.
    EXPECT_GT(green, 640 * 480 / 20);
    cairo_surface_destroy(png);
}

TEST_F(ChartCommand, APdfIsWritten) {
    const CliRun run = chart({"--view", "File Summary", "-o", sandbox.path("chart.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    // A PDF file begins with these five characters. The test goes no further into the content.
    EXPECT_EQ(sandbox.read("chart.pdf").substr(0, 5), "%PDF-");
}

TEST_F(ChartCommand, ChartsALogWithMarkupAndNonUtf8BytesInItsTexts) {
    // The byte E9 is é in Latin-1 and is not valid UTF-8 before a full stop. The angle brackets
    // and the ampersand would break the SVG if written as they are.
    sandbox.write("odd.log",
                  "10.0.0.1 - - [05/Jan/2004:10:00:00 +0100] \"GET /a<b>&c\xE9.html HTTP/1.1\" 200 10 \"-\" \"X\"\n"
                  "10.0.0.1 - - [05/Jan/2004:10:00:01 +0100] \"GET /plain.html HTTP/1.1\" 200 10 \"-\" \"X\"\n");
    const CliRun run = sandbox.run({"chart", sandbox.path("odd.log"), "-o", sandbox.path("odd.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<SvgElement> svg = parseSvg(sandbox.read("odd.svg"));
    // The parser has already turned the entities back into characters, so the label is compared in
    // its plain form, with é now as the two UTF-8 bytes C3 A9.
    EXPECT_TRUE(contains(texts(svg), "/a<b>&c\xC3\xA9.html ")) << sandbox.read("odd.svg");
    EXPECT_EQ(named(svg, "rect", Green).size(), 2u);
}

TEST_F(ChartCommand, RefusesWhatCannotBeCharted) {
    // In each case the output file must be the last argument, because the loop rewrites that one.
    // Status 2 goes with a row that is not found or a file that cannot be written, status 1 with
    // the other refusals.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--view", "No Such View", "-o", "x.svg"}, 1, "no view named 'No Such View'"},
        {{"--view", "File Summary", "--rows", "/missing.html", "-o", "x.svg"}, 2, "no row '/missing.html'"},
        {{"--type", "total", "--rows", "Hits", "Files", "Images", "Pages", "Visits", "--daily", "--from", "05/01/04",
          "--to", "06/01/04", "-o", "x.svg"},
         1, "Too many records selected (max 4)"},
        {{"--view", "File Summary", "--rows", "/index.html", "--daily", "--from", "06/01/04", "--to", "05/01/04", "-o",
          "x.svg"},
         1, "later"},
        {{"--view", "File Summary", "--rows", "/index.html", "--daily", "--from", "31/02/04", "--to", "05/01/04", "-o",
          "x.svg"},
         1, "--from"},
        {{"--view", "File Summary", "--daily", "--from", "05/01/04", "--to", "06/01/04", "-o", "x.svg"}, 1, "--rows"},
        {{"--view", "Total Summary", "-o", "x.svg"}, 1, "day by day"},
        {{"--view", "Default Records", "-o", "x.svg"}, 1, "record view"},
        {{"--first", "1", "-o", "x.svg"}, 1, "between 2 and 200"},
        {{"--first", "201", "-o", "x.svg"}, 1, "between 2 and 200"},
        {{"--size", "640", "-o", "x.svg"}, 1, "--size"},
        {{"--size", "99999x100", "-o", "x.svg"}, 1, "--size"},
        {{"-o", "x.gif"}, 1, ".svg, .png or .pdf"},
        {{"-o", "missing-folder/x.png"}, 2, "missing-folder/x.png: cannot write the chart (No such file"},
        {{"-o", "missing-folder/x.svg"}, 2, "missing-folder/x.svg: cannot write the chart (No such file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Moves the output into the sandbox. The folder "missing-folder" is not created there, so
        // those cases fail on writing; the messages match as the tail of the full path.
        args.back() = sandbox.path(args.back());
        const CliRun run = chart(args);
        EXPECT_EQ(run.status, c.status) << args.front() << " ... " << args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused chart must not leave an empty or half-written file behind.
        EXPECT_FALSE(std::filesystem::exists(args.back())) << args.back();
    }
}

}  // namespace
}  // namespace trawlex::testing

namespace trawlex::testing {
namespace {

// In a folder others may write to, a link planted under a name the chart
// might write first must not be followed: the chart's temporary file gets a
// name nobody can guess and is created only where nothing is. Links under
// every name of the old kind ("<out>.partial-<pid>") for the next pids
// stand in for an attacker's.
TEST_F(ChartCommand, ALinkPlantedBesideTheChartIsNotFollowed) {
    const std::string victim = sandbox.path("victim.txt");
    sandbox.write("victim.txt", "precious");
    // Each output format is tried, since a change to how one is written need not touch the others.
    for (const std::string form : {"planted.svg", "planted.png", "planted.pdf"}) {
        const std::string file = sandbox.path(form);
        // The next process started gets one of the pids after this child's.
        const pid_t latest = fork();
        // _exit ends the child at once, without running the exit handlers or flushing the buffers
        // it inherited from the test program.
        if (latest == 0) _exit(0);
        waitpid(latest, nullptr, 0);
        // If the child had pid 5000, links are made for 5001 to 7999. The range is wide because
        // other processes on the machine may take pids before the chart's own process starts.
        for (int pid = latest + 1; pid < latest + 3000; ++pid) {
            std::filesystem::create_symlink(victim, file + ".partial-" + std::to_string(pid));
        }
        const CliRun run = chart({"--view", "File Summary", "-o", file});
        EXPECT_EQ(run.status, 0) << run.err;
        // Had the program written through one of the links, this text would have been replaced by
        // chart data.
        EXPECT_EQ(sandbox.read("victim.txt"), "precious") << form;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << form;
    }
    // Looks through the sandbox folder after the three runs: a temporary file must have been
    // renamed or removed by then. The planted links contain ".partial-" and so do not count.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(victim).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace trawlex::testing
