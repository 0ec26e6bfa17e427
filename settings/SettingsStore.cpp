// The settings file holds one value per line:
//
//   number DateFormat=0
//   text LastDocPath=/home/ann/logs/site.twx
//
// A text is escaped so that any byte string survives the round trip: a
// backslash as \\, a line feed as \n, a carriage return as \r and every other
// control byte as \xHH. Names are escaped the same way, with '=' as \x3D, so the
// first raw '=' always ends the name. Lines that do not read as a value (a
// comment, an unknown kind, a hand edit gone wrong) are kept as they are when
// the file is rewritten, and are otherwise ignored.
#include "settings/SettingsStore.h"

#include "core/FilePlaces.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/Archive.h"

namespace trawlex {

namespace {

constexpr std::string_view NumberKind = "number";
constexpr std::string_view TextKind = "text";
constexpr std::string_view FileHeading = "# Trawlex settings: one value per line, 'number Name=123' or 'text Name=...'";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    return home;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void appendHex(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0x0F];
}

std::string escape(std::string_view text, bool isName) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (isControl(c) || (isName && c == '=')) {
            appendHex(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lenient: a backslash that begins no known escape stands for itself, so a
// hand-written path with a stray backslash still reads.
std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\' || next == 'n' || next == 'r') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<uint32_t> parseNumber(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// One line of the file. `kind` is empty for a line that is not a value.
struct Line {
    std::string raw;
    std::string_view kind;
    std::string name;
    std::size_t valueStart = 0;  // the value, still escaped, is raw from here on

    std::string_view value() const { return std::string_view(raw).substr(valueStart); }
};

Line parseLine(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    const std::string_view text = line.raw;
    const std::size_t space = text.find(' ');
    const std::size_t equals = text.find('=');
    if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) return line;
    const std::string_view kind = text.substr(0, space);
    if (kind != NumberKind && kind != TextKind) return line;
    line.kind = kind == NumberKind ? NumberKind : TextKind;
    line.name = unescape(text.substr(space + 1, equals - space - 1));
    line.valueStart = equals + 1;
    return line;
}

std::vector<Line> readLines() {
    std::vector<Line> lines;
    std::error_code error;
    // Another kind of file, or one far larger than settings ever are, is
    // read as no settings at all rather than filling memory.
    if (!std::filesystem::is_regular_file(settingsFile(), error) ||
        unreadableDataFile(settingsFile(), TextDataFileLimit)) {
        return lines;
    }
    std::ifstream in(settingsFile(), std::ios::binary);
    std::string raw;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // a file edited elsewhere
        lines.push_back(parseLine(std::move(raw)));
    }
    return lines;
}

// The value that counts is the last line that names it.
const Line* findValue(const std::vector<Line>& lines, const std::string& name) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!it->kind.empty() && it->name == name) return &*it;
    }
    return nullptr;
}

// Puts the new line where the name first appeared (so the file keeps its
// order), drops any later duplicates, and writes the whole file in one go.
void storeValue(std::string_view kind, const std::string& name, const std::string& escapedValue) {
    if (settingsFile().empty()) return;
    // What is not a settings file (a pipe, a device, a huge file) is not
    // written over either.
    if (unreadableDataFile(settingsFile().string(), TextDataFileLimit)) return;
    std::vector<Line> lines = readLines();
    std::string newLine = std::string(kind) + ' ' + escape(name, true) + '=' + escapedValue;
    std::string contents;
    bool placed = false;
    if (lines.empty()) contents += std::string(FileHeading) + '\n';
    for (const Line& line : lines) {
        if (!line.kind.empty() && line.name == name) {
            if (!placed) contents += newLine + '\n';
            placed = true;
            continue;
        }
        contents += line.raw + '\n';
    }
    if (!placed) contents += newLine + '\n';

    std::error_code error;
    std::filesystem::create_directories(settingsDirectory(), error);
    writeFileAtomically(settingsFile().string(), contents);
}

}  // namespace

std::filesystem::path settingsDirectory() {
    if (std::string dir = environment("TRAWLEX_CONFIG_DIR"); !dir.empty()) return dir;
    // A relative XDG_CONFIG_HOME is invalid and is to be ignored.
    if (std::filesystem::path config = environment("XDG_CONFIG_HOME"); config.is_absolute()) {
        return config / "Pellwick" / "Trawlex";
    }
    // With no home folder at all there is no store: an empty path, which every
    // operation treats as unusable, rather than a folder under the working one.
    const std::filesystem::path home = homeDirectory();
    if (home.empty()) return {};
    return home / ".config" / "Pellwick" / "Trawlex";
}

std::filesystem::path settingsFile() {
    const std::filesystem::path dir = settingsDirectory();
    return dir.empty() ? dir : dir / "settings.ini";
}

bool readNumber(const std::string& name, uint32_t& value) {
    try {
        const std::vector<Line> lines = readLines();
        const Line* line = findValue(lines, name);
        if (!line || line->kind != NumberKind) return false;
        const std::optional<uint32_t> number = parseNumber(line->value());
        if (!number) return false;
        value = *number;
        return true;
    } catch (...) {
        return false;
    }
}

void writeNumber(const std::string& name, uint32_t value) {
    try {
        storeValue(NumberKind, name, std::to_string(value));
    } catch (...) {
        // A value that cannot be saved is simply lost, as the store promises.
    }
}

bool readText(const std::string& name, std::string& text) {
    try {
        const std::vector<Line> lines = readLines();
        const Line* line = findValue(lines, name);
        if (!line || line->kind != TextKind) return false;
        text = unescape(line->value());
        return true;
    } catch (...) {
        return false;
    }
}

void writeText(const std::string& name, const std::string& text) {
    try {
        storeValue(TextKind, name, escape(text, false));
    } catch (...) {
        // As for numbers: an unwritable store loses the value silently.
    }
}

}  // namespace trawlex
