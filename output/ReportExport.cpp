#include "output/ReportExport.h"

#include <sstream>

#include "book/RecordBook.h"
#include "core/Archive.h"
#include "output/HtmlReport.h"
#include "settings/Options.h"
#include "views/BuiltInViews.h"

namespace trawlex {

namespace {

// The summary and visits views the book offers, its own first, then the
// built-in ones (Days, Hours of the Day, ...). A built-in view that keeps to
// crawlers' hits is left out: the page's one filter has no room for that
// (the batch report shows it as a panel of its own).
std::vector<ReportView> offeredSummaries(const RecordBook& book) {
    std::vector<ReportView> views;
    for (ViewType type : {ViewType::Summary, ViewType::Visits}) {
        for (const ViewPtr& view : book.offeredViews(type)) {
            if (book.isBuiltIn(view) && keepsToCrawlers(type, view->name)) continue;
            views.push_back({type, view->name});
        }
    }
    return views;
}

}  // namespace

void exportReport(RecordBook& book, const std::string& path, const std::string& databaseName,
                  const std::function<bool(std::size_t, std::size_t)>& onView) {
    ReportContent content;
    content.databaseName = databaseName;
    content.views = offeredSummaries(book);
    content.dateOrder = options().dateFormat;
    content.onSection = onView;
    std::ostringstream page;
    writeHtmlReport(page, buildReport(book, content));
    writeFileAtomically(path, page.str());
}

}  // namespace trawlex
