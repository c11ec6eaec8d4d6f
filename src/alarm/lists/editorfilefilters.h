#pragma once

#include <QStringList>

// The files the editors' "..." buttons offer, as file dialog name filters in
// the interface language.
class EditorFileFilters {
public:
    enum class Kind { Music, Program, Picture };

    // Music: the player's formats, then all files. Program: executable files
    // (every file with the execute permission; the pattern alone cannot say
    // so, see ExecutablesOnly), then all files. Picture: the formats the
    // wallpaper reads.
    static QStringList NameFilters(Kind kind);
    // Whether the filter at `index` of NameFilters(kind) lists executable files only.
    static bool ExecutablesOnly(Kind kind, int index);
};
