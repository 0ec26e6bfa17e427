// The built-in views that keep to some hits of their own: "Crawlers" counts
// only the hits of crawlers and AI crawlers, on top of the filter in force.
#pragma once

namespace trawlex {

class RecordBook;

// Whether the current view is a built-in one that keeps to crawlers' hits.
bool showsCrawlersOnly(const RecordBook& book);

// When the current view is the built-in "Crawlers", keeps to the hits of
// crawlers and AI crawlers (on top of the filter in force) with a temporary
// filter. Call after the view and any filter are chosen.
void narrowToBuiltInView(RecordBook& book);

}  // namespace trawlex
