// Command ids of the program's own commands. Standard commands (New, Open,
// Save, Print, the recent files, Exit, Undo, Cut, Copy, Paste, About) use
// wxWidgets' standard ids so that the framework's own handling applies.
//
// Each command of the program's own has a fixed command number (Read Log is
// 32771, Details 59411 ...). wxWidgets accepts menu and window ids only below
// 32767, so the id a menu item carries is the number less 20000 for the
// 32xxx commands and less 40000 for the 5xxxx ones.
#pragma once

namespace trawlex::cmd {

constexpr int idOf(int number) { return number >= 50000 ? number - 40000 : number - 20000; }
constexpr int numberOf(int id) { return id >= 17000 ? id + 40000 : id + 20000; }

enum : int {
    ReadLog = idOf(32771),
    Filter = idOf(32776),
    RecordView = idOf(32777),
    SummaryView = idOf(32778),
    ShowCodesAsText = idOf(32781),
    DeleteRecords = idOf(32782),
    SortOrder = idOf(32783),
    HelpTopics = idOf(32786),
    ManageViews = idOf(32790),
    Barchart = idOf(32809),
    Options = idOf(32811),
    TotalSummaryView = idOf(32812),
    VisitsView = idOf(32813),
    VisitDetails = idOf(32815),
    PreviousView = idOf(32817),
    NextView = idOf(32818),
    RefreshDatabase = idOf(32822),
    // Following growing logs: commands of this program's own, numbered after
    // the others.
    FollowLog = idOf(32840),
    StopFollowing = idOf(32841),
    Details = idOf(59411),
    // Commands of this program's own beyond the numbered ones.
    ExportView = 13001,
    ExportReport = 13002,
    Find = 13003,
    FindField = 13004,
    ToggleToolBar = idOf(59392),
    ToggleStatusBar = idOf(59393),
    NextPane = idOf(57680),
    PreviousPane = idOf(57681),
};

// Commands of this program's own, with no fixed number: one menu item per
// built-in view (views/BuiltInViews.h), and keeping the view shown as one's own.
enum : int {
    BuiltInViewFirst = 14000,
    BuiltInViewLast = 14099,
    KeepAsOwnView = 14100,
    OpenSampleDatabase = 14150,
};

// The chart pane's child window id.
constexpr int ChartPaneId = idOf(59649);

}  // namespace trawlex::cmd
