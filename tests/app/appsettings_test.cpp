/*
 * Checks how AppSettings reads and writes its INI store through QSettings, each test in a fresh
 * temporary folder. Store writes raw texts as a hand-edited file would hold them, Load runs
 * LoadSettings against the fixed screen kScreen, Save runs SaveSettings into a file, and Read
 * opens that file anew to get the stored text. Two tables give every key's default and a changed
 * value, so round trips, defaults, bad texts, screen-derived positions and the messages about an
 * unusable store are all compared as stored text.
 */
#include "app/appsettings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "strings/stringtable.h"

namespace {

// A 1024 by 768 screen whose last field is its desktop colour: default clock and main window
// positions come from its width, and the background colour defaults to that colour, 0xA56E3A being
// 10841658 in decimal as kDefaults holds it.
const ScreenInfo kScreen{1024, 768, 96, 96, 0x00A56E3A};

// A key in QSettings' Group/Name form and its text as the file holds it.
struct Entry {
    const char* key;
    const char* text;  // as stored, UTF-8
};

// Stands for the wallpaper folder's default, which is the user's own.
constexpr const char* kPicturesFolder = "(the pictures folder)";

// The changer's default folder: the user's pictures folder.
std::string PicturesFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
               .toStdString() +
           "/*";
}

// Every stored value and the text a fresh store gets on the first save.
const std::vector<Entry> kDefaults = {
    {"ClockSettings/isClockVisible", "1"},
    {"ClockSettings/ClockFontName", "DejaVu Serif"},
    {"ClockSettings/ClockIsItalic", "0"},
    {"ClockSettings/ClockFontWeight", "700"},
    {"ClockSettings/ClockFontSize", "-24"},
    {"ClockSettings/ClockColor", "12632256"},  // 0xC0C0C0
    {"ClockSettings/ClockShadowColor", "921102"},
    {"ClockSettings/ClockGradColor", "15987699"},  // 0xF3F3F3
    {"ClockSettings/IsClockVertGrad", "0"},
    {"ClockSettings/IsClockGrad", "1"},
    {"ClockSettings/IsClockShadow", "1"},
    {"ClockSettings/ClockPositionX", "462"},  // (1024 - 100) / 2
    {"ClockSettings/ClockPositionY", "0"},
    {"ClockSettings/ClockShadowX", "1"},
    {"ClockSettings/ClockShadowY", "1"},
    {"ClockSettings/ClockFormat", "%H\xC2\x81%M"},
    {"TextSettings/TextFontName", "DejaVu Sans"},
    {"TextSettings/TextIsItalic", "0"},
    {"TextSettings/TextFontWeight", "400"},
    {"TextSettings/TextFontSize", "72"},
    {"TextSettings/TextColor", "255"},
    {"TextSettings/TextShadowColor", "0"},
    {"TextSettings/TextGradColor", "16777215"},
    {"TextSettings/IsTextVertGrad", "1"},
    {"TextSettings/IsTextGrad", "1"},
    {"TextSettings/IsTextShadow", "1"},
    {"TextSettings/ShowTime", "60"},
    {"TextSettings/TextPositionX", "0"},
    {"TextSettings/TextPositionY", "0"},
    {"TextSettings/TextShadowX", "1"},
    {"TextSettings/TextShadowY", "1"},
    {"AppSettings/SkinPath", "skin.xml"},
    {"AppSettings/LoadLastDocument", "1"},
    {"AppSettings/MainFrameVisible", "1"},
    {"AppSettings/CalendarInTray", "1"},
    {"AppSettings/Language", "1"},
    {"AppSettings/MainPositionX", "312"},  // (1024 - 400) / 2
    {"AppSettings/MainPositionY", "100"},
    {"AppSettings/DefaultNotifier", "n/a"},
    {"AppSettings/DefaultSticker", "n/a"},
    {"AppSettings/DocumentCodePage", "1251"},
    {"AppSettings/CloseToTrayNoteShown", "0"},
    {"AppSettings/HideFinishedReminders", "0"},
    {"AppSettings/DesktopNotification", "0"},
    {"SoundSettings/StopMusicOnCancelAlarm", "1"},
    {"SoundSettings/WinampPath", "audacious"},
    {"SoundSettings/IsMusic", "1"},
    {"SoundSettings/IsSayTime", "1"},
    {"SoundSettings/SayTimeRange", "60"},
    {"WallpaperSettings/Enabled", "0"},
    {"WallpaperSettings/Shuffle", "0"},
    {"WallpaperSettings/Style", "2"},
    {"WallpaperSettings/Type", "1"},
    {"WallpaperSettings/ID", "0"},
    {"WallpaperSettings/IntervalMin", "1440"},
    {"WallpaperSettings/Path", kPicturesFolder},
    {"WallpaperSettings/LastChanged", "11/10/1975 07:30:00"},
    {"WallpaperSettings/BackgroundStyle", "0"},
    {"WallpaperSettings/BackgroundPattern", ""},
    {"WallpaperSettings/BackgroundColor", "10841658"},  // the screen's desktop colour
    {"CalendarAccount/Address", ""},
    {"CalendarAccount/User", ""},
    {"CalendarAccount/Calendar", ""},
    {"CalendarAccount/CalendarName", ""},
};

