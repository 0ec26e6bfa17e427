// The built help book as wxWidgets' help controller reads it: the zip opens
// as a book, and every contents and index entry leads to a page inside it.
#include <gtest/gtest.h>

#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpdata.h>
#include <wx/init.h>

#include <memory>
#include <string>

namespace {

std::string utf8(const wxString& text) { return text.utf8_string(); }

// Every entry of a contents or index list must open as a file of the book.
void expectEveryEntryOpens(const wxHtmlHelpDataItems& items, const char* list) {
    wxFileSystem files;
    for (size_t i = 0; i < items.size(); ++i) {
        const wxString page = items[i].GetFullPath();
        std::unique_ptr<wxFSFile> file(files.OpenFile(page));
        EXPECT_NE(file, nullptr) << list << " entry '" << utf8(items[i].name) << "' leads to " << utf8(page)
                                 << ", which the book does not hold";
    }
}

TEST(HelpBook, LoadsAsABookWhoseContentsAndIndexLeadToItsPages) {
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    wxFileSystem::AddHandler(new wxZipFSHandler);

    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(wxString::FromUTF8(TRAWLEX_HELP_BOOK)));
    ASSERT_EQ(book.GetBookRecArray().size(), 1u);
    EXPECT_EQ(utf8(book.GetBookRecArray()[0].GetTitle()), "Trawlex Help");
    EXPECT_EQ(utf8(book.GetBookRecArray()[0].GetStart()), "index.html");

    ASSERT_FALSE(book.GetContentsArray().empty()) << "the contents file was not read";
    ASSERT_FALSE(book.GetIndexArray().empty()) << "the index file was not read";
    expectEveryEntryOpens(book.GetContentsArray(), "contents");
    expectEveryEntryOpens(book.GetIndexArray(), "index");
}

}  // namespace
