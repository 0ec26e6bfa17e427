#include "output/ReportExport.h"

#include <sstream>

#include "core/Archive.h"
#include "output/HtmlReport.h"
#include "settings/Options.h"

namespace trawlex {

void exportReport(RecordBook& book, const std::string& path, const std::string& databaseName,
                  const std::function<bool(std::size_t, std::size_t)>& onView) {
    ReportContent content;
    content.databaseName = databaseName;
    content.views = defaultReportViews(book);
    content.dateOrder = options().dateFormat;
    content.onView = onView;
    std::ostringstream page;
    writeHtmlReport(page, book, content);
    writeFileAtomically(path, page.str());
}

}  // namespace trawlex
