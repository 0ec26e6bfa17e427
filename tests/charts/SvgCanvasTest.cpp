// The SVG canvas: elements at device pixels, texts escaped and valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "charts/SvgCanvas.h"
#include "charts/TextMetrics.h"

namespace trawlex::testing {
namespace {

TEST(DisplayText, KeepsUtf8ReadsOtherBytesAsLatin1AndBlanksControls) {
    EXPECT_EQ(displayText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(displayText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(displayText("a\x01" "b\tc\x7F"), "a b c ");
    EXPECT_EQ(displayText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0 ");  // an encoded surrogate is not UTF-8
    EXPECT_EQ(displayText("\xC3"), "\xC3\x83");            // a cut sequence neither
}

TEST(SvgCanvas, WritesElementsAtDevicePixelsWithEscapedTexts) {
    const ApproximateTextMetrics metrics(10);
    SvgCanvas canvas(300, 200, metrics, "DejaVu Sans", 10, "Files <&> \"bytes\"");
    canvas.drawLine(1, 2, 3, 4, GridGrey);
    canvas.drawRectangle(10, 20, 30, 25, Colour{51, 153, 0});
    canvas.drawRectangle(10, 20, 10, 20, Colour{51, 153, 0});
    canvas.drawText("/a?x=<1>&y=\xE9", 5, 6);
    const std::string svg = canvas.document();

    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"300\" height=\"200\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Files &lt;&amp;&gt; &quot;bytes&quot;</title>"), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"1.5\" y1=\"2.5\" x2=\"3.5\" y2=\"4.5\" stroke=\"#e1e1e1\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"10.5\" y=\"20.5\" width=\"19\" height=\"4\" fill=\"#339900\""), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"10.5\" y=\"20.5\" width=\"0\" height=\"0\""), std::string::npos);
    EXPECT_NE(svg.find("<text x=\"5\" y=\"" + std::to_string(6 + metrics.ascent()) +
                       "\" xml:space=\"preserve\">/a?x=&lt;1&gt;&amp;y=\xC3\xA9</text>"),
              std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A label from a log may hold any character: the document stays valid XML 1.0
// (which forbids U+FFFE and U+FFFF) and a bidi override is shown, not obeyed.
TEST(SvgCanvas, ReplacesWhatXmlForbidsAndShowsBidiControls) {
    const struct {
        std::string label;
        std::string written;
    } cases[] = {
        {"/a\xEF\xBF\xBE" "b", "/a\xEF\xBF\xBD" "b"},      // U+FFFE
        {"/a\xEF\xBF\xBF", "/a\xEF\xBF\xBD"},              // U+FFFF
        {"/\xE2\x80\xAEgpj.exe", "/&lt;U+202E&gt;gpj.exe"},  // right-to-left override
        {"\xE2\x81\xA6x\xE2\x81\xA9", "&lt;U+2066&gt;x&lt;U+2069&gt;"},
        {"\xEF\xBF\xBD\xE2\x82\xAC", "\xEF\xBF\xBD\xE2\x82\xAC"},  // U+FFFD and the euro stay
    };
    for (const auto& c : cases) EXPECT_EQ(xmlEscaped(c.label), c.written) << c.label;
}

}  // namespace
}  // namespace trawlex::testing
