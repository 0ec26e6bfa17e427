// The database behind one document: every hit, the distinct files and domains,
// the view definitions of each type, the filter sets, and the rows of the view
// now shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "book/IdPresence.h"
#include "core/Archive.h"
#include "core/TextPool.h"
#include "filters/Filter.h"
#include "ingest/Record.h"
#include "views/ViewDetails.h"
#include "views/ViewRecord.h"

namespace trawlex {

// What a load does once the file is in: work out the visits, the filter and
// the current view's rows (Analyse); the same without the rows, for a caller
// that chooses the view next (ViewFollows); or leave the visits and the
// filter to the end of a read that follows straight away (ReadFollows), which
// works them out over the loaded and the read records at once with the same
// result.
enum class AfterLoad { Analyse, ViewFollows, ReadFollows };

class KeptRecords;

class RecordBook : public Archivable {
public:
    // Reads the search engines, copies the domain level, creates "General" and
    // the default views, makes "Total Summary" current and becomes currentBook.
    RecordBook();
    ~RecordBook() override;
    RecordBook(const RecordBook&) = delete;
    RecordBook& operator=(const RecordBook&) = delete;

    std::vector<RowPtr> rows;                 // the current view's rows, in display order
    std::vector<FilterPtr> filterSets;        // never empty
    FilterPtr temporaryFilter;                // drill-down filter, used instead when set
    std::vector<RecordPtr> records;           // every hit, in date order after sortRecords
    std::vector<RecordPtr> filteredRecords;   // accepted by the active filter, in records order
    std::vector<StringId> fileIds;
    std::vector<StringId> domainIds;
    std::vector<StringId> partialDomainIds;
    std::vector<StringId> fullDomainIds;
    std::array<std::vector<ViewPtr>, ViewTypeCount> viewsByType;
    // The views every database offers without storing them (views/BuiltInViews.h).
    std::array<std::vector<ViewPtr>, ViewTypeCount> builtInViews;
    ViewType currentViewType = ViewType::TotalSummary;
    ViewPtr currentView;
    int32_t currentFilter = 0;
    // The addresses, referrers and request types of this book's records.
    std::shared_ptr<TextPool> texts = std::make_shared<TextPool>();
    Record* visitFocus = nullptr;
    bool visitFocusShown = false;
    // How many rows from the front the caller reads (all unless it says):
    // where equal rows look alike, sortRows puts only those in order.
    std::size_t rowsRead = std::numeric_limits<std::size_t>::max();

    void addRecord(RecordPtr record);
    void clearContents();

    // Visits (page hits of one address no more than 1800 s apart), from the
    // given start; a null date means from the first record. Records held
    // before it keep the visits worked out for them.
    void processVisits(const DateTime& start);
    // Numbers each record's visitor among those of its day (Record::dayVisitor)
    // unless the numbers are current; false, numbering nothing, when the
    // records are not in date order. Whatever changes the records works the
    // visits out again, which makes the numbers stale.
    bool numberDayVisitors();
    // The pass over every record, in the order they stand, when records were
    // added since the last pass or a load left the visits to the read that
    // follows it. Run once the records are in date order (sortRecords): the
    // visits then come out the same however the records arrived, read, loaded
    // or appended, as the pass after a load, a delete or a refresh finds them.
    void processPendingVisits();
    bool visitsPending = false;
    // Whether filteredRecords were narrowed to crawlers, so that a change of
    // view into or out of "Crawlers" filters them again.
    bool crawlersNarrowed = false;