// The text a fresh store gets for `e`.
std::string Expected(const Entry& e) {
    // Swaps the marker for the machine's own pictures folder, which no constant can hold; every
    // other entry is expected word for word.
    return e.text == std::string(kPicturesFolder) ? PicturesFolder() : std::string(e.text);
}

// A value for every key that differs from its default and reads back unchanged.
const std::vector<Entry> kChanged = {
    {"ClockSettings/isClockVisible", "0"},
    {"ClockSettings/ClockFontName", "DejaVu Sans, Bold"},
    {"ClockSettings/ClockIsItalic", "1"},
    {"ClockSettings/ClockFontWeight", "300"},
    {"ClockSettings/ClockFontSize", "-13"},
    {"ClockSettings/ClockColor", "65280"},
    {"ClockSettings/ClockShadowColor", "1"},
    {"ClockSettings/ClockGradColor", "4294967295"},
    {"ClockSettings/IsClockVertGrad", "1"},
    {"ClockSettings/IsClockGrad", "0"},
    {"ClockSettings/IsClockShadow", "0"},
    {"ClockSettings/ClockPositionX", "-50"},
    {"ClockSettings/ClockPositionY", "7"},
    {"ClockSettings/ClockShadowX", "-2"},
    {"ClockSettings/ClockShadowY", "3"},
    {"ClockSettings/ClockFormat", "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F %H\xC2\x82:%M; %d"},
    {"TextSettings/TextFontName", "Liberation Serif"},
    {"TextSettings/TextIsItalic", "1"},
    {"TextSettings/TextFontWeight", "900"},
    {"TextSettings/TextFontSize", "-48"},
    {"TextSettings/TextColor", "16711680"},
    {"TextSettings/TextShadowColor", "8421504"},
    {"TextSettings/TextGradColor", "0"},
    {"TextSettings/IsTextVertGrad", "0"},
    {"TextSettings/IsTextGrad", "0"},
    {"TextSettings/IsTextShadow", "0"},
    {"TextSettings/ShowTime", "15"},
    {"TextSettings/TextPositionX", "-10"},
    {"TextSettings/TextPositionY", "500"},
    {"TextSettings/TextShadowX", "4"},
    {"TextSettings/TextShadowY", "-4"},
    {"AppSettings/SkinPath", "Skins/Dark skin.xml"},
    {"AppSettings/LoadLastDocument", "0"},
    {"AppSettings/MainFrameVisible", "0"},
    {"AppSettings/CalendarInTray", "0"},
    {"AppSettings/Language", "2"},
    {"AppSettings/MainPositionX", "1500"},
    {"AppSettings/MainPositionY", "-3"},
    {"AppSettings/DefaultNotifier", "Blue"},
    {"AppSettings/DefaultSticker", "Yellow note"},
    {"AppSettings/DocumentCodePage", "1252"},
    {"AppSettings/CloseToTrayNoteShown", "1"},
    {"AppSettings/HideFinishedReminders", "1"},
    {"AppSettings/DesktopNotification", "1"},
    {"SoundSettings/StopMusicOnCancelAlarm", "0"},
    {"SoundSettings/WinampPath", "/usr/bin/audacious"},
    {"SoundSettings/IsMusic", "0"},
    {"SoundSettings/IsSayTime", "0"},
    {"SoundSettings/SayTimeRange", "15"},
    {"WallpaperSettings/Enabled", "1"},
    {"WallpaperSettings/Shuffle", "1"},
    {"WallpaperSettings/Style", "0"},
    {"WallpaperSettings/Type", "4"},
    {"WallpaperSettings/ID", "17"},
    {"WallpaperSettings/IntervalMin", "90"},
    {"WallpaperSettings/Path", "/home/u/Pictures*/srv/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE*"},
    {"WallpaperSettings/LastChanged", "02/29/2008 23:05:00"},
    {"WallpaperSettings/BackgroundStyle", "1"},
    {"WallpaperSettings/BackgroundPattern", "0 80 0 80 0 80 0 80"},
    {"WallpaperSettings/BackgroundColor", "32896"},
    {"CalendarAccount/Address", "anna@example.org"},
    {"CalendarAccount/User", "anna@example.org"},
    {"CalendarAccount/Calendar", "https://dav.example.org/anna/%D0%94%D0%BE%D0%BC/"},
    {"CalendarAccount/CalendarName", "\xD0\x94\xD0\xBE\xD0\xBC, work"},
};

