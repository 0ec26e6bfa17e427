// What the filter dialog does with the filter sets, without its window: deep
// copies of the book's sets, the one shown and whether it was changed, and
// the rules of choosing another set, New, Rename, Delete and OK.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filters/Filter.h"
#include "filters/FilterForm.h"

namespace trawlex {

class RecordBook;

// The virtual hosts the book's hits name, sorted, for the Filter dialog's
// host list; the empty host (hits whose log named none) comes first when
// some hits have a host and some none. Empty when no hit names a host.
std::vector<std::string> hostsPresent(const RecordBook& book);

class FilterSetEditor {
public:
    explicit FilterSetEditor(const RecordBook& book);

    const std::vector<FilterPtr>& sets() const { return working; }
    std::vector<std::string> names() const;
    int shownIndex() const { return shown; }
    const Filter& shownSet() const { return *working[static_cast<std::size_t>(shown)]; }
    bool modified() const { return changed; }
    void markModified() { changed = true; }

    // Shows another set; a changed shown set is applied from the form first,
    // and when that fails the shown set stays and the reason is returned.
    std::optional<std::string> choose(int index, const FilterForm& form, int dateOrder);
    // A new default set of that name, shown and marked changed; refused for
    // a name in use. Unapplied changes to the set shown before are dropped.
    std::optional<std::string> addNew(const std::string& name);
    // Gives the shown set the name unless a set (itself included) has it.
    std::optional<std::string> rename(const std::string& name);
    std::optional<std::string> deleteRefusal() const;
    std::string deleteQuestion() const;
    // Removes the shown set and shows the first.
    void deleteShown();
    // Applies the form to the shown set, hands the sets to the book and makes
    // the shown set current; when the form fails nothing is handed over.
    std::optional<std::string> confirm(const FilterForm& form, int dateOrder, RecordBook& book);

private:
    std::vector<FilterPtr> working;
    int shown = 0;
    bool changed = false;
};

}  // namespace trawlex
