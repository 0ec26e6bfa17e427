#include "book/BuiltInViewFilter.h"

#include <memory>

#include "book/RecordBook.h"
#include "views/BuiltInViews.h"

namespace trawlex {

bool showsCrawlersOnly(const RecordBook& book) {
    return book.currentView && book.isBuiltIn(book.currentView) &&
           keepsToCrawlers(book.currentViewType, book.currentView->name);
}

void narrowToBuiltInView(RecordBook& book) {
    if (!showsCrawlersOnly(book)) return;
    auto filter = std::make_shared<Filter>(book.temporaryFilter ? *book.temporaryFilter : book.activeFilter());
    filter->all = false;
    filter->visitors.crawlersOnly = true;
    filter->visitors.excludeCrawlers = false;
    book.temporaryFilter = filter;
    book.applyFilter();
}

}  // namespace trawlex
