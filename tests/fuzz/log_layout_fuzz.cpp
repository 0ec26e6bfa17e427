// The log layouts on arbitrary bytes: the first line as a layout string of
// the user's own (refused or compiled), the rest as lines of every layout,
// and the automatic choice over all of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ingest/FieldPlan.h"
#include "ingest/LogLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace trawlex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view first = bytes.substr(0, end);
    const std::string_view rest = bytes.substr(std::min(end + 1, bytes.size()));

    LayoutSetting setting;
    try {
        setting = layoutSettingFrom(first);
    } catch (const LayoutError&) {
        setting = {};
    }
    const LayoutPreset presets[] = {LayoutPreset::VhostCombined, LayoutPreset::CombinedTrailing, LayoutPreset::W3c,
                                    LayoutPreset::JsonLines};
    LineFields fields;
    for (LayoutPreset preset : presets) {
        const auto layout = makeLayout(preset);
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t lineEnd = std::min(rest.find('\n', at), rest.size());
            layout->scan(rest.substr(at, lineEnd - at), fields, {}, {});
            at = lineEnd + 1;
        }
    }
    if (setting.preset == LayoutPreset::Own) {
        makeLayout(LayoutPreset::Own, setting.own)->scan(rest, fields, {}, {});
    }
    chooseLayout(rest, setting);
    return 0;
}
