// The layouts of access logs the reader knows: the presets (common, combined,
// vhost_combined, combined with trailing fields, W3C extended, JSON lines) and
// a layout string of the user's own, in Apache LogFormat or nginx log_format
// syntax. "Automatic" picks one per file from its first lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Date.h"
#include "ingest/LineParser.h"

namespace trawlex {

enum class LayoutPreset : uint8_t {
    Automatic,
    Common,
    Combined,
    VhostCombined,
    CombinedTrailing,
    W3c,
    JsonLines,
    Own,  // the layout string
};

// The "Log layout" option: a preset, and the user's own layout string (used
// when the preset is Own, and tried first by Automatic when it is not empty).
struct LayoutSetting {
    LayoutPreset preset = LayoutPreset::Automatic;
    std::string own;
};

// The names the option and the read summary use: "automatic", "common",
// "combined", "vhost_combined", "combined+trailing", "w3c", "json".
std::string_view presetName(LayoutPreset preset);
// A preset's name, or else a layout string (preset Own). Throws LayoutError
// when the layout string cannot be read.
LayoutSetting layoutSettingFrom(std::string_view text);
// The text layoutSettingFrom reads back.
std::string layoutSettingText(const LayoutSetting& setting);

// What every read uses; tests reset it with resetProcessState.
void setLogLayout(LayoutSetting setting);
const LayoutSetting& logLayout();
// Behind a proxy: the client is the first address of X-Forwarded-For when
// the layout has that field and the line holds an address there.
void setClientFromForwardedFor(bool on);
bool clientFromForwardedFor();
void resetLogLayout();

// Sites that log each host to a file of its own: "PATTERN=HOST" entries
// separated by ";" or line ends, a pattern matching the file's name (not its
// folder) with * and ?. Entries without "=" are passed over.
void setVirtualHostPatterns(std::string_view text);
// Why the text cannot be taken as host patterns, naming the entry ("entry 2,
// 'shop.log': no '=' between the file-name pattern and the host"); empty
// when every entry is a pattern and a host. A pattern matches a file name,
// so it holds no "/"; a host holds no white space or control character.
// Blank entries are allowed (a trailing ";").
std::string virtualHostPatternsProblem(std::string_view text);
// The host of the first pattern the file's name matches; empty when none.
std::string virtualHostOfFile(const std::string& path);

// A layout made ready for one file.
class LineLayout {
public:
    virtual ~LineLayout() = default;
    // As scanLine: the fields of a line and whether it is a hit. Directive
    // lines (W3C's "#Fields:") are LineResult::Directive.
    virtual LineResult scan(std::string_view line, LineFields& fields, const DateTime& readStart,
                            const DateTime& readEnd) const = 0;
    // A layout whose lines change how later lines read (W3C's "#Fields:")
    // is read on one thread.
    virtual bool keepsState() const { return false; }
    // True for the common and combined reading of scanLine itself.
    virtual bool isAccessLog() const { return false; }
    std::string name;
    // The virtual host of every hit of the file that names none (from the
    // file-name patterns), empty when none applies.
    std::string fileHost;
};

// Throws LayoutError for a layout string that cannot be read.
std::unique_ptr<LineLayout> makeLayout(LayoutPreset preset, const std::string& own = {});

struct LayoutChoice {
    std::unique_ptr<LineLayout> layout;
    bool fitted = true;  // false: no layout fits the first lines, read as combined
    std::string tried;   // the layouts tried, for the message when nothing fits
};

// The layout for a file from its first bytes: the setting's own layout when
// it is not automatic, else the one that fits most of the first lines.
LayoutChoice chooseLayout(std::string_view firstBytes, const LayoutSetting& setting);

}  // namespace trawlex
