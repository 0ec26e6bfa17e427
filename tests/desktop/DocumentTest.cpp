// Opening, saving and starting a new database in the one document, and the
// last document remembered for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/filedlg.h>

#include "book/RecordBook.h"
#include "settings/SettingsStore.h"
#include "desktop/app/MainFrame.h"
#include "desktop/list/MainList.h"
#include "desktop/app/TrawlexDoc.h"
#include "desktop/app/TrawlexDocManager.h"
#include "desktop/app/TrawlexApp.h"
#include "desktop/list/TrawlexView.h"
#include "desktop/app/WxText.h"
#include "support/UiHarness.h"

namespace trawlex {
namespace {

using namespace uitest;

// A file that cannot be opened gives no lines. This shows up later as a wrong number of records,
// since the tests expect 7 from combined.log.
std::vector<std::string> dataLines(const char* name) {
    std::ifstream in(std::string(TRAWLEX_TEST_DATA) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string lastDocPath() {
    std::string path;
    return readText("LastDocPath", path) ? path : std::string("<none>");
}

// Read in binary mode, so that line ends are not translated and two files can be compared byte for
// byte. A missing file gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Document : public ::testing::Test {
protected:
    // Both databases are written anew before each test, because tests move them or save over them.
    // They differ in size, 7 records against 3, so a count tells which one is open.
    void SetUp() override {
        doc().Modify(false);
        site = makeDatabase("site.twx", dataLines("combined.log"));
        small = makeDatabase("small.twx", pageHits(3, 3));
    }
    std::string site;
    std::string small;
};

TEST_F(Document, FileOpenShowsTheDatabaseAndRemembersIt) {
    wxTEST_DIALOG(postCommand(wxID_OPEN), ChooseFile(site));
    EXPECT_EQ(fromWx(doc().GetFilename()), site);
    EXPECT_EQ(book().records.size(), 7u);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_EQ(lastDocPath(), site);
    EXPECT_EQ(fromWx(frame().GetTitle()), "site.twx - Trawlex");
    // The total summary: five lines, no empty item and no totals row.
    EXPECT_EQ(list().GetItemCount(), 5);
    EXPECT_EQ(itemTexts(0).at(0), "Hits");
    EXPECT_EQ(itemTexts(0).at(1), "7");
    EXPECT_EQ(statusText(0), "Ready");
    EXPECT_EQ(statusText(1), "Total Summary");
    // Entry 0 of the file history is the file opened last.
    EXPECT_EQ(app().documents()->GetHistoryFile(0), toWx(site));
}

TEST_F(Document, ADamagedFileIsRefusedAndTheOpenDatabaseKept) {
    ASSERT_TRUE(openDatabase(site));
    std::string bytes = fileBytes(small);
    // Half of a real database begins correctly and then breaks off, while the other file is wrong
    // from its first byte. Both must be refused before anything of the open database is replaced.
    bytes.resize(bytes.size() / 2);
    const std::string damaged = writeFile("damaged.twx", bytes);
    const std::string notADatabase = writeFile("words.twx", "these are not the bytes of a database\n");
    for (const std::string& bad : {damaged, notADatabase}) {
        wxTEST_DIALOG(postCommand(wxID_OPEN), ChooseFile(bad),
                      ExpectMessageContaining(wxOK, bad));
        EXPECT_EQ(fromWx(doc().GetFilename()), site);
        EXPECT_EQ(book().records.size(), 7u);
        EXPECT_EQ(itemTexts(0).at(1), "7");
        EXPECT_EQ(lastDocPath(), site);
    }
}

TEST_F(Document, FileNewEmptiesTheDatabaseButKeepsTheLastDocument) {
    ASSERT_TRUE(openDatabase(site));
    postCommand(wxID_NEW);
    EXPECT_TRUE(book().records.empty());
    EXPECT_TRUE(doc().GetFilename().empty());
    EXPECT_EQ(fromWx(frame().GetTitle()), "Untitled - Trawlex");
    // An untitled database has no path to remember, so the entry keeps the file opened before.
    EXPECT_EQ(lastDocPath(), site);
    EXPECT_EQ(static_cast<std::size_t>(list().GetItemCount()), book().rows.size());
}

TEST_F(Document, UnsavedChangesAreAskedAboutBeforeTheyAreDropped) {
    ASSERT_TRUE(openDatabase(site));
    // The flag alone brings up the question; no record needs to differ.
    doc().Modify(true);
    // Cancel keeps everything; No drops the changes.
    wxTEST_DIALOG(postCommand(wxID_NEW), wxExpectModal<wxMessageDialog>(wxCANCEL));
    EXPECT_EQ(book().records.size(), 7u);
    EXPECT_TRUE(doc().IsModified());
    wxTEST_DIALOG(postCommand(wxID_NEW), wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_TRUE(book().records.empty());
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(Document, SaveWritesTheDatabaseAndShowsReady) {
    ASSERT_TRUE(openDatabase(small));
    const std::string copy = (std::filesystem::path(scratchFolder()) / "copy.twx").string();
    wxTEST_DIALOG(postCommand(wxID_SAVEAS), ChooseFile(copy));
    // Saving a database that was just opened gives the same bytes again, so the two files can be
    // compared whole.
    EXPECT_EQ(fileBytes(copy), fileBytes(small));
    EXPECT_EQ(lastDocPath(), copy);
    EXPECT_EQ(fromWx(doc().GetFilename()), copy);
    EXPECT_EQ(statusText(0), "Ready");

    // Save writes to the document's own file.
    std::filesystem::remove(copy);
    // The copy was removed above, so the bytes compared below can only come from this save. A file
    // that has gone is not taken for one changed by another program: no question is expected.
    doc().Modify(true);
    postCommand(wxID_SAVE);
    EXPECT_EQ(fileBytes(copy), fileBytes(small));
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(Document, SaveAsCancelledOnAnUntitledDatabaseForgetsTheLastDocument) {
    ASSERT_TRUE(openDatabase(site));
    postCommand(wxID_NEW);
    ASSERT_EQ(lastDocPath(), site);
    wxTEST_DIALOG(postCommand(wxID_SAVEAS), ChooseFile("", wxID_CANCEL));
    EXPECT_EQ(lastDocPath(), "");
}

TEST_F(Document, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(openDatabase(small));
    const std::string before = fileBytes(small);
    // The folder does not exist, so the file cannot be created and the save has to fail.
    const std::string blocked = (std::filesystem::path(scratchFolder()) / "no-such-folder" / "x.twx").string();
    bool saved = true;
    // Called directly and not by a command, to get at the return value. saved starts as true, so
    // false can only come from the call.
    wxTEST_DIALOG(saved = doc().OnSaveDocument(toWx(blocked)), ExpectMessageContaining(wxOK, "could not be saved"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(blocked));
    EXPECT_EQ(fileBytes(small), before);
    EXPECT_EQ(fromWx(doc().GetFilename()), small);
}

// Another program (an append by trawlex-cli) replaces the file while the
// desktop holds it open with changes of its own: Save says so and offers
// Save As and Reload, and never writes over the other program's file.
class ChangedOnDisk : public Document {
protected:
    // The order matters: the document must have read small before the other file takes its place,
    // or there would be no change to notice. The rename moves the 7 records of site over small,
    // and site is gone afterwards. theirs is read last, so it holds the new bytes, while the book
    // in memory still has 3 records.
    void SetUp() override {
        Document::SetUp();
        ASSERT_TRUE(openDatabase(small));
        doc().Modify(true);
        std::filesystem::rename(site, small);  // the other program's save
        theirs = fileBytes(small);
    }
    std::string theirs;
};

TEST_F(ChangedOnDisk, CancelLeavesTheirFileAndOurChanges) {
    // The message has three answers: Yes leads to Save As, No reloads the file and Cancel does
    // neither. Each of these tests gives one of them.
    wxTEST_DIALOG(postCommand(wxID_SAVE), ExpectMessageContaining(wxCANCEL, "changed by another program"));
    EXPECT_EQ(fileBytes(small), theirs);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_EQ(book().records.size(), 3u);
}

TEST_F(ChangedOnDisk, ReloadShowsTheirDatabase) {
    wxTEST_DIALOG(postCommand(wxID_SAVE), ExpectMessageContaining(wxNO, "Save this database under another name"));
    EXPECT_EQ(fileBytes(small), theirs);
    // 7 is the other program's count. Our changes are dropped without a second question, and the
    // document counts as unmodified.
    EXPECT_EQ(book().records.size(), 7u);
    EXPECT_FALSE(doc().IsModified());
    // Their file is now the one known: a save after the reload asks nothing.
    doc().Modify(true);
    // No dialog is expected here. If the reload had not taken note of the new file, this save
    // would ask again.
    postCommand(wxID_SAVE);
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(ChangedOnDisk, SaveAsWritesOursElsewhere) {
    const std::string elsewhere = (std::filesystem::path(scratchFolder()) / "ours.twx").string();
    // The expected dialogs are listed in the order they come up: first the message, then the file
    // chooser it leads to.
    wxTEST_DIALOG(postCommand(wxID_SAVE), ExpectMessageContaining(wxYES, "changed by another program"),
                  ChooseFile(elsewhere));
    EXPECT_EQ(fileBytes(small), theirs);
    EXPECT_EQ(fromWx(doc().GetFilename()), elsewhere);
    EXPECT_FALSE(doc().IsModified());
    ASSERT_TRUE(openDatabase(elsewhere));
    // Reading the file back shows that our 3 records were written to it, and not the 7 now in
    // small.
    EXPECT_EQ(book().records.size(), 3u);
}

}  // namespace
}  // namespace trawlex
