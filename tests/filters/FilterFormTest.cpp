// The filter dialog's rules without its window: the check-box cascade, the
// month and year pickers, and the checks before a set takes the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "filters/FilterForm.h"

namespace trawlex {
namespace {

using B = FilterBox;

Date dateOf(int day, int month, int year) {
    Date date;
    EXPECT_TRUE(date.set(day, month, year));
    return date;
}

// A fixed day instead of the clock, so that the pickers give the same result whenever the tests
// run. Expected values below, such as the year 2026 and the 27 list entries, follow from it.
const Date Today = dateOf(30, 12, 2026);

// Walks the boxes by number, so the result is in enum order. Expected lists have to be written in
// that order too, because comparing vectors also compares positions.
std::vector<FilterBox> checkedBoxes(const FilterForm& form) {
    std::vector<FilterBox> on;
    for (int i = 0; i < FilterBoxCount; ++i) {
        if (form.checked(static_cast<FilterBox>(i))) on.push_back(static_cast<FilterBox>(i));
    }
    return on;
}

FilterForm withEveryBoxChecked() {
    FilterForm form;
    // set puts a box on without the cascade; click would clear contradicting boxes along the way
    // and never reach this state.
    for (int i = 0; i < FilterBoxCount; ++i) form.set(static_cast<FilterBox>(i), true);
    return form;
}

TEST(FilterFormTest, CheckingABoxClearsWhatItContradicts) {
    struct Case {
        FilterBox clicked;
        std::vector<FilterBox> left;
    };
    // The 16 boxes without All, in enum order. It is the base of the expected results because
    // checking any box other than All clears All: clicking IncludeFiles on a full form also clears
    // ExcludeFiles and so leaves 14.
    const std::vector<FilterBox> allBut{B::IncludeFiles, B::ExcludeFiles, B::IncludeCodes, B::ExcludeCodes,
                                        B::IncludeDomains, B::ExcludeDomains, B::ExcludeImages, B::FilesOnly,
                                        B::PagesOnly, B::SearchEngineOnly, B::DateRange, B::ExcludeCrawlers,
                                        B::CrawlersOnly, B::IncludeHosts, B::ExcludeHosts};
    auto without = [&](std::initializer_list<FilterBox> gone) {
        std::vector<FilterBox> left;
        for (FilterBox b : allBut) {
            if (std::find(gone.begin(), gone.end(), b) == gone.end()) left.push_back(b);
        }
        return left;
    };
    // Clicking All clears the other criteria but leaves both code boxes as they were, even when
    // both are on; a contradicting pair is sorted out only when one of that pair is clicked.
    const Case cases[] = {
        {B::All, {B::All, B::IncludeCodes, B::ExcludeCodes}},
        {B::IncludeFiles, without({B::ExcludeFiles})},
        {B::ExcludeFiles, without({B::IncludeFiles})},
        {B::IncludeDomains, without({B::ExcludeDomains})},
        {B::ExcludeDomains, without({B::IncludeDomains})},
        {B::IncludeCodes, without({B::ExcludeCodes})},
        {B::ExcludeCodes, without({B::IncludeCodes})},
        {B::DateRange, without({})},
        {B::ExcludeImages, without({})},
        {B::FilesOnly, without({})},
        {B::PagesOnly, without({})},
        {B::SearchEngineOnly, without({})},
        {B::ExcludeCrawlers, without({B::CrawlersOnly})},
        {B::CrawlersOnly, without({B::ExcludeCrawlers})},
        {B::IncludeHosts, without({B::ExcludeHosts})},
        {B::ExcludeHosts, without({B::IncludeHosts})},
    };
    for (const Case& c : cases) {
        FilterForm form = withEveryBoxChecked();
        form.click(c.clicked, true);
        EXPECT_EQ(checkedBoxes(form), c.left) << "clicked box " << static_cast<int>(c.clicked);
    }
}

TEST(FilterFormTest, ClearingABoxClearsNothingElse) {
    FilterForm form = withEveryBoxChecked();
    form.click(B::All, false);
    EXPECT_EQ(checkedBoxes(form).size(), static_cast<std::size_t>(FilterBoxCount - 1));
    EXPECT_FALSE(form.checked(B::All));
}

TEST(FilterFormTest, ListsAndDatesAreEnabledByTheirBoxes) {
    FilterForm form;
    EXPECT_FALSE(form.filesEnabled() || form.domainsEnabled() || form.codesEnabled() || form.datesEnabled());
    form.click(B::ExcludeFiles, true);
    form.click(B::IncludeDomains, true);
    form.click(B::ExcludeCodes, true);
    form.click(B::DateRange, true);
    EXPECT_TRUE(form.filesEnabled() && form.domainsEnabled() && form.codesEnabled() && form.datesEnabled());
    // Checking All clears the file, domain and date boxes and with them disables their controls.
    // The code boxes survive it, so the code list stays enabled.
    form.click(B::All, true);
    EXPECT_FALSE(form.filesEnabled() || form.domainsEnabled() || form.datesEnabled());
    EXPECT_TRUE(form.codesEnabled());
}

TEST(FilterFormTest, MonthThenYearFillsThatMonth) {
    FilterForm form;
    // With no year chosen yet, the month takes the year of Today. The later year choice keeps the
    // month, so From and To move to March 2003, and To is that month's last day.
    form.chooseMonth(3, Today, DayMonthYear);
    EXPECT_EQ(form.year(), 2026);
    EXPECT_EQ(form.from, "01/03/26");
    form.chooseYear(2003, Today, DayMonthYear);
    EXPECT_EQ(form.month(), 3);
    EXPECT_EQ(form.from, "01/03/03");
    EXPECT_EQ(form.to, "31/03/03");
}

TEST(FilterFormTest, YearAloneTakesTodaysMonthAndKnowsLeapYears) {
    // Only the month of today counts, not its day: 10 February 2026 with year 2004 gives 1 to 29
    // February, and with 2003 it ends on the 28th. In year-month-day order 03/02/01 is 1 February
    // 2003.
    const struct {
        Date today;
        int year;
        int order;
        const char* from;
        const char* to;
    } cases[] = {
        {dateOf(10, 2, 2026), 2004, DayMonthYear, "01/02/04", "29/02/04"},
        {dateOf(10, 2, 2026), 2003, YearMonthDay, "03/02/01", "03/02/28"},
        {dateOf(5, 12, 2026), 2019, MonthDayYear, "12/01/19", "12/31/19"},
    };
    for (const auto& c : cases) {
        FilterForm form;
        form.chooseYear(c.year, c.today, c.order);
        EXPECT_EQ(form.from, c.from) << c.year;
        EXPECT_EQ(form.to, c.to) << c.year;
    }
}

TEST(FilterFormTest, YearListReachesTodaysYear) {
    const std::vector<std::string> years = FilterForm::yearChoices(Today);
    // Years 2000 to 2026 make 27 entries. ASSERT stops the test on a list of another length, since
    // reading entry 20 of a shorter one would be out of bounds.
    ASSERT_EQ(years.size(), 27u);
    EXPECT_EQ(years.front(), "00");
    EXPECT_EQ(years[20], "20");
    EXPECT_EQ(years.back(), "26");
    // A date in 2010 still gives 21 entries and not 11, so the list can run past today's year when
    // that year is early.
    EXPECT_EQ(FilterForm::yearChoices(dateOf(1, 1, 2010)).size(), 21u);
}

class FilterFormApplyTest : public ::testing::Test {
protected:
    // A set that would show any change the form made to it.
    Filter marked() {
        Filter f;
        f.name = "Marked";
        f.files = {"/kept.htm"};
        f.includeFiles = true;
        f.all = false;
        return f;
    }
    void expectUnchanged(const Filter& f) {
        EXPECT_EQ(f.files, std::vector<std::string>{"/kept.htm"});
        EXPECT_TRUE(f.includeFiles);
        EXPECT_FALSE(f.all);
        EXPECT_FALSE(f.dateRange);
    }
};

TEST_F(FilterFormApplyTest, RefusalsLeaveTheSetAsItWas) {
    struct Case {
        const char* what;
        void (*setUp)(FilterForm&);
        std::string refusal;
    };
    // In the case named dates before lists two rules fail at once, no file chosen and empty dates;
    // the date message wins, so the dates are checked first. 31/02/03 is refused as a day that
    // does not exist.
    const Case cases[] = {
        {"empty To", [](FilterForm& f) { f.click(B::DateRange, true); f.from = "01/03/03"; f.to = ""; },
         "Invalid Date"},
        {"unreadable From", [](FilterForm& f) { f.click(B::DateRange, true); f.from = "31/02/03"; f.to = "01/03/03"; },
         "Invalid Date"},
        {"To before From", [](FilterForm& f) { f.click(B::DateRange, true); f.from = "02/03/03"; f.to = "01/03/03"; },
         "Start date is later than end date"},
        {"no file", [](FilterForm& f) { f.click(B::ExcludeFiles, true); }, "No Files selected"},
        {"no domain", [](FilterForm& f) { f.click(B::IncludeDomains, true); }, "No domains selected"},
        {"no code", [](FilterForm& f) { f.click(B::IncludeCodes, true); }, "No HTTP codes selected"},
        {"dates before lists",
         [](FilterForm& f) { f.click(B::IncludeFiles, true); f.click(B::DateRange, true); }, "Invalid Date"},
        {"no host", [](FilterForm& f) { f.click(B::ExcludeHosts, true); }, "No virtual hosts selected"},
    };
    for (const Case& c : cases) {
        FilterForm form;
        c.setUp(form);
        Filter f = marked();
        // applyTo returns an empty optional on success, which compares unequal to any text, so a
        // missing refusal fails the test just as a wrong one does.
        EXPECT_EQ(form.applyTo(f, DayMonthYear), c.refusal) << c.what;
        expectUnchanged(f);
    }
}

TEST_F(FilterFormApplyTest, DatesAreIgnoredWhileDateRangeIsOff) {
    FilterForm form;
    form.click(B::PagesOnly, true);
    form.from = "not a date";
    Filter f = marked();
    EXPECT_EQ(form.applyTo(f, DayMonthYear), std::nullopt);
    EXPECT_TRUE(f.pagesOnly);
    EXPECT_TRUE(f.start.date.isNull());
}

TEST_F(FilterFormApplyTest, AppliedSetCoversWholeDaysAndIsPrepared) {
    FilterForm form;
    form.click(B::DateRange, true);
    form.click(B::IncludeCodes, true);
    // In month-day-year order this is 1 March 2002, not 3 January. From and To may be the same
    // day: the start then gets a default Time and the end 23:59:59, so that hits late in the day
    // still count.
    form.from = "03/01/02";
    form.to = "03/01/02";
    form.codes = {404, 200};
    Filter f = marked();
    ASSERT_EQ(form.applyTo(f, MonthDayYear), std::nullopt);
    EXPECT_FALSE(f.all);
    EXPECT_TRUE(f.dateRange);
    EXPECT_FALSE(f.includeFiles);
    EXPECT_TRUE(f.includeCodes);
    EXPECT_EQ(f.start.date, dateOf(1, 3, 2002));
    EXPECT_EQ(f.start.time, Time());
    EXPECT_EQ(f.end.date, dateOf(1, 3, 2002));
    EXPECT_EQ(f.end.time.format(TimeAll), "23:59:59");
    // The form's state replaces the set's: marked had a file and includeFiles on, the form has
    // neither, so both go. The name is not one of the form's fields and stays.
    EXPECT_TRUE(f.files.empty());
    // Sorted, since a filter looks its lists up by binary search; applyTo prepares the set so that
    // the caller does not have to.
    EXPECT_EQ(f.codes, (std::vector<unsigned>{200, 404}));
    EXPECT_EQ(f.name, "Marked");
}

TEST(FilterFormShowTest, ShowsFlagsDatesAndOnlyTheOfferedSelections) {
    Filter f;
    f.all = false;
    f.includeFiles = true;
    f.files = {"/gone.htm", "/b.htm"};
    f.excludeDomains = true;
    f.domains = {"example.com"};
    f.codes = {404, 299};
    f.start = DateTime{dateOf(1, 3, 2003), Time()};
    f.end = DateTime{dateOf(31, 3, 2003), Time()};
    FilterForm form;
    // /gone.htm is in the set but not on offer, so it is not selected, and code 299 drops out
    // likewise, though no code list is passed in. The dates are filled from start and end even
    // with dateRange off.
    form.show(f, {"/a.htm", "/b.htm"}, {"example.com", "example.org"}, DayMonthYear);
    EXPECT_EQ(checkedBoxes(form), (std::vector<FilterBox>{B::IncludeFiles, B::ExcludeDomains, B::ExcludeImages}));
    EXPECT_EQ(form.files, std::vector<std::string>{"/b.htm"});
    EXPECT_EQ(form.domains, std::vector<std::string>{"example.com"});
    EXPECT_EQ(form.codes, std::vector<unsigned>{404});
    EXPECT_EQ(form.from, "01/03/03");
    EXPECT_EQ(form.to, "31/03/03");
    // Zero means that no month is chosen: show fills the date texts but does not derive the
    // pickers from them, even for a full month.
    EXPECT_EQ(form.month(), 0);
}

// The visitor and host controls: a class checked in one row leaves the
// other row's box of that class; typed countries, checked classes and
// chosen hosts clear All and reach the set as its criteria.
TEST(FilterFormVisitorTest, ClassesCountriesAndHostsReachTheSet) {
    FilterForm form;
    form.set(B::All, true);
    // The first argument picks the row: false is exclude and true is include, as the class lists
    // of the applied set show further down.
    form.clickClass(false, static_cast<int>(AgentClass::Tool), true);
    EXPECT_FALSE(form.checked(B::All));
    form.clickClass(true, static_cast<int>(AgentClass::Tool), true);
    EXPECT_TRUE(form.classChecked(true, static_cast<int>(AgentClass::Tool)));
    EXPECT_FALSE(form.classChecked(false, static_cast<int>(AgentClass::Tool)));
    form.clickClass(false, static_cast<int>(AgentClass::Unknown), true);
    form.clickClass(true, 99, true);  // no such class: nothing happens
    EXPECT_FALSE(form.classChecked(true, 99));

    form.set(B::All, true);
    form.typeCountries(true, "  ,  ");
    EXPECT_TRUE(form.checked(B::All));  // names no country
    // The text is split at commas, spaces around each name are trimmed and empty parts dropped,
    // while spaces inside a name and the letter case stay: the result is de, Private network and
    // FR.
    form.typeCountries(true, " de, Private network ,,FR ");
    EXPECT_FALSE(form.checked(B::All));
    form.typeCountries(false, "Unknown");
    form.click(B::CrawlersOnly, true);
    form.click(B::IncludeHosts, true);
    form.hosts = {"shop.example", ""};

    Filter f;
    ASSERT_EQ(form.applyTo(f, DayMonthYear), std::nullopt);
    EXPECT_FALSE(f.all);
    EXPECT_TRUE(f.visitors.crawlersOnly);
    EXPECT_FALSE(f.visitors.excludeCrawlers);
    EXPECT_EQ(f.visitors.includeCountries, (std::vector<std::string>{"de", "Private network", "FR"}));
    EXPECT_EQ(f.visitors.excludeCountries, std::vector<std::string>{"Unknown"});
    EXPECT_EQ(f.visitors.includeClasses, std::vector<AgentClass>{AgentClass::Tool});
    EXPECT_EQ(f.visitors.excludeClasses, std::vector<AgentClass>{AgentClass::Unknown});
    EXPECT_TRUE(f.includeHosts);
    EXPECT_EQ(f.virtualHosts, (std::vector<std::string>{"", "shop.example"}));  // prepared: sorted
    EXPECT_TRUE(f.holdsNewCriteria());

    // Shown again, the form holds what the set holds.
    FilterForm shown;
    shown.show(f, {}, {}, DayMonthYear, {"blog.example", "shop.example"});
    EXPECT_EQ(shown.includeCountries, "de, Private network, FR");
    EXPECT_EQ(shown.excludeCountries, "Unknown");
    EXPECT_TRUE(shown.classChecked(true, static_cast<int>(AgentClass::Tool)));
    EXPECT_TRUE(shown.classChecked(false, static_cast<int>(AgentClass::Unknown)));
    EXPECT_FALSE(shown.classChecked(true, static_cast<int>(AgentClass::Person)));
    EXPECT_TRUE(shown.checked(B::CrawlersOnly) && shown.checked(B::IncludeHosts));
    // The set's host that no hit names is kept after the offered ones.
    EXPECT_EQ(shown.hosts, (std::vector<std::string>{"shop.example", ""}));
    Filter again;
    // Applying the shown form to a new filter must give the same hosts and countries back, which
    // works only if show kept the host that was not on offer.
    ASSERT_EQ(shown.applyTo(again, DayMonthYear), std::nullopt);
    EXPECT_EQ(again.virtualHosts, f.virtualHosts);
    EXPECT_EQ(again.visitors.includeCountries, f.visitors.includeCountries);
}

// A host list left selected while neither host box is on is not kept: the
// set then holds nothing that needs the newer file version.
TEST(FilterFormVisitorTest, HostsWithoutTheirBoxesAreNotKept) {
    FilterForm form;
    form.click(B::PagesOnly, true);
    form.hosts = {"shop.example"};
    Filter f;
    // The set's own old hosts go as well: applyTo clears the list when neither host box is on and
    // does not just ignore the form's selection.
    f.virtualHosts = {"old.example"};
    ASSERT_EQ(form.applyTo(f, DayMonthYear), std::nullopt);
    EXPECT_TRUE(f.virtualHosts.empty());
    EXPECT_FALSE(f.holdsNewCriteria());
}

}  // namespace
}  // namespace trawlex
