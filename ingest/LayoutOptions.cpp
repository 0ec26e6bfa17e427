/*
 * Turns the stored options into process-wide read settings, falling back part by part where one
 * cannot be used. layoutSettingOf builds the layout and throws on a bad one; loadLayoutOptions
 * catches that, so the zone, proxy and virtual-host settings are still applied.
 */
#include "ingest/LayoutOptions.h"

#include <stdexcept>

#include "ingest/FieldPlan.h"
#include "ingest/LogLayout.h"
#include "ingest/TimeZones.h"
#include "settings/Options.h"

namespace trawlex {

LayoutSetting layoutSettingOf(const Options& options) {
    LayoutSetting setting;
    if (options.logLayout == "own") {
        setting = layoutSettingFrom(options.ownLogLayout);
        if (setting.preset != LayoutPreset::Own) throw std::invalid_argument("the own log layout is empty");
        return setting;
    }
    setting = layoutSettingFrom(options.logLayout);
    // Text that names no preset comes back as Own, which is how an unknown name is noticed.
    if (setting.preset == LayoutPreset::Own) {
        throw std::invalid_argument(options.logLayout + " is not a log layout");
    }
    // Parsed even under a preset, so an own layout that cannot be read rejects the preset too.
    if (!options.ownLogLayout.empty()) setting.own = layoutSettingFrom(options.ownLogLayout).own;
    return setting;
}

std::string loadLayoutOptions() {
    const Options& o = options();
    std::string problem;
    try {
        setLogLayout(layoutSettingOf(o));
    } catch (const std::exception& e) {
        setLogLayout({});
        problem = std::string("Log layout: ") + e.what();
    }
    try {
        setShownZone(o.timeZone);
    } catch (const std::invalid_argument& e) {
        resetShownZone();
        if (!problem.empty()) problem += "; ";
        problem += std::string("Time zone: ") + e.what();
    }
    setClientFromForwardedFor(o.clientFromForwardedFor);
    setVirtualHostPatterns(o.virtualHostPatterns);
    return problem;
}

}  // namespace trawlex
