#pragma once

#include <bitset>
#include <string>
#include <string_view>

// The chime's own settings: the sound it plays and the full hours of the day
// (local time) it chimes at. They live in their own file,
// $XDG_CONFIG_HOME/zorvane/chime.conf, as lines of Key=Value:
//
//   Sound=/usr/share/sounds/freedesktop/stereo/bell.oga
//   Hours=8-12,14,16-22
struct ChimeSettings {
    std::string sound;      // the sound file; empty rings the terminal bell
    std::bitset<24> hours;  // bit h: the full hour h:00 chimes

    // Every hour from 8 to 22, with the desktop's bell sound when it has one.
    static ChimeSettings Defaults();
    // $XDG_CONFIG_HOME/zorvane/chime.conf, or ~/.config/zorvane/chime.conf
    // when that is unset or not absolute; empty when no home is known.
    static std::string DefaultPath();

    // The settings of `path`. A missing or unreadable file gives the
    // defaults; a key that is missing keeps its default.
    static ChimeSettings Load(const std::string& path);
    // Writes the settings to `path`, making its folder, through a temporary
    // file renamed over the old one, so a failed write leaves the old file
    // whole. False with the reason in *error (when given).
    bool Save(const std::string& path, std::string* error) const;

    // Hours as the file keeps them: "8-12,14"; empty for none.
    static std::string FormatHours(const std::bitset<24>& hours);
    // The hours of such a text; items that are no hours (or ranges of them)
    // are left out.
    static std::bitset<24> ParseHours(std::string_view text);

    bool operator==(const ChimeSettings&) const = default;
};
