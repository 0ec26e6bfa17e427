// The filter dialog's window: its controls, and the moves between them and
// the toolkit-free rules.
#include "desktop/dialogs/FilterDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "book/RecordBook.h"
#include "core/IdStringMap.h"
#include "core/Messages.h"
#include "filters/FilterRules.h"
#include "who/AgentClassifier.h"
#include "desktop/dialogs/FilterSetNameDlg.h"
#include "ingest/Referrer.h"
#include "settings/Options.h"
#include "desktop/dialogs/DialogEnd.h"
#include "desktop/dialogs/TextLists.h"

namespace trawlex {

namespace {

// Entry i of the result belongs to ids[i]; the list boxes rely on that order. The names are
// copies, so the dialog's lists do not follow later changes to the table.
std::vector<std::string> namesOf(const std::vector<StringId>& ids, const IdStringMap& table) {
    std::vector<std::string> names;
    names.reserve(ids.size());
    for (StringId id : ids) names.push_back(table.lookup(id));
    return names;
}

// Level 1 picks the partial ids, level 2 the full ones, and any other value falls back to
// domainIds. The reference points into the book, so it must not outlive it.
const std::vector<StringId>& domainIdsInForce(const RecordBook& book) {
    switch (domainLevel) {
        case 1: return book.partialDomainIds;
        case 2: return book.fullDomainIds;
        default: return book.domainIds;
    }
}

// Asked anew at each use instead of being stored, so dates are written and read by the setting
// then in force.
int dateOrder() { return options().dateFormat; }

// Selects the rows whose value is in chosen. Row i must show offered[i], since the index serves
// both. With offered {200, 304, 404} and chosen {404, 500}, row 2 is selected and 500 is passed
// over, because no row stands for it.
template <typename T>
void selectItems(wxListBox* list, const std::vector<T>& offered, const std::vector<T>& chosen) {
    // On a multiple-selection list wxNOT_FOUND deselects everything, and each later SetSelection
    // adds a row to the selection. Without this call the rows of the set shown before would stay
    // selected.
    list->SetSelection(wxNOT_FOUND);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (std::find(chosen.begin(), chosen.end(), offered[i]) != chosen.end()) list->SetSelection(static_cast<int>(i));
    }
}

// The reverse of selectItems: turns selected row numbers back into values. The offered vector must
// be the one the list was filled from, or the rows would name other values.
template <typename T>
std::vector<T> selectedItems(const wxListBox* list, const std::vector<T>& offered) {
    wxArrayInt positions;
    list->GetSelections(positions);
    std::vector<T> items;
    for (int position : positions) {
        if (position >= 0 && static_cast<std::size_t>(position) < offered.size()) items.push_back(offered[position]);
    }
    return items;
}

// Keeps the order of offeredCodes(), because selections are later translated between rows and
// codes by index alone.
std::vector<std::string> codeTexts() {
    std::vector<std::string> texts;
    for (unsigned code : offeredCodes()) texts.push_back(codeChoiceText(code));
    return texts;
}

// January lands at index 0, so month numbers and picker rows differ by one; writePickers subtracts
// it and onMonth adds it back.
std::vector<std::string> monthTexts() {
    std::vector<std::string> texts;
    for (int month = 1; month <= 12; ++month) texts.push_back(monthName(month, true));
    return texts;
}

}  // namespace

