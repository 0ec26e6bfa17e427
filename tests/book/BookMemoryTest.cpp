// The texts of a book's hits (addresses, referrers, request types) live as
// long as its records: closing the book, loading another database into it or
// emptying it gives their memory back.
#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>
#include <memory>
#include <string>

#include "book/BookFile.h"
#include "book/ProcessState.h"
#include "book/ReadLog.h"
#include "book/RecordBook.h"
#include "support/ScratchFolder.h"
#include "views/ViewRecord.h"

#if defined(__SANITIZE_ADDRESS__)
#define TRAWLEX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAWLEX_OWN_ALLOCATOR 1
#endif
#endif

namespace trawlex {
namespace {

using testing::ScratchFolder;

// Bytes allocated and not yet freed, large blocks mapped on their own included.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Every hit from its own address with its own referrer, on one file and one
// referring host, so that nearly all the memory is in the book's texts and
// records rather than in the process-wide string tables. The tag makes each
// test's texts its own: texts an earlier test left behind must not hide a
// later test's.
std::string distinctReferrersLog(int hits, const std::string& tag) {
    std::string log;
    for (int i = 0; i < hits; ++i) {
        const std::string n = std::to_string(i);
        log += "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
               std::to_string(i % 256) + " - - [05/Jan/2004:10:00:00 +0000] \"GET /index.html HTTP/1.1\" 200 1 " +
               "\"http://www.example.com/links?from=" + n + "&" + tag + "=" + std::string(40, 'x') + "\" \"Agent\"\n";
    }
    return log;
}

class BookMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef TRAWLEX_OWN_ALLOCATOR
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside; malloc's statistics do not see it";
#endif
        resetProcessState();
        const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        log = folder.writeFile("referrers.log", distinctReferrersLog(Hits, tag));
        small = folder.writeFile("small.log", distinctReferrersLog(3, tag + "-small"));
        // Whatever the program sets up once (search engines, caches, the
        // string tables' first texts) is made before measuring.
        RecordBook warmUp;
        readLog(warmUp, small, {}, {});
        finishRead(warmUp);
        saveBook(warmUp, folder.file("small.twx"));
    }
    void TearDown() override { resetProcessState(); }

    // The memory a read book holds, and what is left of it once `release`
    // has done its part (the book itself may still be there, holding a few
    // hits), both measured from before the book was made.
    void expectGivenBack(const std::function<void(std::unique_ptr<RecordBook>&)>& release) {
        const std::size_t before = heapInUse();
        auto book = std::make_unique<RecordBook>();
        readLog(*book, log, {}, {});
        finishRead(*book);
        ASSERT_EQ(book->records.size(), std::size_t{Hits});
        const std::size_t held = heapInUse() - before;
        release(book);
        const std::size_t left = heapInUse() > before ? heapInUse() - before : 0;
        EXPECT_GT(held, std::size_t{Hits} * 100) << "the book should have held its hits' texts";
        EXPECT_LT(left, held / 50) << "held " << held << " bytes, " << left << " left behind";
    }

    static constexpr int Hits = 100000;
    ScratchFolder folder;
    std::string log;
    std::string small;
};

TEST_F(BookMemoryTest, ClosingABookGivesItsTextsBack) {
    expectGivenBack([](std::unique_ptr<RecordBook>& book) { book.reset(); });
}

TEST_F(BookMemoryTest, LoadingAnotherDatabaseGivesTheOldTextsBack) {
    expectGivenBack([this](std::unique_ptr<RecordBook>& book) {
        loadBook(*book, folder.file("small.twx"));
        ASSERT_EQ(book->records.size(), 3u);
    });
}

TEST_F(BookMemoryTest, EmptyingABookForANewReadGivesTheOldTextsBack) {
    expectGivenBack([this](std::unique_ptr<RecordBook>& book) {
        book->clearContents();
        readLog(*book, small, {}, {});
        finishRead(*book);
        ASSERT_EQ(book->records.size(), 3u);
    });
}

// A hit row or a summary row may outlive its book (a dialog still showing it,
// say): its texts stay with it. Under AddressSanitizer a text freed with the
// book would be caught here.
TEST(BookTexts, RowsThatOutliveTheirBookKeepTheirTexts) {
    resetProcessState();
    ScratchFolder folder;
    const std::string log = folder.writeFile("two.log", distinctReferrersLog(2, "outlive"));
    RowPtr hitRow;
    RowPtr summaryRow;
    {
        RecordBook book;
        readLog(book, log, {}, {});
        finishRead(book);
        book.selectView(ViewType::Record, "Default Records");
        hitRow = book.rows.at(0);
        book.selectView(ViewType::Summary, "File Summary");
        summaryRow = book.rows.at(0);
    }
    EXPECT_EQ(hitRow->referrer(), "http://www.example.com/links?from=0&outlive=" + std::string(40, 'x'));
    EXPECT_EQ(hitRow->ipAddress(), "10.0.0.0");
    EXPECT_EQ(summaryRow->referrer(), hitRow->referrer());
    EXPECT_EQ(summaryRow->requestType(), "GET");
    resetProcessState();
}

}  // namespace
}  // namespace trawlex
