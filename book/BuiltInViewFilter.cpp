#include "book/BuiltInViewFilter.h"

#include <memory>

#include "book/RecordBook.h"
#include "filters/FilterRules.h"
#include "views/BuiltInViews.h"

namespace trawlex {

bool showsCrawlersOnly(const RecordBook& book) {
    return book.currentView && book.isBuiltIn(book.currentView) &&
           keepsToCrawlers(book.currentViewType, book.currentView->name);
}

void narrowToBuiltInView(RecordBook& book) {
    if (!showsCrawlersOnly(book)) return;
    // A set whose "All" is on passes every hit whatever else it holds: its
    // copy starts from nothing set, or the criteria "All" hides would count.
    const Filter& base = book.temporaryFilter ? *book.temporaryFilter : book.activeFilter();
    auto filter = std::make_shared<Filter>(base.all ? drillDownFilter(base, {}, {}) : base);
    filter->all = false;
    filter->visitors.crawlersOnly = true;
    filter->visitors.excludeCrawlers = false;
    book.temporaryFilter = filter;
    book.applyFilter();
}

}  // namespace trawlex