// The tables' keys and texts are UTF-8, escaped multi-byte ones included, so they are read as
// UTF-8 and not Latin-1.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class AppSettingsTest : public ::testing::Test {
protected:
    // Every file lives in m_dir; without it no test can run.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A new QSettings per call, so each step sees what is on disk rather than an object's cache;
    // the one returned writes out its changes when destroyed.
    std::unique_ptr<QSettings> Open(const char* name) const {
        return std::make_unique<QSettings>(PathOf(name), QSettings::IniFormat);
    }

    // Stores the given texts, as the settings file would hold them.
    void Store(const char* name, const std::vector<Entry>& entries) const {
        auto s = Open(name);
        for (const Entry& e : entries) {
            s->setValue(Q(e.key), Q(e.text));
        }
        // Written and checked here, so a store that failed to write shows as this failure rather
        // than as a wrong value further on.
        s->sync();
        ASSERT_EQ(s->status(), QSettings::NoError);
    }

    AppSettings Load(const char* name) const {
        auto s = Open(name);
        AppSettings settings;
        // The screen is passed because position and background defaults come from it, not from the
        // file.
        settings.LoadSettings(*s, kScreen);
        return settings;
    }

    void Save(const AppSettings& settings, const char* name) const {
        auto s = Open(name);
        // The QSettings is destroyed on return, which flushes what SaveSettings wrote before any
        // Read reopens the file.
        ASSERT_TRUE(settings.SaveSettings(*s));
    }

    std::string Read(const char* name, const char* key) const {
        // An absent key reads as an empty text, since an empty QVariant converts to an empty
        // string.
        return Open(name)->value(Q(key)).toString().toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(AppSettingsTest, FreshStoreGivesEveryDefaultAndFirstSaveWritesThemAll) {
    const AppSettings settings = Load("fresh.conf");
    Save(settings, "fresh.conf");

    auto s = Open("fresh.conf");
    // All six groups must appear after the first save, though the file was empty before it.
    const QStringList groups = s->childGroups();
    EXPECT_EQ(QSet<QString>(groups.begin(), groups.end()),
              (QSet<QString>{"ClockSettings", "TextSettings", "AppSettings", "SoundSettings",
                             "WallpaperSettings", "CalendarAccount"}));
    QSet<QString> expectedKeys;
    for (const Entry& e : kDefaults) {
        expectedKeys.insert(Q(e.key));
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(s->contains(Q(e.key)));
        EXPECT_EQ(s->value(Q(e.key)).toString().toStdString(), Expected(e));
    }
    // The saved keys must equal kDefaults exactly: a setting saved without a row there, or a row
    // for a setting no longer saved, fails here.
    const QStringList keys = s->allKeys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), expectedKeys);
}

