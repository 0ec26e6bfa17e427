// "Trawlex Options": the date format, the page and image extension lists, the
// search-engine file and the domain-resolution level. Its rules are in
// OptionsForm; this is the window around them.
#pragma once

#include <wx/dialog.h>

#include "commands/OptionsForm.h"

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

namespace trawlex {

class OptionsDlg : public wxDialog {
public:
    enum {
        IdDayMonthYear = 1047,
        IdYearMonthDay = 1049,
        IdMonthDayYear = 1048,
        IdPageExtensions = 1055,
        IdImageExtensions = 1056,
        IdDefaults = 1057,
        IdSearchEngineFile = 1058,
        IdBrowse = 1059,
        IdNoResolution = 1060,
        IdPartialResolution = 1061,
        IdFullResolution = 1046,
        IdCheckViewQuestion = 1053,
        IdGeoDatabase = 1070,
        IdBrowseGeoDatabase = 1071,
    };

    explicit OptionsDlg(wxWindow* parent);

    // After OK: what changed that the caller must act on.
    const OptionsForm::Changes& changes() const { return changed; }

    wxRadioButton* dateFormatButton(int format) const { return dateButtons[format]; }
    wxRadioButton* resolutionButton(int level) const { return resolutionButtons[level]; }
    wxTextCtrl* pageField() const { return pageText; }
    wxTextCtrl* imageField() const { return imageText; }
    wxTextCtrl* searchEngineField() const { return searchEngineText; }
    wxCheckBox* checkViewQuestionBox() const { return checkViewBox; }
    wxTextCtrl* geoDatabaseField() const { return geoDatabaseText; }

private:
    void layOut();
    wxSizer* dateFormatGroup();
    wxSizer* extensionsGroup();
    wxSizer* searchEngineGroup();
    wxSizer* resolutionGroup();
    wxSizer* geoDatabaseGroup();
    void onBrowseGeoDatabase(wxCommandEvent& event);
    void showForm();
    void takeFields();
    void onDefaults(wxCommandEvent& event);
    void onBrowse(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);

    OptionsForm form;
    OptionsForm::Changes changed;
    wxRadioButton* dateButtons[3] = {};
    wxRadioButton* resolutionButtons[3] = {};
    wxTextCtrl* pageText = nullptr;
    wxTextCtrl* imageText = nullptr;
    wxTextCtrl* searchEngineText = nullptr;
    wxTextCtrl* geoDatabaseText = nullptr;
    wxCheckBox* checkViewBox = nullptr;
};

}  // namespace trawlex
