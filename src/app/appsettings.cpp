#include "app/appsettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "app/usdatetimeparser.h"
#include "strings/stringtable.h"

namespace {

// Written and read back in this format; an invalid value writes "Invalid DateTime"
// and a null one an empty text, which DateTime::Format already gives.
constexpr const char* kLastChangedFormat = "%m/%d/%Y %H:%M:%S";

// Calls visit(key, member) for every stored value, sections in reading order.
// Loading and saving share this list so the two can never disagree on a key.
template <typename Settings, typename Visitor>
void VisitValues(Settings& s, Visitor&& visit) {
    visit("ClockSettings/isClockVisible", s.isClockVisible);
    visit("ClockSettings/ClockFontName", s.ClockFont.face);
    visit("ClockSettings/ClockIsItalic", s.ClockFont.italic);
    visit("ClockSettings/ClockFontWeight", s.ClockFont.weight);
    visit("ClockSettings/ClockFontSize", s.ClockFont.size);
    visit("ClockSettings/ClockColor", s.ClockColor);
    visit("ClockSettings/ClockShadowColor", s.ClockShadowColor);
    visit("ClockSettings/ClockGradColor", s.ClockGradColor);
    visit("ClockSettings/IsClockVertGrad", s.IsClockVertGrad);
    visit("ClockSettings/IsClockGrad", s.IsClockGrad);
    visit("ClockSettings/IsClockShadow", s.IsClockShadow);
    visit("ClockSettings/ClockPositionX", s.ClockPositionX);
    visit("ClockSettings/ClockPositionY", s.ClockPositionY);
    visit("ClockSettings/ClockShadowX", s.ClockShadowX);
    visit("ClockSettings/ClockShadowY", s.ClockShadowY);
    visit("ClockSettings/ClockFormat", s.ClockFormat);

    visit("TextSettings/TextFontName", s.TextFont.face);
    visit("TextSettings/TextIsItalic", s.TextFont.italic);
    visit("TextSettings/TextFontWeight", s.TextFont.weight);
    visit("TextSettings/TextFontSize", s.TextFont.size);
    visit("TextSettings/TextColor", s.TextColor);
    visit("TextSettings/TextShadowColor", s.TextShadowColor);
    visit("TextSettings/TextGradColor", s.TextGradColor);
    visit("TextSettings/IsTextVertGrad", s.IsTextVertGrad);
    visit("TextSettings/IsTextGrad", s.IsTextGrad);
    visit("TextSettings/IsTextShadow", s.IsTextShadow);
    visit("TextSettings/ShowTime", s.ShowTime);
    visit("TextSettings/TextPositionX", s.TextPositionX);
    visit("TextSettings/TextPositionY", s.TextPositionY);
    visit("TextSettings/TextShadowX", s.TextShadowX);
    visit("TextSettings/TextShadowY", s.TextShadowY);

    visit("AppSettings/SkinPath", s.SkinPath);
    visit("AppSettings/LoadLastDocument", s.LoadLastDocument);
    visit("AppSettings/MainFrameVisible", s.MainFrameVisible);
    visit("AppSettings/CalendarInTray", s.CalendarInTray);
    visit("AppSettings/Language", s.Language);
    visit("AppSettings/MainPositionX", s.MainPositionX);
    visit("AppSettings/MainPositionY", s.MainPositionY);
    visit("AppSettings/DefaultNotifier", s.DefaultNotifier);
    visit("AppSettings/DefaultSticker", s.DefaultSticker);
    visit("AppSettings/DocumentCodePage", s.DocumentCodePage);
    visit("AppSettings/DesktopNotification", s.DesktopNotification);
    visit("AppSettings/CloseToTrayNoteShown", s.CloseToTrayNoteShown);
    visit("AppSettings/HideFinishedReminders", s.HideFinishedReminders);

    visit("SoundSettings/StopMusicOnCancelAlarm", s.StopMusicOnCancelAlarm);
    visit("SoundSettings/WinampPath", s.PlayerProgram);
    visit("SoundSettings/IsMusic", s.IsMusic);
    visit("SoundSettings/IsSayTime", s.IsSayTime);
    visit("SoundSettings/SayTimeRange", s.SayTimeRange);

    visit("WallpaperSettings/Enabled", s.WallpaperEnabled);
    visit("WallpaperSettings/Shuffle", s.WallpaperShuffle);
    visit("WallpaperSettings/Style", s.WallpaperStyle);
    visit("WallpaperSettings/Type", s.WallpaperType);
    visit("WallpaperSettings/ID", s.WallpaperLastPicture);
    visit("WallpaperSettings/IntervalMin", s.IntervalMin);
    visit("WallpaperSettings/Path", s.WallpaperFolders);
    visit("WallpaperSettings/LastChanged", s.LastChanged);
    visit("WallpaperSettings/BackgroundStyle", s.BackgroundStyle);
    visit("WallpaperSettings/BackgroundPattern", s.BackgroundPattern);
    visit("WallpaperSettings/BackgroundColor", s.BackgroundColor);

    visit("CalendarAccount/Address", s.SyncAccount.address);
    visit("CalendarAccount/User", s.SyncAccount.user);
    visit("CalendarAccount/Calendar", s.SyncAccount.calendarUrl);
    visit("CalendarAccount/CalendarName", s.SyncAccount.calendarName);
}

// A stored number as the 32 bits a registry number holds: anything from
// INT32_MIN to UINT32_MAX is taken, and the upper half reads back negative
// (4294967272 is -24). Text that is not a number gives nothing.
std::optional<uint32_t> ToUInt32(const QVariant& value) {
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    qlonglong n = 0;
    if (value.metaType().id() == QMetaType::QString) {
        n = value.toString().trimmed().toLongLong(&ok, 10);
    } else {
        n = value.toLongLong(&ok);
    }
    if (!ok || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(n);
}

// Room looked for beside the settings: at least this much, at most the cap.
constexpr off_t kLeastRoom = 4096;
constexpr off_t kMostRoom = 1 << 20;

// A file in `dir` that leaves no name behind, open for writing; -1 with errno.
int OpenScratch(const std::string& dir) {
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return fd;
    }
#endif
    std::string name = dir + "/.zorvane-settings-XXXXXX";
    const int fd2 = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd2 >= 0) {
        ::unlink(name.c_str());
    }
    return fd2;
}

