// The layout, time-zone and proxy options as a read takes them.
#pragma once

#include <string>

#include "ingest/LogLayout.h"

namespace trawlex {

struct Options;

// The layout setting the options describe. Throws LayoutError (own layout)
// or std::invalid_argument (a preset name that is none).
LayoutSetting layoutSettingOf(const Options& options);
// Sets the process-wide layout, shown zone and proxy choice from the options.
// The settings file is outside input: a stored layout or zone that cannot be
// used reads as the default ("automatic", "as written"), and the text of the
// reason is returned (empty when everything applied).
std::string loadLayoutOptions();

}  // namespace trawlex