    // filterRecords, then buildRows.
    void applyFilter();
    // filteredRecords from the active filter, leaving the rows as they are.
    // While a built-in view that keeps to crawlers is shown (narrowsToCrawlers)
    // they are the active filter's crawler and AI-crawler hits only.
    void filterRecords();
    // Whether the current view is the built-in "Crawlers" (views/BuiltInViews.h
    // keepsToCrawlers); a view of one's own of that name is not narrowed.
    bool narrowsToCrawlers() const;
    // The filter the records are tested with: the active one, narrowed to
    // crawlers as narrowsToCrawlers says.
    Filter filterInForce() const;
    void selectView(ViewType type, const std::string& name);
    static ViewPtr findView(const std::vector<ViewPtr>& list, const std::string& name);
    // The views a chooser lists: the database's own, then the built-in ones
    // whose names none of its own of the type takes.
    std::vector<ViewPtr> offeredViews(ViewType type) const;
    bool isBuiltIn(const ViewPtr& view) const;
    // A copy of a view (built in or not) under a new name, appended to the
    // database's own views of the type, which store it.
    ViewPtr keepAsOwnView(ViewType type, const ViewDetails& view, const std::string& name);
    int selectFilter(const std::string& name);
    int findFilter(const std::string& name) const;
    void clearTemporaryFilter();
    void setVisitFocus(Record* entry) { visitFocus = entry; }
    // The filter re-filtering uses: the temporary one, else the current set.
    const Filter& activeFilter() const;

    void sortValueLists();
    void rebuildValueLists();

    void buildFullView();
    void buildSummaryView(bool visitsOnly);
    void buildTotalSummary();
    // Rebuilds the rows of the current view type.
    void buildRows();
    // When set, buildRows hands the building of the rows to it: the rows of
    // a book whose hits are held elsewhere (a ClickHouse table,
    // warehouse/WarehouseRows.h) are computed there.
    std::function<void(RecordBook&)> rowsElsewhere;
    void createDefaultViews(ViewType type);
    void addEntryPagesView();
    void addTotalSummaryView();

    // By recordLess, stable: hits equal in date, time and file keep the order
    // they were read in. The first knownInOrder records may be said to be in
    // order already (the ones held before a read, which were sorted): the
    // check starts there.
    void sortRecords(std::size_t knownInOrder = 0);
    void sortRows();
    void columnClicked(ColumnId column);
    void matchSortOrderToColumns();

    void deleteRecords(std::vector<RecordPtr> selection);
    void refreshDatabase();

    // The database file. load stages everything and checks it before it
    // changes anything: a bad file throws ArchiveError and leaves this book and
    // the string tables as they were.
    void store(ArchiveWriter& out) const override;
    void load(ArchiveReader& in) override { load(in, AfterLoad::Analyse); }
    void load(ArchiveReader& in, AfterLoad after);
    // For an append that reads only hits after the last one held: loads as
    // load(in, AfterLoad::ReadFollows) does, but the records before the last
    // day held stay in the file (`kept` holds the file open and says where),
    // and the book holds the last day's records alone. Throws ArchiveError,
    // the book unchanged, for a file whose records cannot be kept so; it is
    // then loaded the usual way. `kept` must hold the file being read.
    void loadKeepingRecords(ArchiveReader& in, KeptRecords& kept);
    // Writes the kept records ahead of the book's own; they must be stored
    // in the layout this book is written in (writtenVersion).
    void store(ArchiveWriter& out, const KeptRecords& kept) const;
    // The version the file is written as: its string tables decide it.
    double writtenVersion() const;

private:
    void storeWith(ArchiveWriter& out, const KeptRecords* kept) const;

    // Shadows fileIds, domainIds, partialDomainIds and fullDomainIds.
    std::array<IdPresence, 4> idPresence;
    // The records the day visitors were numbered for: their count and ends.
    struct NumberedRecords {
        bool current = false;
        std::size_t count = 0;
        const Record* first = nullptr;
        const Record* last = nullptr;
    } numberedVisitors;
};

// The most recently constructed record book (null when none is alive).
extern RecordBook* currentBook;

bool recordLess(const Record& a, const Record& b);
// The records from `from` on sorted by date as sortRecords sorts a whole book
// out of order: by recordLess, records it holds equal (the same date, time
// and file) keeping the order they stood in.
void sortRecordsFrom(std::vector<RecordPtr>& records, std::size_t from);
// By the current view's sort order and reverse flag.
bool rowLess(const ViewRecord& a, const ViewRecord& b);
// By compareGroup over the current view's columns.
bool groupLess(const ViewRecord& a, const ViewRecord& b);

}  // namespace trawlex