// Why the file `path` cannot be written now, in the system's words; empty
// when it can. The store writes a new file beside the old one and renames it
// over, so the folder must take a file of the same size.
std::string WriteProblem(const std::string& path) {
    namespace fs = std::filesystem;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return std::strerror(errno);
    }
    // The nearest folder there is: the store makes the missing ones.
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    while (::access(dir.c_str(), F_OK) != 0 && dir.has_parent_path() && dir != dir.parent_path()) {
        dir = dir.parent_path();
    }
    struct stat folder {};
    if (::stat(dir.c_str(), &folder) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(folder.st_mode)) {
        return std::strerror(ENOTDIR);
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    const int fd = OpenScratch(dir.string());
    if (fd < 0) {
        return std::strerror(errno);
    }
    const off_t room = std::clamp<off_t>(exists ? info.st_size : 0, kLeastRoom, kMostRoom);
    const std::string zeros(static_cast<std::size_t>(room), '\0');
    std::size_t written = 0;
    int error = 0;
    while (written < zeros.size()) {
        const ssize_t n = ::write(fd, zeros.data() + written, zeros.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems take the bytes and only find no room when flushing.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    ::close(fd);
    return error == 0 ? std::string() : std::strerror(error);
}

// The user's pictures folder as the changer's one folder ("FOLDER/*"); none
// where the desktop names no such folder.
std::string DefaultWallpaperFolders() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) {
        return {};
    }
    return QDir::cleanPath(pictures).toStdString() + "/*";
}

// A default position in logical pixels as stored: in the screen's pixels.
int ScreenPixels(int logical, const ScreenInfo& screen) {
    return screen.ratio > 0 ? static_cast<int>(std::lround(logical * screen.ratio)) : logical;
}

QString StoreText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("settingsStore"),
                                          QString::fromLatin1(key));
}

class Loader {
public:
    explicit Loader(QSettings& settings) : m_settings(settings) {}

