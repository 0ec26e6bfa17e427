#include "cli/ChartFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "charts/BarChart.h"
#include "charts/SvgCanvas.h"
#include "cli/CairoCanvas.h"
#include "cli/CliError.h"

namespace trawlex::cli {

namespace {

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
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
    paintWhite(context);
    {
        CairoCanvas canvas(context, width, height, chartFontPixels(width, height));
        chart.draw(canvas);
    }
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    return status;
}

cairo_status_t writePng(BarChart& chart, const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = drawOn(surface, chart, width, height);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status;
}

// One pixel of the chart is one point of the page.
cairo_status_t writePdf(BarChart& chart, const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = drawOn(surface, chart, width, height);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status;
}

bool writeSvg(BarChart& chart, const std::string& path, int width, int height) {
    const double fontPixels = chartFontPixels(width, height);
    const CairoTextMetrics metrics(fontPixels);
    SvgCanvas canvas(width, height, metrics, ChartFontFamily, fontPixels, chart.chartTitle());
    chart.draw(canvas);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << canvas.document();
    out.close();
    return static_cast<bool>(out);
}

std::string temporaryBeside(const std::string& path) {
    return path + ".partial-" + std::to_string(::getpid());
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
    const double proportion = std::min(width / 1024.0, height / 768.0);
    return std::max(8.0, std::round(12.0 * proportion));
}

void checkChartWritable(const std::string& path) {
    const std::string partial = temporaryBeside(path);
    std::FILE* probe = std::fopen(partial.c_str(), "wb");
    if (!probe) throw fileError(path, std::string("cannot write the chart (") + std::strerror(errno) + ")");
    std::fclose(probe);
    std::remove(partial.c_str());
}

void writeChartFile(BarChart& chart, const std::string& path, ChartFileType type, int width, int height) {
    const std::string partial = temporaryBeside(path);
    std::error_code ignored;
    try {
        cairo_status_t status = CAIRO_STATUS_SUCCESS;
        switch (type) {
            case ChartFileType::Svg:
                if (!writeSvg(chart, partial, width, height)) status = CAIRO_STATUS_WRITE_ERROR;
                break;
            case ChartFileType::Png: status = writePng(chart, partial, width, height); break;
            case ChartFileType::Pdf: status = writePdf(chart, partial, width, height); break;
        }
        if (status != CAIRO_STATUS_SUCCESS) {
            throw fileError(path, std::string("cannot write the chart (") + cairo_status_to_string(status) + ")");
        }
        std::error_code renamed;
        std::filesystem::rename(partial, path, renamed);
        if (renamed) throw fileError(path, "cannot write the chart (" + renamed.message() + ")");
    } catch (const CliError&) {
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace trawlex::cli
