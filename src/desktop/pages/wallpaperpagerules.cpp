/*
 * Maps the interval combo's indexes to minute counts and back, and converts the folder list
 * between list entries and the single stored string.
 */
#include "desktop/pages/wallpaperpagerules.h"

#include <array>

#include "desktop/wallpaperchanger.h"

namespace {

constexpr std::int64_t kHour = 60;
constexpr std::int64_t kDay = 24 * kHour;

constexpr std::array<std::int64_t, kIntervalChoiceCount> kChoiceMinutes = {
    1, 5, 15, 30, kHour, 8 * kHour, kDay, 2 * kDay, 3 * kDay, 7 * kDay, 14 * kDay};

// Shown when the stored interval is not a valid span: the settings' default.
constexpr int kDefaultChoice = 6;

}  // namespace

std::int64_t IntervalChoiceMinutes(int index) {
    if (index < 0 || index >= kIntervalChoiceCount) {
        // Any out-of-range index, negative ones included, falls back to the last choice, 14 days.
        return kChoiceMinutes.back();
    }
    return kChoiceMinutes[static_cast<std::size_t>(index)];
}

DateTimeSpan IntervalChoiceSpan(int index) {
    return DateTimeSpan::FromMinutes(IntervalChoiceMinutes(index));
}

int IntervalChoiceFor(const DateTimeSpan& interval) {
    if (!interval.IsValid()) {
        return kDefaultChoice;
    }
    const std::int64_t minutes = interval.GetTotalMinutes();
    // Only the first ten choices are tested and the first whose minutes reach the stored length
    // wins: 20 minutes gives index 3 (30 minutes), and anything longer than 7 days falls through
    // to the last choice.
    for (int i = 0; i < kIntervalChoiceCount - 1; ++i) {
        if (minutes <= kChoiceMinutes[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return kIntervalChoiceCount - 1;
}

QStringList FoldersFromPath(const std::string& path) {
    QStringList folders;
    for (const std::string& folder : WallpaperChanger::SplitFolders(path)) {
        folders << QString::fromStdString(folder);
    }
    return folders;
}

std::string PathFromFolders(const QStringList& folders) {
    std::string path;
    for (const QString& folder : folders) {
        path += folder.toStdString();
        path += '*';
    }
    return path;
}

QString FolderEntry(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
