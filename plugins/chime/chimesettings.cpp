/*
 * Reads and writes the chime's settings as Key=Value lines, always starting from Defaults so that
 * a missing file or key keeps its default. Load trims each line, skips blank lines, comment lines
 * and lines without '=', and passes the Hours value to ParseHours. Save writes the same two keys,
 * using FormatHours, to a ".new" file and renames it over the target. FormatHours and ParseHours
 * read each other's text: bits 8 to 12 plus 14 become "8-12,14", and that text gives the same bits
 * back.
 */
#include "chimesettings.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kBellSound = "/usr/share/sounds/freedesktop/stereo/bell.oga";

std::string_view Trim(std::string_view text) {
    // Only spaces, tabs and carriage returns are cut, so lines of a CRLF file parse like plain
    // ones; text that is all blanks gives an empty view.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A whole number 0..23, nothing else.
bool ParseHour(std::string_view text, int* hour) {
    text = Trim(text);
    const char* end = text.data() + text.size();
    // The whole trimmed text must be the number: "8am" leaves ptr short of end and fails, and "-1"
    // or "24" parse but fall outside 0..23.
    const auto [ptr, ec] = std::from_chars(text.data(), end, *hour);
    return !text.empty() && ec == std::errc() && ptr == end && *hour >= 0 && *hour < 24;
}

}  // namespace

ChimeSettings ChimeSettings::Defaults() {
    ChimeSettings settings;
    std::error_code ec;
    // The error_code overload means a failed check only leaves sound empty (the bell) instead of
    // throwing.
    if (fs::is_regular_file(kBellSound, ec)) {
        settings.sound = kBellSound;
    }
    // Bits 8 through 22 inclusive are fifteen hours, which FormatHours writes as "8-22".
    for (int hour = 8; hour <= 22; ++hour) {
        settings.hours.set(hour);
    }
    return settings;
}

std::string ChimeSettings::DefaultPath() {
    fs::path base;
    // A relative XDG_CONFIG_HOME is ignored and HOME is used, as is an unset one.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && fs::path(config).is_absolute()) {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / ".config";
    } else {
        return {};
    }
    return (base / "zorvane" / "chime.conf").string();
}

ChimeSettings ChimeSettings::Load(const std::string& path) {
    ChimeSettings settings = Defaults();
    std::ifstream in(path);
    std::string line;
    // A stream that failed to open fails the first getline, so the defaults come back untouched; a
    // key given twice keeps its last value.
    while (std::getline(in, line)) {
        const std::string_view text = Trim(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(text.substr(0, equals));
        const std::string_view value = Trim(text.substr(equals + 1));
        // An empty value counts: "Sound=" selects the bell and "Hours=" clears every hour.
        if (key == "Sound") {
            settings.sound = std::string(value);
        } else if (key == "Hours") {
            settings.hours = ParseHours(value);
        }
    }
    return settings;
}

bool ChimeSettings::Save(const std::string& path, std::string* error) const {
    const auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = what;
        }
        return false;
    };
    // A line break in the file name would end its line early.
    if (sound.find_first_of("\r\n") != std::string::npos) {
        return fail("The sound file's name holds a line break.");
    }
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            return fail("Cannot make " + target.parent_path().string() + ": " + ec.message());
        }
    }
    // The temporary file sits beside the target, so the rename below replaces the old file in one
    // step on the same file system.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "# The hourly chime of Zorvane\n"
            << "Sound=" << sound << "\n"
            << "Hours=" << FormatHours(hours) << "\n";
        // Flushing before the check surfaces buffered write errors here instead of in the
        // unchecked close at the end of the scope.
        out.flush();
        if (!out) {
            const std::string reason = std::strerror(errno);
            fs::remove(temporary, ec);
            return fail("Cannot write " + temporary + ": " + reason);
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail("Cannot write " + path + ": " + ec.message());
    }
    return true;
}

std::string ChimeSettings::FormatHours(const std::bitset<24>& hours) {
    std::string text;
    // Walks runs of set bits. For bits 8, 9, 10 and 14: at 8, last climbs to 10 and "8-10" is
    // written; hour jumps to 11, steps on to 14, and ",14" is appended. A run of one bit gets no
    // dash.
    for (int hour = 0; hour < 24;) {
        if (!hours.test(hour)) {
            ++hour;
            continue;
        }
        int last = hour;
        while (last + 1 < 24 && hours.test(last + 1)) {
            ++last;
        }
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(hour);
        if (last > hour) {
            text += '-' + std::to_string(last);
        }
        hour = last + 1;
    }
    return text;
}

std::bitset<24> ChimeSettings::ParseHours(std::string_view text) {
    std::bitset<24> hours;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The last item has no comma, so text becomes empty and the loop ends; "8,,9" yields an
        // empty item that ParseHour rejects.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const auto dash = item.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string_view::npos) {
            if (ParseHour(item, &first)) {
                hours.set(first);
            }
        } else if (ParseHour(item.substr(0, dash), &first) &&
                   ParseHour(item.substr(dash + 1), &last) && first <= last) {
            for (int hour = first; hour <= last; ++hour) {
                hours.set(hour);
            }
        }
    }
    return hours;
}
