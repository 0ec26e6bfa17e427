// "Filter": edits deep copies of the document's filter sets and chooses the
// current one. The rules live in FilterForm and FilterSetEditor; this class
// moves their state into and out of the controls.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "filters/FilterForm.h"
#include "commands/FilterSetEditor.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxSizer;
class wxTextCtrl;

namespace trawlex {

class RecordBook;

// Keeps three layers in step: the controls, form and editor. Most handlers read the controls into
// form, let its rules act and write the outcome back; the editor receives the form when another
// set is chosen or OK is pressed. Anything that rewrites controls without reading them first drops
// what the user has just entered.
class FilterDlg : public wxDialog {
public:
    // The plain ids follow no pattern that code could compute with, so onBox() finds a flag by
    // searching the boxes array for the id.
    enum Id {
        IdSet = 1033,
        IdNew = 1036,
        IdRename = 1037,
        IdDelete = 1038,
        IdAll = 1022,
        IdIncludeFiles = 1024,
        IdExcludeFiles = 1035,
        IdFiles = 1026,
        IdIncludeCodes = 1008,
        IdExcludeCodes = 1009,
        IdCodes = 1006,
        IdIncludeDomains = 1025,
        IdExcludeDomains = 1032,
        IdDomains = 1034,
        IdExcludeImages = 1000,
        IdFilesOnly = 1050,
        IdPagesOnly = 1051,
        IdSearchEngineOnly = 1054,
        IdDateRange = 1027,
        IdMonth = 1028,
        IdYear = 1029,
        IdFrom = 1030,
        IdTo = 1031,
        IdIncludeHosts = 1080,
        IdExcludeHosts = 1081,
        IdHosts = 1082,
        IdExcludeCrawlers = 1083,
        IdCrawlersOnly = 1084,
        IdIncludeCountries = 1085,
        IdExcludeCountries = 1086,
        // The two class ranges start five apart, so an AgentClassCount above 5 would make them
        // overlap and onClassBox() would mistake include boxes for exclude ones.
        IdIncludeClassFirst = 1090,  // + the agent class, Person to Unknown
        IdExcludeClassFirst = 1095,
    };

    // The book is kept by reference and must outlive the dialog.
    FilterDlg(wxWindow* parent, RecordBook& book);

    // The control of a check box, by the flag it edits.
    wxCheckBox* checkBox(FilterBox box) const { return boxes[static_cast<std::size_t>(box)]; }
    // The class number is used as an index without a check, so it must lie between 0 and
    // AgentClassCount - 1.
    wxCheckBox* classBox(bool include, int agentClass) const {
        return (include ? includeClassBoxes : excludeClassBoxes)[static_cast<std::size_t>(agentClass)];
    }
    wxListBox* hostsList() const { return hostList; }
    wxListBox* codesList() const { return codeList; }
    wxTextCtrl* countriesField(bool include) const { return include ? includeCountryText : excludeCountryText; }
    wxTextCtrl* fromField() const { return fromBox; }
    wxTextCtrl* toField() const { return toBox; }
    wxChoice* monthPicker() const { return monthChoice; }
    wxChoice* setPicker() const { return setChoice; }
    // Read access to the editor; edits still sitting in the controls are not part of it until a
    // set change or OK hands them over.
    const FilterSetEditor& sets() const { return editor; }

private:
    wxSizer* makeSetRow();
    // list is an output: it receives the list box made for the column.
    wxSizer* makeListColumn(const char* title, int includeId, const char* include, int excludeId,
                            const char* exclude, wxListBox*& list, int listId);
    wxSizer* makeDateRow();
    wxSizer* makeVisitorGroup();
    wxSizer* makeClassRow(wxWindow* parent, bool include);
    // With a null parent, the sizer decides which window owns the box.
    wxCheckBox* addBox(wxSizer* sizer, FilterBox box, int id, const char* label, wxWindow* parent = nullptr);

    void showSet();
    void fillSetNames();
    // Returns a merged copy and leaves form untouched.
    FilterForm readControls() const;
    void writeBoxes(const FilterForm& form);
    void writePickers(const FilterForm& form);
    void applyEnabling();
    std::optional<std::string> askName() const;
    void tell(const std::string& text) const;

    void onBox(wxCommandEvent& event);
    void onListSelection(wxCommandEvent& event);
    void onClassBox(wxCommandEvent& event);
    void onCountries(wxCommandEvent& event);
    void onDateText(wxCommandEvent& event);
    void onMonth(wxCommandEvent& event);
    void onYear(wxCommandEvent& event);
    void onSetChosen(wxCommandEvent& event);
    void onNew(wxCommandEvent& event);
    void onRename(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    RecordBook& book;
    FilterSetEditor editor;
    FilterForm form;  // the pickers' state between choices
    // Row i of the file list stands for entry i here, so the vector must not be reordered while
    // the list is shown.
    std::vector<std::string> offeredFiles;
    std::vector<std::string> offeredDomains;
    std::vector<std::string> presentHosts;  // named by the book's hits
    std::vector<std::string> offeredHosts;  // those and the shown set's own, sorted
    // Indexed by the FilterBox value. The pointers do not own anything: the controls are child
    // windows, destroyed along with the dialog.
    std::array<wxCheckBox*, FilterBoxCount> boxes{};
    wxChoice* setChoice = nullptr;
    wxListBox* fileList = nullptr;
    wxListBox* codeList = nullptr;
    wxListBox* domainList = nullptr;
    wxListBox* hostList = nullptr;
    wxTextCtrl* includeCountryText = nullptr;
    wxTextCtrl* excludeCountryText = nullptr;
    // Indexed by the agent class number, and separate from boxes because these ticks go through
    // the form's class methods.
    std::array<wxCheckBox*, AgentClassCount> includeClassBoxes{};
    std::array<wxCheckBox*, AgentClassCount> excludeClassBoxes{};
    wxChoice* monthChoice = nullptr;
    wxChoice* yearChoice = nullptr;
    wxTextCtrl* fromBox = nullptr;
    wxTextCtrl* toBox = nullptr;
};

}  // namespace trawlex