// Positions are kept in the screen's own pixels: at double scale the
// defaults are where the window was placed at single scale, times two.
TEST_F(AppSettingsTest, DefaultPositionsCountTheScreensPixels) {
    const struct {
        double ratio;
        int clockX, mainX, mainY;
    } cases[] = {{1.0, 462, 312, 100}, {2.0, 924, 624, 200}, {1.5, 693, 468, 150}};
    // Every default scales with the ratio: at 1.5, 462, 312 and 100 become 693, 468 and 150.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        ScreenInfo screen = kScreen;
        screen.ratio = c.ratio;
        // Built from the screen alone, with no store, so these are the constructor's own defaults.
        const AppSettings s(screen);
        EXPECT_EQ(s.ClockPositionX, c.clockX);
        EXPECT_EQ(s.ClockPositionY, 0);
        EXPECT_EQ(s.MainPositionX, c.mainX);
        EXPECT_EQ(s.MainPositionY, c.mainY);
    }
}

TEST_F(AppSettingsTest, DefaultsInMemory) {
    const AppSettings s = Load("fresh.conf");
    // The fields follow kDefaults' face, size, weight and italic; the clock's negative size is
    // kept as given.
    EXPECT_EQ(s.ClockFont, (FontSetting{"DejaVu Serif", -24, 700, false}));
    EXPECT_EQ(s.TextFont, (FontSetting{"DejaVu Sans", 72, 400, false}));
    EXPECT_EQ(s.WallpaperFolders, PicturesFolder());
    EXPECT_EQ(s.ClockFormat, std::string("%H\xC2\x81%M"));
    // The two escaped bytes stay two bytes, making six, so the format is held byte for byte.
    EXPECT_EQ(s.ClockFormat.size(), 6u);
    EXPECT_EQ(s.IntervalMin.GetTotalMinutes(), 1440);
    // 1440 stored minutes become a span of exactly one day.
    EXPECT_DOUBLE_EQ(s.IntervalMin.days(), 1.0);
    EXPECT_TRUE(s.LastChanged.SameAs(DateTime(1975, 11, 10, 7, 30, 0)));
    EXPECT_EQ(s.BackgroundColor, 0x00A56E3Au);
    EXPECT_EQ(s.DocumentCodePage, 1251);
    EXPECT_EQ(s.ShowTime, 60);
    EXPECT_TRUE(s.IsMusic);
    EXPECT_TRUE(s.StopMusicOnCancelAlarm);
}

TEST_F(AppSettingsTest, ScreenDefaultsTruncateTowardZero) {
    struct Case {
        int width;
        int clockX;
        int mainX;
    };
    // Cutting toward zero: width 1023 gives (1023 - 100) / 2 = 461.5 and (1023 - 400) / 2 = 311.5,
    // so 461 and 311; width 299 gives 99.5 and -50.5, so 99 and -50, where rounding down would
    // give -51.
    for (const Case& c : {Case{1024, 462, 312}, Case{1023, 461, 311}, Case{299, 99, -50}}) {
        SCOPED_TRACE(c.width);
        auto s = Open("fresh.conf");
        AppSettings settings;
        settings.LoadSettings(*s, ScreenInfo{c.width, 600, 96, 96, 0x123456});
        EXPECT_EQ(settings.ClockPositionX, c.clockX);
        EXPECT_EQ(settings.MainPositionX, c.mainX);
        // The background default follows whichever screen is passed, not kScreen.
        EXPECT_EQ(settings.BackgroundColor, 0x123456u);
    }
}

