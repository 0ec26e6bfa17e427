// Column widths kept per heading in the settings.
#include <gtest/gtest.h>

#include "views/ColumnWidths.h"
#include "settings/SettingsStore.h"
#include "views/ColumnTable.h"

namespace trawlex {
namespace {

// Resets before each test as well as after, so the defaults a test reads first are not widths left
// by other code in the same process.
class ColumnWidthsTest : public ::testing::Test {
protected:
    void SetUp() override { resetColumnTable(); }
    void TearDown() override { resetColumnTable(); }
};

TEST_F(ColumnWidthsTest, SettingNamesAreTheHeadingFollowedByColumnWidth) {
    EXPECT_EQ(columnWidthSetting(ColumnId::Date), "DateColumnWidth");
    EXPECT_EQ(columnWidthSetting(ColumnId::IpAddress), "IP AddressColumnWidth");
    EXPECT_EQ(columnWidthSetting(ColumnId::ExitPage), "Exit PageColumnWidth");
}

TEST_F(ColumnWidthsTest, StoredWidthsComeBackAndMissingOnesKeepTheirDefault) {
    const int fileDefault = columnInfo(ColumnId::File).width;
    const int dateDefault = columnInfo(ColumnId::Date).width;
    setColumnWidth(ColumnId::File, fileDefault + 55);
    saveColumnWidths();
    resetColumnTable();
    // Confirms that the reset really dropped the changed width; without this, the check after
    // loading could pass on a value that never went through the settings.
    ASSERT_EQ(columnInfo(ColumnId::File).width, fileDefault);
    loadColumnWidths();
    EXPECT_EQ(columnInfo(ColumnId::File).width, fileDefault + 55);
    EXPECT_EQ(columnInfo(ColumnId::Date).width, dateDefault);
}

TEST_F(ColumnWidthsTest, AnAbsurdStoredWidthIsIgnored) {
    const int referrerDefault = columnInfo(ColumnId::Referrer).width;
    // Stored under the literal name the table's heading gives. The value is 4294967280, which
    // would turn into -16 if narrowed to a 32-bit int.
    writeNumber("ReferrerColumnWidth", 0xFFFFFFF0u);
    loadColumnWidths();
    EXPECT_EQ(columnInfo(ColumnId::Referrer).width, referrerDefault);
}

}  // namespace
}  // namespace trawlex
