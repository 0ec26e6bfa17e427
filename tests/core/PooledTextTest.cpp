/*
 * Checks that equal texts share one pooled copy, that the copy keeps its address as the pool
 * grows, and that finding it again costs no allocation. The tests compare addresses and keys as
 * well as contents, since sharing can't be seen from contents alone. For the last point the global
 * new and delete are replaced for the whole program, with a counter that runs only while a test
 * switches it on.
 */
#include "core/PooledText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace trawlex;

// Counts allocations while a test asks for it, to show that finding a text
// already in the pool allocates nothing.
namespace {
// Off except in the measured stretch, because the test framework and the other tests allocate too.
// Both variables are plain, so the counting suits a single thread only.
bool countingAllocations = false;
std::size_t allocations = 0;
}  // namespace

// Every form of plain new and delete is replaced, so that allocations and
// releases always pair up, also under AddressSanitizer. GCC sees the malloc
// inside the replaced new and the free inside the replaced delete and takes
// them for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
void* counted(std::size_t size) noexcept {
    if (countingAllocations) ++allocations;
    // malloc(0) may return null, which would look like a failure, while new must give a valid
    // pointer for size 0 as well.
    return std::malloc(size ? size : 1);
}
// Plain new reports failure by throwing. The nothrow forms call `counted` directly and pass the
// null on.
void* countedOrThrow(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return countedOrThrow(size); }
void* operator new[](std::size_t size) { return countedOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The size isn't needed, as free finds the block from its pointer.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(PooledText, EqualTextsShareOneCopy) {
    std::string first = "192.168.0.1";
    std::string second = "192.168.0.";
    // Builds the same text in a second buffer, so that a match can't come from a shared source.
    second += '1';
    const PooledText a(first);
    const PooledText b(second);
    EXPECT_EQ(a.key(), b.key());
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(&pooled(first), &a.str());
    first[0] = 'X';  // the pool keeps its own copy
    EXPECT_EQ(a.str(), "192.168.0.1");
}

TEST(PooledText, DifferentTextsStayApart) {
    const PooledText a("GET");
    const PooledText b("get");
    // The explicit length keeps the zero byte in the middle. A comparison that stopped there would
    // take this text for "a".
    const PooledText withNul(std::string_view("a\0b", 3));
    const PooledText prefix("a");
    EXPECT_FALSE(a == b);
    EXPECT_NE(withNul.key(), prefix.key());
    EXPECT_EQ(withNul.size(), 3u);
    EXPECT_EQ(withNul.view(), std::string_view("a\0b", 3));
}

TEST(PooledText, TheDefaultIsTheSharedEmptyText) {
    const PooledText none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none == PooledText(""));
    EXPECT_TRUE(none == PooledText(std::string()));
    EXPECT_EQ(&none.str(), &pooled(""));
}

TEST(PooledText, ConvertsToItsTextInEveryForm) {
    const PooledText t = "/index.html";
    const std::string& asString = t;
    EXPECT_EQ(asString, "/index.html");
    EXPECT_EQ(t.view(), "/index.html");
    EXPECT_EQ(t.size(), 11u);
    EXPECT_FALSE(t.empty());
}

TEST(PooledText, PooledTextsNeverMoveAsThePoolGrows) {
    const PooledText early("early text");
    const std::string* address = &early.str();
    std::vector<PooledText> many;
    for (int i = 0; i < 100000; ++i) many.emplace_back("text number " + std::to_string(i));
    // Looks the text up afresh after 100000 more have been added. Same address means it was
    // neither moved nor stored twice.
    EXPECT_EQ(&PooledText("early text").str(), address);
    EXPECT_EQ(*address, "early text");
    EXPECT_EQ(many[4242].str(), "text number 4242");
}

TEST(PooledText, FindingAPooledTextAllocatesNothing) {
    const std::string line = "GET /a/long/enough/path/that/no/small/string/holds.html HTTP/1.1";
    // Skips "GET " and takes the 51 characters of the path. A temporary std::string of that length
    // would need heap memory, so the counter would notice one.
    const std::string_view field = std::string_view(line).substr(4, 51);
    // Puts the text into the pool before counting starts, because the first use has to allocate.
    const PooledText first(field);
    allocations = 0;
    countingAllocations = true;
    const PooledText again(field);
    const std::string& same = pooled(field);
    // Stops before the checks, which may allocate themselves.
    countingAllocations = false;
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(again == first);
    EXPECT_EQ(&same, &first.str());
}