TEST_F(AppSettingsTest, EveryValueRoundTrips) {
    Store("in.conf", kChanged);
    const AppSettings settings = Load("in.conf");
    Save(settings, "out.conf");
    // Each changed text must come back identical after a load and a save, so nothing is lost in
    // reading it as a number, colour, date or span.
    for (const Entry& e : kChanged) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Read("out.conf", e.key), e.text);
    }

    EXPECT_EQ(settings.ClockFont, (FontSetting{"DejaVu Sans, Bold", -13, 300, true}));
    EXPECT_EQ(settings.TextFont, (FontSetting{"Liberation Serif", -48, 900, true}));
    // The stored 4294967295 is the largest unsigned 32-bit value and is held unchanged.
    EXPECT_EQ(settings.ClockGradColor, 0xFFFFFFFFu);
    EXPECT_EQ(settings.ClockPositionX, -50);
    EXPECT_EQ(settings.DocumentCodePage, 1252);
    EXPECT_EQ(settings.Language, 2);
    EXPECT_FALSE(settings.isClockVisible);
    EXPECT_EQ(settings.SyncAccount,
              (CalendarAccount{"anna@example.org", "anna@example.org",
                               "https://dav.example.org/anna/%D0%94%D0%BE%D0%BC/",
                               "\xD0\x94\xD0\xBE\xD0\xBC, work"}));
}

TEST_F(AppSettingsTest, LoadStartsFromDefaultsAgain) {
    Store("changed.conf", kChanged);
    AppSettings settings = Load("changed.conf");
    auto empty = Open("empty.conf");
    // Loading an empty store after a changed one must bring every value back to its default, so
    // LoadSettings keeps nothing from an earlier load.
    settings.LoadSettings(*empty, kScreen);
    Save(settings, "out.conf");
    for (const Entry& e : kDefaults) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Read("out.conf", e.key), Expected(e));
    }
}

TEST_F(AppSettingsTest, StoredTextsReadAsTheirKind) {
    struct Case {
        const char* key;
        const char* stored;
        const char* written;
    };
    // 4294967272 is 2 to the 32nd minus 24, so it reads as -24; 4294967296 and -2147483649 lie
    // outside 32 bits and fall back to the default 1, while -2147483648, the smallest 32-bit
    // value, is kept. Trailing letters, a fraction or an empty text also take the default, and a
    // colour of -1 is written as 4294967295, its unsigned 32-bit form.
    const Case cases[] = {
        {"ClockSettings/ClockFontSize", "-24", "-24"},
        {"ClockSettings/ClockFontSize", "4294967272", "-24"},  // the same 32 bits
        {"ClockSettings/ClockShadowX", "abc", "1"},
        {"ClockSettings/ClockShadowX", "", "1"},
        {"ClockSettings/ClockShadowX", "12abc", "1"},
        {"ClockSettings/ClockShadowX", "1.5", "1"},
        {"ClockSettings/ClockShadowX", "4294967296", "1"},
        {"ClockSettings/ClockShadowX", "-2147483649", "1"},
        {"ClockSettings/ClockShadowX", "-2147483648", "-2147483648"},
        {"AppSettings/LoadLastDocument", "7", "1"},
        {"AppSettings/LoadLastDocument", "0", "0"},  // a stored choice stays off
        {"AppSettings/MainFrameVisible", "-1", "1"},
        {"AppSettings/MainFrameVisible", "0", "0"},
        {"AppSettings/MainFrameVisible", "no", "1"},
        {"AppSettings/DocumentCodePage", "cp1252", "1251"},
        {"ClockSettings/ClockColor", "-1", "4294967295"},
        {"ClockSettings/ClockColor", "red", "12632256"},
        {"WallpaperSettings/IntervalMin", "x", "1440"},
        {"WallpaperSettings/IntervalMin", "-30", "-30"},
        {"WallpaperSettings/LastChanged", "no date at all", "Invalid DateTime"},
        {"WallpaperSettings/LastChanged", "", "Invalid DateTime"},
        {"WallpaperSettings/LastChanged", "2/3/04 5:06 PM", "02/03/2004 17:06:00"},
        // A text that is present but empty stays empty.
        {"AppSettings/SkinPath", "", ""},
        {"WallpaperSettings/Path", "", ""},
    };
    // In these rows the two on-switches write back 1 for any text but 0, which stays 0; a code
    // page that is no number returns to 1251; and 2/3/04 5:06 PM reads as month, day and year with
    // a 12-hour time, coming back as 02/03/2004 17:06:00.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.stored + "'");
        // Removed first, so each row's file holds only its own key and every other setting is a
        // default.
        QFile::remove(PathOf("in.conf"));
        Store("in.conf", {{c.key, c.stored}});
        Save(Load("in.conf"), "out.conf");
        EXPECT_EQ(Read("out.conf", c.key), c.written);
    }
}

