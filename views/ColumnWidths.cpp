/*
 * Keeps the table's column widths in the settings store, one number per column; loading and saving
 * both build the name from the heading, so a changed heading loses its stored width.
 */
#include "views/ColumnWidths.h"

#include <cstdint>

#include "settings/SettingsStore.h"

namespace trawlex {

namespace {

// A width no screen needs is a damaged setting, not a choice.
constexpr uint32_t MaxColumnWidth = 10000;

}  // namespace

std::string columnWidthSetting(ColumnId c) { return columnInfo(c).heading + "ColumnWidth"; }

void loadColumnWidths() {
    for (uint32_t i = 0; i < ColumnCount; ++i) {
        const auto c = static_cast<ColumnId>(i);
        uint32_t width = 0;
        if (readNumber(columnWidthSetting(c), width) && width <= MaxColumnWidth) {
            setColumnWidth(c, static_cast<int>(width));
        }
    }
}

void saveColumnWidths() {
    for (uint32_t i = 0; i < ColumnCount; ++i) {
        const auto c = static_cast<ColumnId>(i);
        const int width = columnInfo(c).width;
        // The setting is unsigned, so a negative width is stored as 0; cast directly it would wrap
        // to a huge number.
        writeNumber(columnWidthSetting(c), static_cast<uint32_t>(width < 0 ? 0 : width));
    }
}

}  // namespace trawlex