// Takes the offered files, domains and present hosts from the book once, at construction; changing
// sets later reuses them. The controls must all exist before showSet() runs at the end, since it
// writes to each of them without a null check.
FilterDlg::FilterDlg(wxWindow* parent, RecordBook& edited)
    : wxDialog(parent, wxID_ANY, "Filter", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      book(edited),
      editor(edited),
      offeredFiles(namesOf(edited.fileIds, fileNames)),
      offeredDomains(namesOf(domainIdsInForce(edited), domainNames)),
      presentHosts(hostsPresent(edited)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(makeSetRow(), 0, wxEXPAND | wxALL, 8);
    auto* allRow = new wxBoxSizer(wxHORIZONTAL);
    addBox(allRow, FilterBox::All, IdAll, "All");
    column->Add(allRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(makeListColumn("Files", IdIncludeFiles, "Include Files", IdExcludeFiles, "Exclude Files", fileList,
                              IdFiles), 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(makeListColumn("HTTP codes", IdIncludeCodes, "Include HTTP codes", IdExcludeCodes,
                              "Exclude HTTP codes", codeList, IdCodes), 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(makeListColumn("Domains", IdIncludeDomains, "Include Domains", IdExcludeDomains, "Exclude Domains",
                              domainList, IdDomains), 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(makeListColumn("Virtual hosts", IdIncludeHosts, "Include Hosts", IdExcludeHosts, "Exclude Hosts",
                              hostList, IdHosts), 1, wxEXPAND);
    column->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    // The classic boxes on the left, who sent the hits on the right; the
    // controls are made in reading order, which is their tab order.
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* others = new wxBoxSizer(wxVERTICAL);
    addBox(others, FilterBox::ExcludeImages, IdExcludeImages, "Exclude Images (see Options for extensions)");
    addBox(others, FilterBox::FilesOnly, IdFilesOnly, "Files only (error code 200 - OK)");
    addBox(others, FilterBox::PagesOnly, IdPagesOnly, "Pages only (see Options for extensions)");
    addBox(others, FilterBox::SearchEngineOnly, IdSearchEngineOnly, "Search engine accesses only");
    lower->Add(others, 0, wxEXPAND | wxRIGHT, 12);
    lower->Add(makeVisitorGroup(), 1, wxEXPAND);
    column->Add(lower, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(makeDateRow(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    // Fitting first lets GetSize() below return the size the controls ask for. That is then held
    // to 900 to 1000 wide and 600 to 720 high: a fitted 1100 x 500 would become 1000 x 600.
    SetSizerAndFit(column);
    // Room for the lists, within a 1024x768 screen.
    SetSize(wxSize(std::min(std::max(GetSize().x, 900), 1000), std::min(std::max(GetSize().y, 600), 720)));

    // The code rows are the same for every filter set, so they are filled once here; showSet()
    // changes just their selection.
    codeList->Set(toWxList(codeTexts()));
    // Bound without an id, so ticks from every check box arrive here, including those inside the
    // static boxes, as command events travel up to the dialog. onBox() tells them apart by id.
    Bind(wxEVT_CHECKBOX, &FilterDlg::onBox, this);
    Bind(wxEVT_LISTBOX, &FilterDlg::onListSelection, this);
    Bind(wxEVT_TEXT, &FilterDlg::onCountries, this, IdIncludeCountries);
    Bind(wxEVT_TEXT, &FilterDlg::onCountries, this, IdExcludeCountries);
    Bind(wxEVT_TEXT, &FilterDlg::onDateText, this, IdFrom);
    Bind(wxEVT_TEXT, &FilterDlg::onDateText, this, IdTo);
    Bind(wxEVT_CHOICE, &FilterDlg::onMonth, this, IdMonth);
    Bind(wxEVT_CHOICE, &FilterDlg::onYear, this, IdYear);
    Bind(wxEVT_CHOICE, &FilterDlg::onSetChosen, this, IdSet);
    Bind(wxEVT_BUTTON, &FilterDlg::onNew, this, IdNew);
    Bind(wxEVT_BUTTON, &FilterDlg::onRename, this, IdRename);
    Bind(wxEVT_BUTTON, &FilterDlg::onDelete, this, IdDelete);
    // This handler does not skip the event, so wxDialog's own OK handling does not run. That is
    // what lets a refused entry keep the dialog open.
    Bind(wxEVT_BUTTON, &FilterDlg::onOk, this, wxID_OK);
    showSet();
}

// The choice starts empty; fillSetNames() gives it its rows once the rest of the dialog is built.
wxSizer* FilterDlg::makeSetRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Filter set:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    setChoice = new wxChoice(this, IdSet, wxDefaultPosition, wxSize(240, -1));
    row->Add(setChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    row->Add(new wxButton(this, IdNew, "New"), 0, wxRIGHT, 4);
    row->Add(new wxButton(this, IdRename, "Rename"), 0, wxRIGHT, 4);
    row->Add(new wxButton(this, IdDelete, "Delete"));
    return row;
}

// Builds one group: the include box, the exclude box and the list both refer to. The list
// parameter is a reference to a member pointer, so the call also sets fileList, codeList,
// domainList or hostList.
wxSizer* FilterDlg::makeListColumn(const char* title, int includeId, const char* include, int excludeId,
                                   const char* exclude, wxListBox*& list, int listId) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, title);
    // Translates a control id into its flag. The default stands for IdExcludeHosts, so a further
    // column needs cases of its own; otherwise its boxes would take over the ExcludeHosts entry in
    // the boxes array.
    const auto pair = [](int id) {
        switch (id) {
            case IdIncludeFiles: return FilterBox::IncludeFiles;
            case IdExcludeFiles: return FilterBox::ExcludeFiles;
            case IdIncludeCodes: return FilterBox::IncludeCodes;
            case IdExcludeCodes: return FilterBox::ExcludeCodes;
            case IdIncludeDomains: return FilterBox::IncludeDomains;
            case IdExcludeDomains: return FilterBox::ExcludeDomains;
            case IdIncludeHosts: return FilterBox::IncludeHosts;
            default: return FilterBox::ExcludeHosts;
        }
    };
    addBox(group, pair(includeId), includeId, include);
    addBox(group, pair(excludeId), excludeId, exclude);
    // The extended style allows several rows to be selected with Ctrl and Shift, which
    // selectItems() and selectedItems() depend on.
    list = new wxListBox(group->GetStaticBox(), listId, wxDefaultPosition, wxSize(190, 210), 0, nullptr,
                         wxLB_EXTENDED | wxLB_HSCROLL | wxLB_NEEDED_SB);
    group->Add(list, 1, wxEXPAND | wxTOP, 4);
    return group;
}

// Makes the range's check box, pickers and text fields together; applyEnabling() later switches
// the pickers and fields as one.
wxSizer* FilterDlg::makeDateRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    addBox(row, FilterBox::DateRange, IdDateRange, "Date range");
    monthChoice = new wxChoice(this, IdMonth);
    monthChoice->Set(toWxList(monthTexts()));
    yearChoice = new wxChoice(this, IdYear);
    // writePickers() and onYear() convert by adding or subtracting Date::YearBase, so the choices
    // have to start at that year and run on without gaps.
    yearChoice->Set(toWxList(FilterForm::yearChoices(Date::today())));
    fromBox = new wxTextCtrl(this, IdFrom, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    toBox = new wxTextCtrl(this, IdTo, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    row->Add(monthChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    row->Add(yearChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "From"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    row->Add(fromBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "To"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    row->Add(toBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    return row;
}

// Groups the crawler boxes, the two country fields and the two rows of agent classes in one static
// box.
wxSizer* FilterDlg::makeVisitorGroup() {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Visitors");
    // Passed on explicitly because the check boxes go into plain nested sizers, from which
    // addBox() cannot find the static box; it would make the dialog their parent instead.
    wxWindow* inside = group->GetStaticBox();
    auto* crawlers = new wxBoxSizer(wxHORIZONTAL);
    addBox(crawlers, FilterBox::ExcludeCrawlers, IdExcludeCrawlers, "Exclude crawlers", inside);
    crawlers->AddSpacer(16);
    addBox(crawlers, FilterBox::CrawlersOnly, IdCrawlersOnly, "Crawlers only (AI crawlers included)", inside);
    group->Add(crawlers, 0, wxALL, 4);

    auto* countries = new wxFlexGridSizer(2, 4, 6);
    includeCountryText = new wxTextCtrl(inside, IdIncludeCountries, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    excludeCountryText = new wxTextCtrl(inside, IdExcludeCountries, wxEmptyString, wxDefaultPosition, wxSize(220, -1));
    includeCountryText->SetHint("e.g. DE, FR, Private network");
    countries->Add(new wxStaticText(inside, wxID_ANY, "Include countries:"), 0, wxALIGN_CENTER_VERTICAL);
    countries->Add(includeCountryText, 1, wxEXPAND);
    countries->Add(new wxStaticText(inside, wxID_ANY, "Exclude countries:"), 0, wxALIGN_CENTER_VERTICAL);
    countries->Add(excludeCountryText, 1, wxEXPAND);
    // The column of text fields takes the spare width, while the labels keep theirs.
    countries->AddGrowableCol(1);
    group->Add(countries, 0, wxEXPAND | wxALL, 4);
    group->Add(makeClassRow(inside, true), 0, wxLEFT | wxRIGHT | wxTOP, 4);
    group->Add(makeClassRow(inside, false), 0, wxALL, 4);
    return group;
}

// Makes one check box per agent class and stores it under the class number, in the include or the
// exclude array.
wxSizer* FilterDlg::makeClassRow(wxWindow* parent, bool include) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, include ? "Include agents:" : "Exclude agents:", wxDefaultPosition,
                              wxSize(110, -1)),
             0, wxALIGN_CENTER_VERTICAL);
    auto& row_boxes = include ? includeClassBoxes : excludeClassBoxes;
    // Ids run on from the row's first one, so onClassBox() can subtract to get the class back: in
    // the include row, id 1092 is class 2.
    const int first = include ? IdIncludeClassFirst : IdExcludeClassFirst;
    for (int c = 0; c < AgentClassCount; ++c) {
        auto* check = new wxCheckBox(parent, first + c, agentClassName(static_cast<AgentClass>(c)));
        row->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        row_boxes[static_cast<std::size_t>(c)] = check;
    }
    return row;
}

// Makes a check box and files it under its flag. readControls() and writeBoxes() walk the whole
// array without null checks, so every FilterBox value needs one call of this during construction,
// and a second call for the same flag would replace the first box.
wxCheckBox* FilterDlg::addBox(wxSizer* sizer, FilterBox box, int id, const char* label, wxWindow* parent) {
    auto* staticBox = dynamic_cast<wxStaticBoxSizer*>(sizer);
    // Without a given parent, a box in a static box sizer becomes a child of that static box, and
    // any other a child of the dialog.
    if (parent == nullptr) parent = staticBox ? static_cast<wxWindow*>(staticBox->GetStaticBox()) : this;
    auto* check = new wxCheckBox(parent, id, label);
    const auto* line = dynamic_cast<wxBoxSizer*>(sizer);
    // wxStaticBoxSizer derives from wxBoxSizer, so this cast succeeds for groups too and the
    // orientation decides. In a row the box is centred, and the border of 2 has no side to act on;
    // in a column it becomes a gap below.
    const bool across = line != nullptr && line->GetOrientation() == wxHORIZONTAL;
    sizer->Add(check, 0, across ? static_cast<int>(wxALIGN_CENTER_VERTICAL) : static_cast<int>(wxBOTTOM), 2);
    boxes[static_cast<std::size_t>(box)] = check;
    return check;
}

// Loads the editor's shown set into form and from there into the controls. form.show() has to come
// first, as the rest reads form. Each list gets its rows before its selection, because setting
// rows drops the selection, and enabling comes last, because it looks at the finished controls.
void FilterDlg::showSet() {
    fillSetNames();
    form.show(editor.shownSet(), offeredFiles, offeredDomains, dateOrder(), presentHosts);
    // A host of the set that no hit names any more stays offered, so OK keeps it.
    offeredHosts = presentHosts;
    for (const std::string& host : form.hosts) {
        if (std::find(offeredHosts.begin(), offeredHosts.end(), host) == offeredHosts.end()) offeredHosts.push_back(host);
    }
    // Puts hosts added from the set among the others. It must happen before the list is filled,
    // since selections are matched to this vector by row.
    std::sort(offeredHosts.begin(), offeredHosts.end());
    // ChangeValue(), unlike SetValue(), sends no text event. Otherwise merely showing a set would
    // run onCountries() and mark it as modified.
    includeCountryText->ChangeValue(wxString::FromUTF8(form.includeCountries));
    excludeCountryText->ChangeValue(wxString::FromUTF8(form.excludeCountries));
    for (int c = 0; c < AgentClassCount; ++c) {
        includeClassBoxes[static_cast<std::size_t>(c)]->SetValue(form.classChecked(true, c));
        excludeClassBoxes[static_cast<std::size_t>(c)]->SetValue(form.classChecked(false, c));
    }
    writeBoxes(form);
    writePickers(form);
    fromBox->ChangeValue(toWx(form.from));
    toBox->ChangeValue(toWx(form.to));
    fileList->Set(toWxList(offeredFiles));
    domainList->Set(toWxList(offeredDomains));
    selectItems(fileList, offeredFiles, form.files);
    selectItems(domainList, offeredDomains, form.domains);
    selectItems(codeList, offeredCodes(), form.codes);
    // The rows show hostChoiceText(), which may differ from the host itself, so the selection
    // below is worked out from offeredHosts and not from the texts.
    std::vector<std::string> hostTexts;
    for (const std::string& host : offeredHosts) hostTexts.push_back(hostChoiceText(host));
    hostList->Set(toWxList(hostTexts));
    selectItems(hostList, offeredHosts, form.hosts);
    applyEnabling();
}

// Replacing the rows clears the choice, so the shown set has to be selected again afterwards.
void FilterDlg::fillSetNames() {
    setChoice->Set(toWxList(editor.names()));
    setChoice->SetSelection(editor.shownIndex());
}

// Starts from a copy of form and overlays what the controls hold, so state that has no field read
// here, such as the picked month and year, carries over. The form member stays as it is; handlers
// that want the result kept assign it themselves.
FilterForm FilterDlg::readControls() const {
    FilterForm read = form;
    for (int i = 0; i < FilterBoxCount; ++i) {
        read.set(static_cast<FilterBox>(i), boxes[static_cast<std::size_t>(i)]->GetValue());
    }
    read.from = fromWx(fromBox->GetValue());
    read.to = fromWx(toBox->GetValue());
    read.files = selectedItems(fileList, offeredFiles);
    read.domains = selectedItems(domainList, offeredDomains);
    read.codes = selectedItems(codeList, offeredCodes());
    read.hosts = selectedItems(hostList, offeredHosts);
    // UTF-8 in both directions, matching FromUTF8() in showSet(), so a country name with accents
    // comes back unchanged whatever the locale.
    read.includeCountries = includeCountryText->GetValue().ToStdString(wxConvUTF8);
    read.excludeCountries = excludeCountryText->GetValue().ToStdString(wxConvUTF8);
    for (int c = 0; c < AgentClassCount; ++c) {
        read.setClass(true, c, includeClassBoxes[static_cast<std::size_t>(c)]->GetValue());
        read.setClass(false, c, excludeClassBoxes[static_cast<std::size_t>(c)]->GetValue());
    }
    return read;
}

// Setting a check box from code sends no event, so this does not lead back into onBox().
void FilterDlg::writeBoxes(const FilterForm& shown) {
    for (int i = 0; i < FilterBoxCount; ++i) {
        boxes[static_cast<std::size_t>(i)]->SetValue(shown.checked(static_cast<FilterBox>(i)));
    }
}

// Zero means that no month or year is picked and leaves the picker blank. Month 3 selects row 2,
// and the year Date::YearBase selects row 0.
void FilterDlg::writePickers(const FilterForm& shown) {
    monthChoice->SetSelection(shown.month() == 0 ? wxNOT_FOUND : shown.month() - 1);
    yearChoice->SetSelection(shown.year() == 0 ? wxNOT_FOUND : shown.year() - Date::YearBase);
}

// Asks the form's rules about what the controls show at this moment, not about the stored form. A
// disabled list keeps its selection and is still read by readControls(), so unticking and ticking
// a box again does not lose the rows chosen.
void FilterDlg::applyEnabling() {
    const FilterForm shown = readControls();
    fileList->Enable(shown.filesEnabled());
    domainList->Enable(shown.domainsEnabled());
    codeList->Enable(shown.codesEnabled());
    hostList->Enable(shown.hostsEnabled());
    for (wxWindow* control : {static_cast<wxWindow*>(monthChoice), static_cast<wxWindow*>(yearChoice),
                              static_cast<wxWindow*>(fromBox), static_cast<wxWindow*>(toBox)}) {
        control->Enable(shown.datesEnabled());
    }
}

// Gives no value when the name dialog is cancelled; an empty entry is passed on like any other
// text. The cast is needed because a parent window must be non-const, although this method leaves
// the dialog's own state alone.
std::optional<std::string> FilterDlg::askName() const {
    FilterSetNameDlg dialog(const_cast<FilterDlg*>(this));
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.name();
}

void FilterDlg::tell(const std::string& text) const { messages().tell(text); }

// Serves all check boxes. Class boxes live in arrays of their own, not in boxes, so they are sent
// to onClassBox() before the search; an id found nowhere changes nothing.
void FilterDlg::onBox(wxCommandEvent& event) {
    const int id = event.GetId();
    if ((id >= IdIncludeClassFirst && id < IdIncludeClassFirst + AgentClassCount) ||
        (id >= IdExcludeClassFirst && id < IdExcludeClassFirst + AgentClassCount)) {
        onClassBox(event);
        return;
    }
    for (int i = 0; i < FilterBoxCount; ++i) {
        if (boxes[static_cast<std::size_t>(i)]->GetId() != event.GetId()) continue;
        // The order matters: the controls are read first so that typed dates, countries and list
        // selections reach form. click() then applies the rules for this box, and writeBoxes()
        // shows whatever other boxes it changed.
        form = readControls();
        form.click(static_cast<FilterBox>(i), event.IsChecked());
        writeBoxes(form);
        editor.markModified();
        applyEnabling();
        return;
    }
}

// Marking is enough here: the selected rows themselves are collected by readControls() when
// another set is chosen or OK is pressed.
void FilterDlg::onListSelection(wxCommandEvent&) { editor.markModified(); }

// Follows the same steps as onBox(), but rewrites both class rows as well, since a click in one
// row may alter the form's state for the other.
void FilterDlg::onClassBox(wxCommandEvent& event) {
    const int id = event.GetId();
    // onBox() has already checked that the id lies in one of the two ranges, so one comparison
    // tells them apart: 1097 is not below 1095 and therefore means exclude, class 2.
    const bool include = id < IdExcludeClassFirst;
    form = readControls();
    form.clickClass(include, id - (include ? IdIncludeClassFirst : IdExcludeClassFirst), event.IsChecked());
    writeBoxes(form);
    for (int c = 0; c < AgentClassCount; ++c) {
        includeClassBoxes[static_cast<std::size_t>(c)]->SetValue(form.classChecked(true, c));
        excludeClassBoxes[static_cast<std::size_t>(c)]->SetValue(form.classChecked(false, c));
    }
    editor.markModified();
    applyEnabling();
}

// Runs at each change of the text. The new text is already in form after reading; handing it to
// typeCountries() lets the form's rules respond, and the check boxes then show the result. The
// text fields are not written back, so the cursor stays where the user is typing.
void FilterDlg::onCountries(wxCommandEvent& event) {
    form = readControls();
    const bool include = event.GetId() == IdIncludeCountries;
    form.typeCountries(include, include ? form.includeCountries : form.excludeCountries);
    writeBoxes(form);
    editor.markModified();
    applyEnabling();
}

// A date typed, picked from the month or year list, is a change of the set:
// choosing another set applies it first instead of dropping it.
void FilterDlg::onDateText(wxCommandEvent&) { editor.markModified(); }

// Picker row 0 is January, hence the added one. The form works out the new dates, which go back
// into the fields through ChangeValue(); as that sends no text event, onDateText() does not run
// and the set is marked as modified here.
void FilterDlg::onMonth(wxCommandEvent& event) {
    form = readControls();
    form.chooseMonth(event.GetSelection() + 1, Date::today(), dateOrder());
    editor.markModified();
    writePickers(form);
    fromBox->ChangeValue(toWx(form.from));
    toBox->ChangeValue(toWx(form.to));
}

// The counterpart of onMonth(): picker row 0 is Date::YearBase, so row 3 means three years after
// it.
void FilterDlg::onYear(wxCommandEvent& event) {
    form = readControls();
    form.chooseYear(Date::YearBase + event.GetSelection(), Date::today(), dateOrder());
    editor.markModified();
    writePickers(form);
    fromBox->ChangeValue(toWx(form.from));
    toBox->ChangeValue(toWx(form.to));
}

// Hands the editor the controls' contents together with the row wanted, so edits to the set being
// left are judged before the switch.
void FilterDlg::onSetChosen(wxCommandEvent& event) {
    if (auto refusal = editor.choose(event.GetSelection(), readControls(), dateOrder())) {
        tell(*refusal);
        // The choice control already displays the row the user clicked. On a refusal it is put
        // back to the set whose values are still in the controls.
        setChoice->SetSelection(editor.shownIndex());
        return;
    }
    showSet();
}

void FilterDlg::onNew(wxCommandEvent&) {
    const std::optional<std::string> name = askName();
    // No value means the name dialog was cancelled, and nothing changes.
    if (!name) return;
    if (auto refusal = editor.addNew(*name)) {
        tell(*refusal);
        return;
    }
    showSet();
}

void FilterDlg::onRename(wxCommandEvent&) {
    form = readControls();
    const std::optional<std::string> name = askName();
    if (!name) return;
    if (auto refusal = editor.rename(*name)) {
        tell(*refusal);
        return;
    }
    // Refills the names alone. showSet() would reload every control from the editor and overwrite
    // edits that it has not been given yet.
    fillSetNames();
}

// A refusal is looked for before the question, so the user is not asked to confirm a deletion that
// would then be turned down.
void FilterDlg::onDelete(wxCommandEvent&) {
    if (auto refusal = editor.deleteRefusal()) {
        tell(*refusal);
        return;
    }
    // Any answer other than Yes leaves the set in place.
    if (messages().ask(editor.deleteQuestion(), Buttons::YesNo) != Answer::Yes) return;
    editor.deleteShown();
    showSet();
}

// Passes the controls, the date order and the book to the editor in one step. If the editor
// refuses, its reason is shown and the dialog stays open with the entries as they were.
void FilterDlg::onOk(wxCommandEvent&) {
    if (auto refusal = editor.confirm(readControls(), dateOrder(), book)) {
        tell(*refusal);
        return;
    }
    endDialog(*this, wxID_OK);
}

}  // namespace trawlex