TEST_F(AppSettingsTest, IntervalIsStoredInWholeMinutes) {
    Store("in.conf", {{"WallpaperSettings/IntervalMin", "90"}});
    AppSettings settings = Load("in.conf");
    // 90 minutes is 1.5 hours, 1.5/24 of a day, the same span as 1 hour 30 minutes.
    EXPECT_DOUBLE_EQ(settings.IntervalMin.days(), 1.5 / 24);
    EXPECT_EQ(settings.IntervalMin, DateTimeSpan(0, 1, 30, 0));

    struct Case {
        double seconds;
        const char* written;
    };
    // The spans are given as fractions of a day. The expected texts fit seconds rounded first and
    // then cut to whole minutes: 5399.6 rounds to 5400, 90 minutes; 5399.4 rounds to 5399, 89
    // minutes 59 seconds, written as 89; the negative span gives -90.
    for (const Case& c : {Case{89 * 60 + 59.6, "90"}, Case{89 * 60 + 59.4, "89"},
                          Case{-(89 * 60 + 59.6), "-90"}, Case{5400, "90"}}) {
        SCOPED_TRACE(c.seconds);
        settings.IntervalMin = DateTimeSpan(c.seconds / 86400.0);
        Save(settings, "out.conf");
        EXPECT_EQ(Read("out.conf", "WallpaperSettings/IntervalMin"), c.written);
    }
}

TEST_F(AppSettingsTest, LastChangedReadsAndWritesUsText) {
    Store("in.conf", {{"WallpaperSettings/LastChanged", "02/29/2008 23:05:00"}});
    AppSettings settings = Load("in.conf");
    EXPECT_TRUE(settings.LastChanged.SameAs(DateTime(2008, 2, 29, 23, 5, 0)));

    struct Case {
        DateTime value;
        const char* written;
    };
    // Month first, two digits each, 24-hour time; an invalid date is written as the text Invalid
    // DateTime and a null one as an empty text, so the two stay apart on disk.
    for (const Case& c :
         {Case{DateTime(2008, 2, 29, 23, 5, 0), "02/29/2008 23:05:00"},
          Case{DateTime(2023, 1, 2, 3, 4, 5), "01/02/2023 03:04:05"},
          Case{DateTime::MakeInvalid(), "Invalid DateTime"}, Case{DateTime::MakeNull(), ""}}) {
        SCOPED_TRACE(c.written);
        settings.LastChanged = c.value;
        Save(settings, "out.conf");
        EXPECT_EQ(Read("out.conf", "WallpaperSettings/LastChanged"), c.written);
    }
}

TEST_F(AppSettingsTest, SaveKeepsOtherValuesOfTheStore) {
    Store("in.conf", {{"Recent File List/File1", "/home/u/plans.alr"}});
    // A key AppSettings does not own, the recent files list here, must survive a save into the
    // same file.
    Save(Load("in.conf"), "in.conf");
    EXPECT_EQ(Read("in.conf", "Recent File List/File1"), "/home/u/plans.alr");
}

