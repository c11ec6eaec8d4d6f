#pragma once

#include <cstdint>
#include <string>

#include <QStringList>

#include "model/datetimespan.h"

// The values behind the wallpaper page's controls, apart from the widgets:
// the interval choices and the folder list.

// The interval choices in the order of the combo box ("1 min" ... "14 days").
constexpr int kIntervalChoiceCount = 11;

// The length of choice `index` (0-based) in minutes; out of range gives the
// last one.
std::int64_t IntervalChoiceMinutes(int index);
DateTimeSpan IntervalChoiceSpan(int index);

// The choice shown for a stored interval: the first whose length reaches the
// interval counted in whole minutes (90 minutes shows "8 hours"), the longest
// when none does. A span that is not valid shows the default "1 day".
int IntervalChoiceFor(const DateTimeSpan& interval);

// The folders of the stored folder list, one list entry each, as the changer
// reads them.
QStringList FoldersFromPath(const std::string& path);
// The folder list as stored: every entry followed by "*", in list order.
std::string PathFromFolders(const QStringList& folders);
// The list entry for a chosen folder: the folder with a final "/".
QString FolderEntry(const QString& folder);
