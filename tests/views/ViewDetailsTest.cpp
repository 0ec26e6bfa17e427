/*
 * Checks how a view definition is written to an archive and read back. One test pins the stored
 * bytes literally; others pass a definition through store and load and compare the result field by
 * field. The remaining ones feed load short or inconsistent blocks, which it must refuse with an
 * ArchiveError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Archive.h"
#include "views/ViewDetails.h"

namespace trawlex {
namespace {

using C = ColumnId;

// The sort order has one key more than the columns and a different order, so mixing up the two
// lists would be noticed.
ViewDetails fileSummary() {
    ViewDetails view;
    view.name = "File Summary";
    view.reverse = true;
    view.columns = {C::Hits, C::Order, C::File};
    view.sortOrder = {C::Hits, C::File, C::Order, C::Bytes};
    return view;
}

void expectSameView(const ViewDetails& actual, const ViewDetails& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.reverse, expected.reverse);
    EXPECT_EQ(actual.columns, expected.columns);
    EXPECT_EQ(actual.sortOrder, expected.sortOrder);
}

TEST(ViewDetailsTest, NewDefinitionIsEmpty) {
    const ViewDetails view;
    EXPECT_EQ(view.name, "");
    EXPECT_TRUE(view.columns.empty());
    EXPECT_TRUE(view.sortOrder.empty());
    EXPECT_FALSE(view.reverse);
}

TEST(ViewDetailsTest, BlockIsNameReverseColumnsThenSortKeys) {
    ViewDetails view;
    view.name = "Hits";
    view.reverse = true;
    view.columns = {C::Hits, C::File};
    view.sortOrder = {C::File};
    ArchiveWriter out;
    view.store(out);

    // The name has a one-byte length; the flag, counts and ids take four bytes each, lowest byte
    // first. The length 1 + 4 + 4 + 4 + 8 + 4 + 4 = 29 is given because the text contains zero
    // bytes, which would end it early.
    const std::string expected("\x04Hits"
                               "\x01\x00\x00\x00"
                               "\x02\x00\x00\x00"
                               "\x09\x00\x00\x00\x02\x00\x00\x00"
                               "\x01\x00\x00\x00"
                               "\x02\x00\x00\x00",
                               29);
    EXPECT_EQ(out.bytes(), expected);
}

TEST(ViewDetailsTest, StoredViewLoadsBackAndReplacesWhatWasThere) {
    ArchiveWriter out;
    fileSummary().store(out);

    ViewDetails loaded;
    loaded.name = "Old";
    // Five columns against the three stored, so entries left over from the old list would show.
    loaded.columns = {C::Date, C::Referrer, C::UserAgent, C::Code, C::Bytes};
    loaded.sortOrder = {C::Date};
    ArchiveReader in(out.bytes());
    loaded.load(in);

    expectSameView(loaded, fileSummary());
    EXPECT_TRUE(in.atEnd());
}

TEST(ViewDetailsTest, ColumnIdsOutsideTheTableAreKeptAsRead) {
    ViewDetails view;
    view.name = "Odd";
    view.columns = {static_cast<ColumnId>(24), C::File, static_cast<ColumnId>(0xFFFFFFFF)};
    view.sortOrder = {static_cast<ColumnId>(77)};
    ArchiveWriter out;
    view.store(out);

    ViewDetails loaded;
    ArchiveReader in(out.bytes());
    loaded.load(in);
    expectSameView(loaded, view);
}

TEST(ViewDetailsTest, TruncatedBlockThrowsAndLeavesTheDefinitionAlone) {
    ArchiveWriter out;
    fileSummary().store(out);
    const std::string& bytes = out.bytes();

    // Cuts the block at each possible length, from empty to one byte short. The old name and
    // columns must survive, so load may change the definition only after it has read everything.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        ViewDetails loaded;
        loaded.name = "Untouched";
        loaded.columns = {C::Date};
        ArchiveReader in(std::string_view(bytes).substr(0, length));
        EXPECT_THROW(loaded.load(in), ArchiveError);
        EXPECT_EQ(loaded.name, "Untouched");
        EXPECT_EQ(loaded.columns, std::vector<ColumnId>{C::Date});
    }
}

TEST(ViewDetailsTest, ColumnCountLargerThanTheBytesLeftIsRefused) {
    // Eight bytes are left, room for two ids, so 3 is just too many. 0x40000000 times four bytes
    // wraps to 0 in 32 bits, so a size check done in that width would let it through.
    for (uint32_t count : {3u, 0x40000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        ArchiveWriter out;
        out.writeText("Huge");
        out.writeBool32(false);
        out.writeU32(count);
        out.writeU32(2);  // one column and a sort count's worth of bytes: 8 in all
        out.writeU32(0);
        ViewDetails loaded;
        ArchiveReader in(out.bytes());
        EXPECT_THROW(loaded.load(in), ArchiveError);
    }
}

}  // namespace
}  // namespace trawlex