TEST_F(AppSettingsTest, SaveReportsAStoreThatCannotBeWritten) {
    {
        // A plain file takes the name the folder would have, so the settings file below it can
        // never be created.
        QFile blocker(PathOf("not-a-folder"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QSettings s(PathOf("not-a-folder") + QStringLiteral("/settings.conf"), QSettings::IniFormat);
    EXPECT_FALSE(AppSettings(kScreen).SaveSettings(s));
}

TEST_F(AppSettingsTest, HandWrittenFile) {
    QSettings s(QStringLiteral(ZRV_TEST_DATA "/app/handwritten.conf"), QSettings::IniFormat);
    AppSettings settings;
    settings.LoadSettings(s, kScreen);
    // Unquoted commas split an INI value into a list; the text is put back together.
    EXPECT_EQ(settings.ClockFont, (FontSetting{"DejaVu Sans, Bold", -24, 700, false}));
    EXPECT_FALSE(settings.isClockVisible);
    EXPECT_EQ(settings.IntervalMin.GetTotalMinutes(), 90);
    EXPECT_TRUE(settings.LastChanged.SameAs(DateTime(2008, 2, 29, 23, 5, 0)));
    EXPECT_EQ(settings.WallpaperFolders, "/home/user/Pictures*/srv/photos*");
    EXPECT_EQ(settings.BackgroundColor, kScreen.desktopColor);
    EXPECT_EQ(settings.TextFont.face, "DejaVu Sans");
}

TEST_F(AppSettingsTest, TellsWhatKeepsTheStoreFromHoldingTheSettings) {
    // A store that is fine says nothing, before and after it is written.
    auto fresh = Open("fresh.conf");
    // An empty text means no problem, both for a store not yet written and for one already
    // written.
    EXPECT_EQ(AppSettings::StoreProblem(*fresh), "");
    Store("kept.conf", {{"AppSettings/Language", "1"}});
    EXPECT_EQ(AppSettings::StoreProblem(*Open("kept.conf")), "");
    // Nothing is left behind by the look.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kept.conf"});

    // A section header cut short: what can be read is, the rest defaults.
    QSettings damaged(QStringLiteral(ZRV_TEST_DATA "/app/damaged.conf"), QSettings::IniFormat);
    AppSettings settings;
    settings.LoadSettings(damaged, kScreen);
    // ShowTime comes from the readable part of the damaged file, 30 and not the default 60, while
    // the message still names the file as damaged.
    EXPECT_EQ(settings.ShowTime, 30);
    EXPECT_EQ(AppSettings::StoreProblem(damaged),
              "The settings file " ZRV_TEST_DATA
              "/app/damaged.conf is damaged: the settings that could not be read take their "
              "defaults.");

    // A file where the folder should be.
    {
        QFile blocker(PathOf("not-a-folder"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QSettings blocked(PathOf("not-a-folder") + QStringLiteral("/settings.conf"),
                      QSettings::IniFormat);
    // The message names the file, the system's reason and that changes will be lost; it is given
    // before any save is tried, and still after a failed one.
    EXPECT_EQ(AppSettings::StoreProblem(blocked),
              "The settings cannot be saved in " + blocked.fileName() +
                  ": Not a directory. Changes to the settings will be lost when the program ends.");
    EXPECT_FALSE(AppSettings(kScreen).SaveSettings(blocked));
    EXPECT_TRUE(AppSettings::StoreProblem(blocked).contains("Not a directory"));

    // In the interface language.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    const QString ukrainian = AppSettings::StoreProblem(blocked);
    // Switched back before the check, so a failing assertion cannot leave later tests in the other
    // language.
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    EXPECT_TRUE(ukrainian.startsWith("Налаштування не можна зберегти в " + blocked.fileName()))
        << ukrainian.toStdString();
}

TEST_F(AppSettingsTest, TellsOfASettingsFileThatIsReadOnly) {
    Store("readonly.conf", {{"AppSettings/Language", "1"}});
    ASSERT_TRUE(QFile::setPermissions(PathOf("readonly.conf"), QFile::ReadOwner));
    // Root skips because a read-only mode does not stop it from writing, so the expected refusal
    // would not come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write a read-only file; a read-only file system is tested in "
                        "FullDiskTest";
    }
    auto s = Open("readonly.conf");
    EXPECT_EQ(AppSettings::StoreProblem(*s),
              "The settings cannot be saved in " + s->fileName() +
                  ": Permission denied. Changes to the settings will be lost when the program "
                  "ends.");
}

}  // namespace
