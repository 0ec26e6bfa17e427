/*
 * Edits the program's options through a form object that stands between the controls and the
 * stored settings. The constructor lays out the groups, fills them from form and binds the
 * buttons. Each button handler first takes the fields into form; the defaults and browse handlers
 * then change form and show it again, while OK checks it and applies it. Since apply() is called
 * from OK alone, cancelling discards whatever was entered.
 */
#include "desktop/dialogs/OptionsDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace trawlex {

// layOut() has to come before showForm(), which writes to the controls without null checks. 147 is
// the dialog's window id.
OptionsDlg::OptionsDlg(wxWindow* parent) : wxDialog(parent, 147, "Trawlex Options") {
    layOut();
    showForm();
    Bind(wxEVT_BUTTON, &OptionsDlg::onDefaults, this, IdDefaults);
    Bind(wxEVT_BUTTON, &OptionsDlg::onBrowse, this, IdBrowse);
    Bind(wxEVT_BUTTON, &OptionsDlg::onBrowseGeoDatabase, this, IdBrowseGeoDatabase);
    Bind(wxEVT_BUTTON, &OptionsDlg::onOk, this, wxID_OK);
}

// Two columns above a shared button row. The groups are made in reading order, and the order in
// which controls are created is also their tab order.
void OptionsDlg::layOut() {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(dateFormatGroup(), 0, wxEXPAND | wxALL, 10);
    top->Add(extensionsGroup(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(searchEngineGroup(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(resolutionGroup(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(geoDatabaseGroup(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    checkViewBox = new wxCheckBox(this, IdCheckViewQuestion,
                                  "Show warning on entering a Record View with\n"
                                  "an excessive number of records to be displayed");
    top->Add(checkViewBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    columns->Add(top, 0, wxEXPAND);
    columns->Add(layoutGroup(), 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(columns, 0, wxEXPAND);
    whole->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxBOTTOM, 10);
    // Fitting comes before centring, as the position depends on the final size.
    SetSizerAndFit(whole);
    CentreOnParent();
}

wxSizer* OptionsDlg::dateFormatGroup() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Date format:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    // The position in these arrays is the value kept in form.dateFormat: 0 is dd/mm/yy, 1 is
    // yy/mm/dd and 2 is mm/dd/yy. Reordering them would change what a stored setting means.
    const int ids[] = {IdDayMonthYear, IdYearMonthDay, IdMonthDayYear};
    const char* labels[] = {"dd/mm/yy", "yy/mm/dd", "mm/dd/yy"};
    for (int i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first button starts a group and the following ones join it, so exactly
        // one of the three can be on.
        dateButtons[i] = new wxRadioButton(this, ids[i], labels[i], wxDefaultPosition, wxDefaultSize,
                                           i == 0 ? wxRB_GROUP : 0);
        row->Add(dateButtons[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    }
    return row;
}

wxSizer* OptionsDlg::extensionsGroup() {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Comma separated file extensions lists (no spaces or dots)");
    auto* fields = new wxFlexGridSizer(2, 6, 8);
    pageText = new wxTextCtrl(box->GetStaticBox(), IdPageExtensions, "", wxDefaultPosition, wxSize(300, -1));
    imageText = new wxTextCtrl(box->GetStaticBox(), IdImageExtensions);
    fields->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Page extensions:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(pageText, 1, wxEXPAND);
    fields->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Image extensions:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(imageText, 1, wxEXPAND);
    // The second column grows, so the image field becomes as wide as the page field although only
    // the latter is given a width.
    fields->AddGrowableCol(1);
    box->Add(fields, 0, wxEXPAND | wxALL, 6);
    box->Add(new wxButton(box->GetStaticBox(), IdDefaults, "Defaults"), 0, wxALIGN_RIGHT | wxALL, 6);
    return box;
}

wxSizer* OptionsDlg::searchEngineGroup() {
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Search engine file");
    searchEngineText = new wxTextCtrl(box->GetStaticBox(), IdSearchEngineFile);
    box->Add(searchEngineText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    box->Add(new wxButton(box->GetStaticBox(), IdBrowse, "Browse"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    return box;
}

wxSizer* OptionsDlg::resolutionGroup() {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Domain name resolution");
    wxWindow* inside = box->GetStaticBox();
    // As with the date formats, the index is the stored value: 0 for none, 1 for partial and 2 for
    // full resolution.
    const int ids[] = {IdNoResolution, IdPartialResolution, IdFullResolution};
    const char* labels[] = {"No domain resolution", "Partial domain resolution", "Full domain resolution"};
    const char* examples[] = {
        nullptr,
        "e.g. www.example.com and doit.example.com both become example.com",
        "e.g. www.example.com and www.example.co.uk both become example",
    };
    for (int i = 0; i < 3; ++i) {
        resolutionButtons[i] =
            new wxRadioButton(inside, ids[i], labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        box->Add(resolutionButtons[i], 0, wxLEFT | wxRIGHT | wxTOP, 6);
        // The first entry has no example, and its null pointer must not reach wxStaticText.
        if (examples[i]) box->Add(new wxStaticText(inside, wxID_ANY, examples[i]), 0, wxLEFT | wxRIGHT, 30);
    }
    box->Add(new wxStaticText(inside, wxID_ANY, "Use this domain name resolution with care - see notes in Options in Help."),
             0, wxALL, 6);
    return box;
}

wxSizer* OptionsDlg::geoDatabaseGroup() {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Country database (MMDB file; empty for the one installed)");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    geoDatabaseText = new wxTextCtrl(box->GetStaticBox(), IdGeoDatabase);
    row->Add(geoDatabaseText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    row->Add(new wxButton(box->GetStaticBox(), IdBrowseGeoDatabase, "Browse"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    box->Add(row, 0, wxEXPAND);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "e.g. GeoLite2 Country or City, DB-IP; used by the Country and City columns"),
             0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    return box;
}

// Holds everything that affects how log files are read, in a column of its own to keep the dialog
// from growing too tall.
wxSizer* OptionsDlg::layoutGroup() {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Reading logs");
    wxWindow* inside = box->GetStaticBox();
    box->Add(new wxStaticText(inside, wxID_ANY, "Log layout:"), 0, wxLEFT | wxRIGHT | wxTOP, 6);
    layoutChoice = new wxChoice(inside, IdLogLayout);
    // Rows follow LogLayoutChoices, and form.logLayout is a row number, so the order of that table
    // is part of the setting's meaning.
    for (const LogLayoutChoice& choice : LogLayoutChoices) layoutChoice->Append(choice.label);
    box->Add(layoutChoice, 0, wxEXPAND | wxALL, 6);
    box->Add(new wxStaticText(inside, wxID_ANY,
                              "Own layout string (Apache LogFormat or nginx log_format);\n"
                              "Automatic also tries it:"),
             0, wxLEFT | wxRIGHT, 6);
    ownLayoutText = new wxTextCtrl(inside, IdOwnLogLayout, "", wxDefaultPosition, wxSize(360, -1));
    box->Add(ownLayoutText, 0, wxEXPAND | wxALL, 6);
    box->Add(new wxStaticText(inside, wxID_ANY, "Times of hits (and dates typed) in:"), 0, wxLEFT | wxRIGHT | wxTOP, 6);
    const wxString zones[] = {"as written", "UTC", "Europe/London", "Europe/Berlin", "America/New_York"};
    // The box is editable, so the zones are suggestions and another name can be typed;
    // takeFields() therefore reads the text and not a row. The count of 5 must match the array
    // above.
    zoneBox = new wxComboBox(inside, IdTimeZone, "", wxDefaultPosition, wxDefaultSize, 5, zones);
    box->Add(zoneBox, 0, wxEXPAND | wxALL, 6);
    forwardedBox = new wxCheckBox(inside, IdForwardedFor,
                                  "Behind a proxy: take the client from the first\n"
                                  "address of X-Forwarded-For where the layout has it");
    box->Add(forwardedBox, 0, wxALL, 6);
    box->Add(new wxStaticText(inside, wxID_ANY,
                              "Virtual host by log file name, for logs that name none\n"
                              "(PATTERN=HOST, * and ? in patterns, separated by ;):"),
             0, wxLEFT | wxRIGHT | wxTOP, 6);
    hostPatternsText = new wxTextCtrl(inside, IdHostPatterns, "", wxDefaultPosition, wxSize(360, -1));
    // A hint appears just while the field is empty and is not part of its value, so it cannot end
    // up in the options.
    hostPatternsText->SetHint("e.g. shop-*.log=shop.example; blog-*.log=blog.example");
    box->Add(hostPatternsText, 0, wxEXPAND | wxALL, 6);
    return box;
}

// Writes the whole form to the controls, replacing anything not yet taken from them. dateFormat
// and domainResolution are used as array indexes without a check, so both must lie between 0 and
// 2.
void OptionsDlg::showForm() {
    dateButtons[form.dateFormat]->SetValue(true);
    pageText->ChangeValue(form.pageExtensions);
    imageText->ChangeValue(form.imageExtensions);
    searchEngineText->ChangeValue(form.searchEngineFile);
    resolutionButtons[form.domainResolution]->SetValue(true);
    checkViewBox->SetValue(form.checkViewQuestion);
    geoDatabaseText->ChangeValue(form.geoDatabase);
    layoutChoice->SetSelection(form.logLayout);
    // The own layout, the time zone and the host patterns are UTF-8 in form. takeFields() reads
    // them back with the same encoding, and the two sides must stay matched.
    ownLayoutText->ChangeValue(wxString::FromUTF8(form.ownLogLayout));
    zoneBox->SetValue(wxString::FromUTF8(form.timeZone));
    forwardedBox->SetValue(form.clientFromForwardedFor);
    hostPatternsText->ChangeValue(wxString::FromUTF8(form.virtualHostPatterns));
}

// The reverse of showForm(): copies every control into form without judging the values, which is
// left to valid().
void OptionsDlg::takeFields() {
    for (int i = 0; i < 3; ++i) {
        // If no button of a group were on, form would keep its earlier value.
        if (dateButtons[i]->GetValue()) form.dateFormat = i;
        if (resolutionButtons[i]->GetValue()) form.domainResolution = i;
    }
    form.pageExtensions = pageText->GetValue().ToStdString();
    form.imageExtensions = imageText->GetValue().ToStdString();
    form.searchEngineFile = searchEngineText->GetValue().ToStdString();
    form.checkViewQuestion = checkViewBox->GetValue();
    form.geoDatabase = geoDatabaseText->GetValue().ToStdString();
    // GetSelection() gives -1 when nothing is chosen; max() turns that into 0, the first layout,
    // so the stored row is never negative.
    form.logLayout = std::max(0, layoutChoice->GetSelection());
    form.ownLogLayout = ownLayoutText->GetValue().ToStdString(wxConvUTF8);
    form.timeZone = zoneBox->GetValue().ToStdString(wxConvUTF8);
    form.clientFromForwardedFor = forwardedBox->GetValue();
    form.virtualHostPatterns = hostPatternsText->GetValue().ToStdString(wxConvUTF8);
}

void OptionsDlg::onDefaults(wxCommandEvent&) {
    // showForm() rewrites all controls, so without this step edits in the other fields would fall
    // back to their earlier values.
    takeFields();
    form.setDefaultExtensions();
    showForm();
}

void OptionsDlg::onBrowse(wxCommandEvent&) {
    takeFields();
    // Lets the chooser open at the folder and file name currently entered in the field.
    const wxFileName current(form.searchEngineFile);
    // The save style accepts a name that does not exist yet, which an open dialog with
    // wxFD_FILE_MUST_EXIST would reject. No overwrite prompt is requested.
    wxFileDialog chooser(this, "Search engine file", current.GetPath(), current.GetFullName(),
                         "Search engine file (*.txt)|*.txt", wxFD_SAVE);
    // Cancelling needs no redisplay: form was just read from the controls, so both already agree.
    if (chooser.ShowModal() != wxID_OK) return;
    wxFileName chosen(chooser.GetPath());
    // For example, "engines" becomes "engines.txt", while "engines.dat" is left alone.
    if (!chosen.HasExt()) chosen.SetExt("txt");  // the dialog's default extension
    form.browsed(chosen.GetFullPath().ToStdString());
    showForm();
}

void OptionsDlg::onBrowseGeoDatabase(wxCommandEvent&) {
    takeFields();
    const wxFileName current(form.geoDatabase);
    // Unlike the search engine file, the database has to exist already, and the second pattern
    // admits files with another extension.
    wxFileDialog chooser(this, "Country database", current.GetPath(), current.GetFullName(),
                         "MaxMind DB files (*.mmdb)|*.mmdb|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK) return;
    form.geoDatabase = chooser.GetPath().ToStdString();
    showForm();
}

// Takes the fields before the check, so valid() judges what is on the screen.
void OptionsDlg::onOk(wxCommandEvent&) {
    takeFields();
    // A form that is not valid leaves the dialog open with the entries as typed, and nothing is
    // applied.
    if (!form.valid()) return;
    // Keeps what apply() returns, so the result outlasts the closing of the dialog.
    changed = form.apply();
    // EndDialog also closes a dialog shown without a modal loop of its own.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

}  // namespace trawlex
