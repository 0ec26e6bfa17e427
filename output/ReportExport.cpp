/*
 * Builds the default report of a book as one HTML string and writes it to a file. The content is
 * assembled from the panels, the model is built from the book and laid out in memory, and only
 * then is the file touched. The book is changed on the way, so a guard object spans the build.
 */
#include "output/ReportExport.h"

#include <sstream>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "output/HtmlReport.h"
#include "settings/Options.h"

namespace trawlex {

namespace {

// Sets a drill-down filter aside for the report, which is of the filter set,
// and puts it back however the report ends.
class DrillDownAside {
public:
    explicit DrillDownAside(RecordBook& book) : book(book), kept(book.temporaryFilter) {
        if (kept) {
            book.temporaryFilter = nullptr;
            book.filterRecords();
        }
    }
    ~DrillDownAside() {
        // A panel's criteria also use temporaryFilter, so this may clear one left by the last
        // panel when none was kept. An unchanged filter saves filtering again.
        if (book.temporaryFilter == kept) return;
        book.temporaryFilter = kept;
        book.filterRecords();
    }
    DrillDownAside(const DrillDownAside&) = delete;
    DrillDownAside& operator=(const DrillDownAside&) = delete;

private:
    RecordBook& book;
    FilterPtr kept;
};

}  // namespace

ReportContent panelReportContent(const std::string& databaseName, const std::string& commandInput,
                                 const std::vector<const PanelSpec*>& panels) {
    ReportContent content;
    content.databaseName = databaseName;
    content.panels = panelSources(panels, commandInput);
    content.dateOrder = options().dateFormat;
    return content;
}

std::string defaultReportPage(RecordBook& book, const std::string& databaseName,
                              const std::function<bool(std::size_t, std::size_t)>& onSection) {
    ReportContent content = panelReportContent(databaseName, databaseName, defaultPanels());
    content.onSection = onSection;
    const DrillDownAside aside(book);
    std::ostringstream page;
    writeHtmlReport(page, buildReport(book, content));
    return page.str();
}

void exportReport(RecordBook& book, const std::string& path, const std::string& databaseName,
                  const std::function<bool(std::size_t, std::size_t)>& onSection) {
    // The page is complete before the writer is called, so a stopped report never reaches the
    // path.
    writeFileAtomically(path, defaultReportPage(book, databaseName, onSection));
}

}  // namespace trawlex
