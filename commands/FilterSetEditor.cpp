// The filter dialog's rules over deep copies of the book's filter sets.
#include "commands/FilterSetEditor.h"

#include <memory>
#include <set>
#include <string_view>

#include "book/RecordBook.h"
#include "filters/FilterRules.h"

namespace trawlex {

std::vector<std::string> hostsPresent(const RecordBook& book) {
    std::set<std::string_view> seen;
    std::string_view last;
    for (const RecordPtr& record : book.records) {
        // Hits of one log come in runs of one host: the set is asked once a run.
        const std::string_view host = record->virtualHost.view();
        // Both start empty, so without the size test a leading hit with no host would be skipped
        // and its empty entry lost.
        if (!seen.empty() && host == last) continue;
        seen.insert(host);
        last = host;
    }
    // Hits that all lack a host give an empty list, not one blank entry.
    if (seen.size() == 1 && seen.begin()->empty()) return {};
    return std::vector<std::string>(seen.begin(), seen.end());
}

FilterSetEditor::FilterSetEditor(const RecordBook& book) {
    // Copies keep the book untouched until confirm(); a null entry becomes a default set, so later
    // code can dereference each one.
    for (const FilterPtr& set : book.filterSets) {
        working.push_back(std::make_shared<Filter>(set ? *set : Filter()));
    }
    // shownSet() needs at least one set to refer to.
    if (working.empty()) working.push_back(std::make_shared<Filter>());
    const int last = static_cast<int>(working.size()) - 1;
    // An index outside the list falls back to the first set: with three sets, 2 stays, while 3 and
    // -1 give 0.
    shown = book.currentFilter < 0 || book.currentFilter > last ? 0 : book.currentFilter;
}

std::vector<std::string> FilterSetEditor::names() const {
    std::vector<std::string> texts;
    for (const FilterPtr& set : working) texts.push_back(set->name);
    return texts;
}

std::optional<std::string> FilterSetEditor::choose(int index, const FilterForm& form, int dateOrder) {
    if (index < 0 || index >= static_cast<int>(working.size())) return std::nullopt;
    if (changed) {
        // The form still holds the edits of the old set, so they are applied before the index
        // moves.
        if (auto refusal = form.applyTo(*working[static_cast<std::size_t>(shown)], dateOrder)) return refusal;
    }
    shown = index;
    changed = false;
    return std::nullopt;
}

std::optional<std::string> FilterSetEditor::addNew(const std::string& name) {
    if (auto refusal = filterNameRefusal(working, name)) return refusal;
    auto set = std::make_shared<Filter>();
    set->name = name;
    working.push_back(set);
    shown = static_cast<int>(working.size()) - 1;
    changed = true;
    return std::nullopt;
}

std::optional<std::string> FilterSetEditor::rename(const std::string& name) {
    if (auto refusal = filterNameRefusal(working, name)) return refusal;
    working[static_cast<std::size_t>(shown)]->name = name;
    changed = true;
    return std::nullopt;
}

std::optional<std::string> FilterSetEditor::deleteRefusal() const { return deleteFilterRefusal(working); }

std::string FilterSetEditor::deleteQuestion() const { return deleteFilterQuestion(shownSet().name); }

void FilterSetEditor::deleteShown() {
    if (deleteRefusal()) return;
    working.erase(working.begin() + shown);
    shown = 0;
    // The pending edits belonged to the erased set; left true, the next choose() would apply the
    // form to the first set.
    changed = false;
}

std::optional<std::string> FilterSetEditor::confirm(const FilterForm& form, int dateOrder, RecordBook& book) {
    // Applied whether or not the set is marked changed, and before the book is touched.
    if (auto refusal = form.applyTo(*working[static_cast<std::size_t>(shown)], dateOrder)) return refusal;
    // Hands over the pointers, not new copies: from here the book and this editor share the sets.
    book.filterSets = working;
    book.selectFilter(shownSet().name);
    return std::nullopt;
}

}  // namespace trawlex
