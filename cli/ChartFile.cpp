/*
 * Renders a bar chart to SVG, PNG or PDF and saves it. Each format is first built completely in
 * memory, so a failed rendering leaves the target file untouched, and one atomic write then puts
 * the bytes in place. PNG and PDF share the cairo drawing path, while SVG uses its own canvas with
 * cairo's text measurements. Callers find the type with chartFileType and may test the path early
 * with checkChartWritable; failures in either check or write surface as file errors naming the
 * path.
 */
#include "cli/ChartFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "charts/BarChart.h"
#include "charts/SvgCanvas.h"
#include "cli/CairoCanvas.h"
#include "cli/CliError.h"
#include "core/Archive.h"

namespace trawlex::cli {

namespace {

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Goes through unsigned char because tolower is undefined for negative values, which bytes of
    // a non-ASCII name can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

void paintWhite(cairo_t* context) {
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
}

// Draws on the surface, finishes it and reports cairo's status.
cairo_status_t drawOn(cairo_surface_t* surface, BarChart& chart, int width, int height) {
    cairo_t* context = cairo_create(surface);
    // A new RGB24 image starts out black, so the background has to be laid down before the chart.
    paintWhite(context);
    {
        // The inner block ends the canvas before the context it borrows is destroyed.
        CairoCanvas canvas(context, width, height, chartFontPixels(width, height));
        chart.draw(canvas);
    }
    // A cairo context keeps its first error, so one check after drawing covers the calls made on
    // it; it must be read before the context goes.
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    return status;
}

// Cairo hands its output here piece by piece; the whole file is then written
// by the engine's atomic writer.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t pngBytes(BarChart& chart, std::string& bytes, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo returns an error surface rather than null on failure, so the destroy below is right in
    // either case.
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = drawOn(surface, chart, width, height);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return status;
}

// One pixel of the chart is one point of the page.
cairo_status_t pdfBytes(BarChart& chart, std::string& bytes, int width, int height) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = drawOn(surface, chart, width, height);
    // Finishing sends the rest of the document to appendBytes; before that, bytes holds an
    // incomplete PDF. The status is read again afterwards to catch errors from this last step,
    // without replacing an earlier one.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status;
}

std::string svgBytes(BarChart& chart, int width, int height) {
    const double fontPixels = chartFontPixels(width, height);
    const CairoTextMetrics metrics(fontPixels);
    SvgCanvas canvas(width, height, metrics, ChartFontFamily, fontPixels, chart.chartTitle());
    chart.draw(canvas);
    return canvas.document();
}

// What the engine's writer says after "Could not save <path>: ".
std::string reasonOf(const std::runtime_error& error, const std::string& path) {
    const std::string message = error.what();
    const std::string prefix = "Could not save " + path + ": ";
    // Drops the path, which the file error names already; a message of another form passes whole.
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

// A device or named pipe is written into; only a file or a new name is probed.
bool isPlainFileOrMissing(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A path whose status cannot be read counts as missing, so it is probed and the writer reports
    // the reason.
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

std::optional<ChartFileType> chartFileType(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".svg") return ChartFileType::Svg;
    if (extension == ".png") return ChartFileType::Png;
    if (extension == ".pdf") return ChartFileType::Pdf;
    return std::nullopt;
}

double chartFontPixels(int width, int height) {
    // The tighter side decides: 2048x1536 gives 24 pixels, 2048x768 stays at 12, and 512x384 would
    // give 6 but is raised to 8.
    const double proportion = std::min(width / 1024.0, height / 768.0);
    return std::max(8.0, std::round(12.0 * proportion));
}

void checkChartWritable(const std::string& path) {
    if (!isPlainFileOrMissing(path)) return;
    try {
        // Uses the writer's own class, so an unwritable place shows up before the chart is
        // computed.
        AtomicFileWriter probe(path);  // gone again, uncommitted, when it ends
    } catch (const std::runtime_error& error) {
        throw fileError(path, "cannot write the chart (" + reasonOf(error, path) + ")");
    }
}

void writeChartFile(BarChart& chart, const std::string& path, ChartFileType type, int width, int height) {
    std::string bytes;
    // The SVG branch produces no cairo status and keeps this initial success.
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    switch (type) {
        case ChartFileType::Svg: bytes = svgBytes(chart, width, height); break;
        case ChartFileType::Png: status = pngBytes(chart, bytes, width, height); break;
        case ChartFileType::Pdf: status = pdfBytes(chart, bytes, width, height); break;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        throw fileError(path, std::string("cannot write the chart (") + cairo_status_to_string(status) + ")");
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (const std::runtime_error& error) {
        throw fileError(path, "cannot write the chart (" + reasonOf(error, path) + ")");
    }
}

}  // namespace trawlex::cli
