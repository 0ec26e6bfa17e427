// "Trawlex Options": the date format, the page and image extension lists, the
// search-engine file, the domain-resolution level, and how logs are read
// (layout, time zone, client behind a proxy, virtual host by file name). Its rules are in
// OptionsForm; this is the window around them.
#pragma once

#include <wx/dialog.h>

#include "commands/OptionsForm.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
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
        IdGeoDatabase = 1074,
        IdBrowseGeoDatabase = 1075,
        IdLogLayout = 1070,
        IdOwnLogLayout = 1071,
        IdTimeZone = 1072,
        IdForwardedFor = 1073,
        IdHostPatterns = 1076,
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
    wxChoice* logLayoutChoice() const { return layoutChoice; }
    wxTextCtrl* ownLayoutField() const { return ownLayoutText; }
    wxComboBox* timeZoneField() const { return zoneBox; }
    wxCheckBox* forwardedForBox() const { return forwardedBox; }
    wxTextCtrl* hostPatternsField() const { return hostPatternsText; }

private:
    void layOut();
    wxSizer* dateFormatGroup();
    wxSizer* extensionsGroup();
    wxSizer* searchEngineGroup();
    wxSizer* resolutionGroup();
    wxSizer* geoDatabaseGroup();
    void onBrowseGeoDatabase(wxCommandEvent& event);
    wxSizer* layoutGroup();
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
    wxChoice* layoutChoice = nullptr;
    wxTextCtrl* ownLayoutText = nullptr;
    wxComboBox* zoneBox = nullptr;
    wxCheckBox* forwardedBox = nullptr;
    wxTextCtrl* hostPatternsText = nullptr;
};

}  // namespace trawlex