    void operator()(const char* key, bool& out) {
        if (const auto n = Number(key)) {
            out = *n != 0;
        }
    }
    void operator()(const char* key, int& out) {
        if (const auto n = Number(key)) {
            out = static_cast<int32_t>(*n);
        }
    }
    void operator()(const char* key, uint32_t& out) {
        if (const auto n = Number(key)) {
            out = *n;
        }
    }
    void operator()(const char* key, std::string& out) {
        if (const auto text = Text(key)) {
            out = *text;
        }
    }
    void operator()(const char* key, DateTimeSpan& out) {
        if (const auto n = Number(key)) {
            out = DateTimeSpan::FromMinutes(static_cast<int32_t>(*n));
        }
    }
    void operator()(const char* key, DateTime& out) {
        if (const auto text = Text(key)) {
            out = ParseUsDateTime(*text);
        }
    }

private:
    std::optional<uint32_t> Number(const char* key) const {
        return ToUInt32(m_settings.value(QString::fromLatin1(key)));
    }

    std::optional<std::string> Text(const char* key) const {
        const QVariant value = m_settings.value(QString::fromLatin1(key));
        if (!value.isValid()) {
            return std::nullopt;
        }
        // A hand-written INI value with unquoted commas comes back as a list;
        // what we write ourselves is always quoted and reads back verbatim.
        if (value.metaType().id() == QMetaType::QStringList) {
            return value.toStringList().join(QStringLiteral(", ")).toStdString();
        }
        if (!value.canConvert<QString>()) {
            return std::nullopt;
        }
        return value.toString().toStdString();
    }

    QSettings& m_settings;
};

class Saver {
public:
    explicit Saver(QSettings& settings) : m_settings(settings) {}

    void operator()(const char* key, const bool& value) { Put(key, value ? 1 : 0); }
    void operator()(const char* key, const int& value) { Put(key, value); }
    void operator()(const char* key, const uint32_t& value) { Put(key, static_cast<uint>(value)); }
    void operator()(const char* key, const std::string& value) {
        Put(key, QString::fromStdString(value));
    }
    void operator()(const char* key, const DateTimeSpan& value) {
        // The stored number is 32 bits; a longer span keeps the nearest end.
        const int64_t minutes = value.GetTotalMinutes();
        const int64_t clamped = std::clamp<int64_t>(minutes, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max());
        Put(key, static_cast<int>(clamped));
    }
    void operator()(const char* key, const DateTime& value) {
        Put(key, QString::fromStdString(value.Format(kLastChangedFormat)));
    }

private:
    void Put(const char* key, const QVariant& value) {
        m_settings.setValue(QString::fromLatin1(key), value);
    }

    QSettings& m_settings;
};

}  // namespace

AppSettings::AppSettings(const ScreenInfo& screen)
    : ClockPositionX(ScreenPixels((screen.width - 100) / 2, screen)),
      MainPositionX(ScreenPixels((screen.width - 400) / 2, screen)),
      MainPositionY(ScreenPixels(100, screen)),
      WallpaperFolders(DefaultWallpaperFolders()),
      BackgroundColor(screen.desktopColor) {}

void AppSettings::LoadSettings(QSettings& settings, const ScreenInfo& screen) {
    *this = AppSettings(screen);
    VisitValues(*this, Loader(settings));
}

bool AppSettings::SaveSettings(QSettings& settings) const {
    VisitValues(*this, Saver(settings));
    settings.sync();
    // A format error met while reading the old file does not stop the write;
    // only a store that cannot be written loses the values.
    return settings.status() != QSettings::AccessError;
}

QString AppSettings::StoreProblem(const QSettings& settings) {
    const QString file = settings.fileName();
    const std::string reason = WriteProblem(QFile::encodeName(file).toStdString());
    if (!reason.empty()) {
        return StoreText("notWritable").arg(file, QString::fromLocal8Bit(reason.c_str()));
    }
    if (settings.status() == QSettings::AccessError) {
        return StoreText("notWritten").arg(file);
    }
    if (settings.status() == QSettings::FormatError) {
        return StoreText("damaged").arg(file);
    }
    return {};
}
