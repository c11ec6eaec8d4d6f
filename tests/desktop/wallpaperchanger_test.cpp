/*
 * Tests WallpaperChanger against a temporary folder holding three one-colour BMPs, a manual clock
 * and a recording setter that stands in for the desktop. The changer reads its settings through a
 * getter lambda and saves them back through a setter lambda, so each test can alter m_settings
 * between calls and count the saves. On each change it picks a picture, composes it through
 * Builder() into a working copy, writes the result into the home folder under kFileName, and hands
 * that file and the style to the setter. Day notes, reminder pictures and stickers reuse that
 * path, while the static rules are tested directly.
 */
#include "desktop/wallpaperchanger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/desktopskins.h"
#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"
#include "platform/wallpapersetter.h"
#include "wallpapertestsupport.h"

using wallpapertest::WriteBmp;
namespace fs = std::filesystem;

namespace {

// Stands in for the desktop: remembers what it was asked to show.
class RecordingSetter : public WallpaperSetter {
public:
    // Records every request before anything else, so refused calls are counted too. It then runs
    // the optional hook, which lets a test act while a change is in progress.
    bool Apply(const std::string& bmpPath, int style, std::string* error) override {
        calls.emplace_back(bmpPath, style);
        // An empty std::function throws bad_function_call when called, so the hook only runs when
        // a test has set one.
        if (during) {
            during();
        }
        // The error text is only written on refusal, and only when the caller passed somewhere to
        // put it.
        if (!accept && error != nullptr) {
            *error = "refused";
        }
        return accept;
    }
    // Each entry holds the path handed over and the style, in call order; tests read the count and
    // the last entry.
    std::vector<std::pair<std::string, int>> calls;
    std::function<void()> during;
    bool accept = true;
};

class WallpaperChangerTest : public ::testing::Test {
protected:
    // The clock starts at 10:00 and the last change is at 9:00, exactly one 60-minute interval
    // earlier. As IntervalMustBeExceeded shows, that is not yet due, so only forced changes act
    // unless a test moves the clock.
    void SetUp() override {
        // An ASSERT in SetUp stops the test before any body runs, rather than leaving it to run
        // against a missing folder.
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path().toStdString();
        fs::create_directories(Pictures());
        fs::create_directories(Out());
        // Index i gives Picture(i) its colour: 0 is red, 1 green, 2 blue. Later pixel checks
        // against 0xFFFF0000 therefore identify picture 0.
        const QRgb colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        for (int i = 0; i < 3; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(colours[i]);
            ASSERT_TRUE(WriteBmp(image, Picture(i)));
        }
        m_settings.m_bEnabled = true;
        m_settings.m_nStyle = 2;
        // The trailing '*' ends the folder entry; SplitFolders drops the empty piece after it.
        m_settings.m_strPath = Pictures() + "*";
        m_settings.m_dtsInterval = DateTimeSpan::FromMinutes(60);
        m_settings.m_dtLastChanged = DateTime(2024, 5, 15, 9, 0, 0);
        // The getter returns a copy of m_settings, so edits a test makes between calls are seen on
        // the next call. Each save overwrites m_settings and bumps m_writes.
        m_changer.SetSettingsStore([this] { return m_settings; },
                                   [this](const CWallpaperContext& s) {
                                       m_settings = s;
                                       ++m_writes;
                                   });
    }

    std::string Pictures() const { return m_root + "/pictures"; }
    std::string Out() const { return m_root + "/home"; }
    // The names run 'a', 'b', 'c' for 0, 1, 2, so name order matches index and sequential order
    // visits 0, 1, 2.
    std::string Picture(int i) const {
        return Pictures() + "/" + std::string(1, static_cast<char>('a' + i)) + ".bmp";
    }
    std::string Written() const { return Out() + "/" + WallpaperBuilder::kFileName; }
    // This is the source picture the builder chose, not the written file, which always has the
    // same name.
    std::string Composed() const { return m_changer.Builder().WorkingCopy().m_strImageFile; }

    // Today's note: every day from 2024-05-15 on, with a picture.
    void AddDayNote(const std::string& picture, bool block) {
        // The note repeats every single day from the 15th, so it matches both the 15th and the
        // 16th used below.
        CDayInfo note(DateTime(2024, 5, 15));
        note.m_strText = "holiday";
        note.m_dtDate = DateTime(2024, 5, 15);
        note.m_nRepeat = CDayInfo::Interval;
        note.m_nInterval = 1;
        note.m_strWallpaper = picture;
        note.m_bBlockWallpaper = block;
        m_doc.AddDay(note);
        m_changer.SetDocument(&m_doc);
    }

    // Members initialise in declaration order; m_changer uses m_dir, m_clock and m_setter, and
    // m_doc uses m_clock, so all of these must stay declared above their users.
    QTemporaryDir m_dir;
    std::string m_root;
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    RecordingSetter m_setter;
    // The output is 320 x 200, so (160, 100) is its centre in the pixel checks.
    WallpaperChanger m_changer{320, 200, (m_dir.path() + "/home").toStdString(), m_clock,
                               &m_setter};
    CWallpaperContext m_settings;
    int m_writes = 0;
    CAlarmDoc m_doc{m_clock};
};

TEST(WallpaperChangerRules, SplitFolders) {
    struct Case {
        std::string path;
        std::vector<std::string> folders;
    } cases[] = {
        {"", {}},
        {"*", {}},
        {"/a/pics*/b*", {"/a/pics", "/b"}},
        {"**/a**", {"/a"}},
        {"/no/star", {"/no/star"}},
        {"\\Wallpapers\\", {"/Wallpapers/"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallpaperChanger::SplitFolders(c.path), c.folders) << c.path;
    }
}

// Choose returns the picture index and the next stored position. Sequentially, a position at or
// past the count gives {0, 0}, and a negative one reads as 0. Shuffled, the position plays no part
// and the cases sit on the edges of random*3/32767. For example, 10922 gives just under 1 and
// picks 0, while 10923 gives just over 1 and picks 1. 32767 gives exactly 3, past the end, which
// becomes {0, 0}.
TEST(WallpaperChangerRules, ChooseSequentialAndShuffled) {
    using Choice = WallpaperChanger::Choice;
    struct Case {
        bool shuffle;
        int position, random;
        Choice expected;
    } cases[] = {
        {false, 0, 0, {0, 1}},    {false, 1, 0, {1, 2}},    {false, 2, 0, {2, 3}},
        {false, 3, 0, {0, 0}},  // past the end: the first, position 0
        {false, 9, 0, {0, 0}},    {false, -4, 0, {0, 1}},   {true, 0, 0, {0, 1}},
        {true, 0, 10922, {0, 1}}, {true, 0, 10923, {1, 2}}, {true, 0, 32766, {2, 3}},
        {true, 0, 32767, {0, 0}},  // the top of the range lands past the end
        {true, 2, 21845, {2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WallpaperChanger::Choose(3, c.shuffle, c.position, c.random), c.expected)
            << c.shuffle << " " << c.position << " " << c.random;
    }
}

// Folders are visited in path order and a missing one is skipped. Within a folder the expected
// order puts "C.BMP" before "a.bmp". Extensions match regardless of case; the text file, the
// folder named g.bmp and the file named "bmp" without a dot are left out.
TEST_F(WallpaperChangerTest, CandidatesByFolderThenExtensionThenName) {
    const std::string one = m_root + "/one";
    const std::string two = m_root + "/two";
    fs::create_directories(one + "/g.bmp");  // a folder, not a picture
    fs::create_directories(two);
    for (const char* name : {"z.png", "b.jpg", "a.bmp", "C.BMP", "d.jpeg", "e.tif", "f.tiff",
                             "notes.txt", "bmp", "y.Png"}) {
        // The temporary stream writes one byte and closes at the end of the statement.
        std::ofstream(one + "/" + name) << "x";
    }
    std::ofstream(two + "/x.bmp") << "x";
    const std::vector<std::string> expected = {one + "/C.BMP",  one + "/a.bmp", one + "/b.jpg",
                                               one + "/d.jpeg", one + "/e.tif", one + "/f.tiff",
                                               one + "/y.Png",  one + "/z.png", two + "/x.bmp"};
    EXPECT_EQ(WallpaperChanger::CollectCandidates(one + "*" + m_root + "/missing*" + two + "*"),
              expected);
    EXPECT_TRUE(WallpaperChanger::CollectCandidates(m_root + "/missing*").empty());
}

// The stored positions go 1, 2, 3, then 3 wraps to {0, 0}, so picture 0 shows twice in a row.
// Every forced change saves settings and stamps m_dtLastChanged with the clock.
TEST_F(WallpaperChangerTest, SequentialOrderWrapsToTheFirst) {
    const int expectedPicture[] = {0, 1, 2, 0, 0};
    const int expectedPosition[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
        EXPECT_EQ(Composed(), Picture(expectedPicture[i])) << i;
        EXPECT_EQ(m_settings.m_nID, expectedPosition[i]) << i;
    }
    EXPECT_EQ(m_writes, 5);
    ASSERT_EQ(m_setter.calls.size(), 5u);
    EXPECT_EQ(m_setter.calls.back(), std::make_pair(Written(), 2));
    EXPECT_EQ(m_settings.m_dtLastChanged, m_clock.Now());
    // The written wallpaper is the first picture stretched.
    CDibImage bmp;
    ASSERT_TRUE(bmp.Load(Written(), DibData::Bmp));
    // OR-ing in the alpha byte compares colour only, whatever alpha the loaded BMP yields.
    EXPECT_EQ(bmp.ToQImage().pixel(160, 100) | 0xFF000000u, 0xFFFF0000u);
}

// The randoms are consumed in order: 10923 picks picture 1, 32767 falls past the end and resets to
// {0, 0}, and 0 picks picture 0.
TEST_F(WallpaperChangerTest, ShuffleTakesTheInjectedRandom) {
    m_settings.m_bShuffle = true;
    std::vector<int> randoms = {10923, 32767, 0};
    size_t next = 0;
    m_changer.SetRandomSource([&] { return randoms[next++]; });
    const std::pair<int, int> expected[] = {{1, 2}, {0, 0}, {0, 1}};
    for (auto [picture, position] : expected) {
        EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
        EXPECT_EQ(Composed(), Picture(picture));
        EXPECT_EQ(m_settings.m_nID, position);
    }
}

TEST_F(WallpaperChangerTest, IntervalMustBeExceeded) {
    m_settings.m_dtLastChanged = DateTime(2024, 5, 15, 10, 0, 0);
    m_clock.Set(DateTime(2024, 5, 15, 11, 0, 0));
    // The result stays 1 when the changer is active but not yet due; 0 is reserved for the cases
    // in NothingToDo.
    EXPECT_EQ(m_changer.ChangeWallpaper(false), 1);  // exactly one hour: not yet
    EXPECT_TRUE(m_setter.calls.empty());
    EXPECT_EQ(m_settings.m_nID, 0);

    m_clock.Set(DateTime(2024, 5, 15, 11, 0, 1));
    EXPECT_EQ(m_changer.ChangeWallpaper(false), 1);
    EXPECT_EQ(m_setter.calls.size(), 1u);
    EXPECT_EQ(m_settings.m_nID, 1);
    EXPECT_EQ(m_settings.m_dtLastChanged, DateTime(2024, 5, 15, 11, 0, 1));

    // Force does not wait for the interval.
    m_clock.Set(DateTime(2024, 5, 15, 11, 10, 0));
    EXPECT_EQ(m_changer.ChangeWallpaper(false), 1);
    EXPECT_EQ(m_setter.calls.size(), 1u);
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
    EXPECT_EQ(m_setter.calls.size(), 2u);
    EXPECT_EQ(m_settings.m_nID, 2);

    // Never changed before: due at once.
    m_settings.m_dtLastChanged = DateTime::MakeNull();
    // A null last-change time counts as already due.
    EXPECT_TRUE(WallpaperChanger::IntervalPassed(m_settings, m_clock.Now()));
}

// Disabled settings or a path without pictures return 0 without calling the setter or saving, and
// leave the running flag clear.
TEST_F(WallpaperChangerTest, NothingToDo) {
    m_settings.m_bEnabled = false;
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 0);
    m_settings.m_bEnabled = true;
    m_settings.m_strPath = m_root + "/missing*";
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 0);
    EXPECT_TRUE(m_setter.calls.empty());
    EXPECT_EQ(m_writes, 0);
    EXPECT_FALSE(m_changer.IsRunning());
}

// The nested call made from inside Apply sees the flag set and returns 0 without advancing. That
// is why two outer calls leave m_nID at 2.
TEST_F(WallpaperChangerTest, RunningFlagRefusesReentry) {
    int inner = -1;
    bool runningInside = false;
    m_setter.during = [&] {
        runningInside = m_changer.IsRunning();
        inner = m_changer.ChangeWallpaper(true);
    };
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(m_changer.IsRunning());
    m_setter.during = nullptr;
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
    EXPECT_EQ(m_settings.m_nID, 2);
}

// A blocking note is applied at most once a day as a one-off: it leaves m_dtLastChanged and m_nID
// alone. Until midnight it also stops forced, timed and reminder changes, and re-applying the last
// wallpaper.
TEST_F(WallpaperChangerTest, BlockingDayNoteStopsTheChangerForTheDay) {
    AddDayNote(Picture(2), true);
    m_settings.m_nID = 0;
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 1);
    ASSERT_EQ(m_setter.calls.size(), 1u);
    EXPECT_EQ(Composed(), Picture(2));
    EXPECT_EQ(m_changer.Builder().LastApplied().m_nType, CWallpaperContext::kTypeOneOff);
    EXPECT_EQ(m_settings.m_dtLastChanged,
              DateTime(2024, 5, 15, 9, 0, 0));  // one-offs are not changes
    EXPECT_TRUE(m_changer.IsBlockedOn(m_clock.Now()));

    m_clock.Set(DateTime(2024, 5, 15, 23, 59, 59));
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 0);     // once a day
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 0);   // the hotkey
    EXPECT_EQ(m_changer.ChangeWallpaper(false), 0);  // the interval has long passed
    m_changer.SetReminderWallpaper(Picture(0));
    m_changer.ApplyWallpaper(m_changer.Builder().LastApplied());
    EXPECT_EQ(m_setter.calls.size(), 1u);
    EXPECT_EQ(m_settings.m_nID, 0);

    m_clock.Set(DateTime(2024, 5, 16, 0, 0, 5));
    EXPECT_FALSE(m_changer.IsBlockedOn(m_clock.Now()));
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
    EXPECT_EQ(m_setter.calls.size(), 2u);
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 1);  // a new day, the note again
    EXPECT_EQ(m_setter.calls.size(), 3u);
}

// A note without a picture does not use up the day, and one-off pictures show even while the
// changer is disabled.
TEST_F(WallpaperChangerTest, DayNoteWithoutPictureOrBlock) {
    m_changer.SetDocument(&m_doc);
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 0);  // no note
    AddDayNote("", false);
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 0);
    // The day was not used up: a picture given later the same day is applied.
    m_doc.GetDay(0)->m_strWallpaper = Picture(1);
    m_settings.m_bEnabled = false;  // one-off pictures show even with the changer off
    EXPECT_EQ(m_changer.ApplyDayWallpaper(), 1);
    EXPECT_EQ(m_setter.calls.size(), 1u);
    EXPECT_FALSE(m_changer.IsBlockedOn(m_clock.Now()));
    m_settings.m_bEnabled = true;
    EXPECT_EQ(m_changer.ChangeWallpaper(true), 1);
}

// A reminder is applied at once as a one-off. It keeps the stored last-change time and does not
// write the settings back.
TEST_F(WallpaperChangerTest, ReminderPictureIsAOneOff) {
    m_settings.m_bEnabled = false;
    m_changer.SetReminderWallpaper(Picture(1));
    ASSERT_EQ(m_setter.calls.size(), 1u);
    EXPECT_EQ(m_setter.calls[0], std::make_pair(Written(), 2));
    const CWallpaperContext& applied = m_changer.Builder().LastApplied();
    EXPECT_EQ(applied.m_nType, CWallpaperContext::kTypeOneOff);
    EXPECT_TRUE(applied.m_bEnabled);
    EXPECT_EQ(applied.m_dtLastChanged, DateTime(2024, 5, 15, 9, 0, 0));
    EXPECT_EQ(Composed(), Picture(1));
    EXPECT_EQ(m_writes, 0);
}

// When the new picture is missing, the previous changer composition is written and applied again,
// keeping its changer type.
TEST_F(WallpaperChangerTest, MissingPictureAppliesThePreviousWallpaperAgain) {
    ASSERT_EQ(m_changer.ChangeWallpaper(true), 1);
    m_changer.SetReminderWallpaper(m_root + "/gone.bmp");
    ASSERT_EQ(m_setter.calls.size(), 2u);
    EXPECT_EQ(m_setter.calls[1].first, Written());
    // The previous composition is the changer's own: applying it counts as a change.
    EXPECT_EQ(m_changer.Builder().LastApplied().m_nType, CWallpaperContext::kTypeChanger);
    EXPECT_EQ(m_changer.Builder().LastApplied().m_strImageFile, Written());
}

// Sticker names match case-sensitively. With nothing composed yet, ApplyStickers returns false.
TEST_F(WallpaperChangerTest, StickersAreComposedIntoTheCurrentPicture) {
    const fs::path stickers = fs::path(m_root) / DesktopSkins::kStickerFolder;
    fs::create_directories(stickers);
    QImage skin(20, 10, QImage::Format_RGB32);
    skin.fill(0xFF102030);
    ASSERT_TRUE(WriteBmp(skin, (stickers / "note.bmp").string()));
    std::ofstream(stickers / "note.xml")
        << "<xml>\n<General><Name>Note</Name><Skin>note.bmp</Skin>"
           "<Transparency>100</Transparency></General>\n"
           "<Align><XAlign>Left</XAlign><YAlign>Top</YAlign><XShift>100</XShift>"
           "<YShift>50</YShift></Align>\n</xml>\n";
    DesktopSkins skins(m_root);
    skins.LoadStickerSkins();
    m_changer.SetSkins(&skins);
    EXPECT_EQ(m_changer.CountStickerSkins("Note"), 1);
    EXPECT_EQ(m_changer.CountStickerSkins("note"), 0);

    // Nothing composed yet: the engine then forces a change.
    const std::vector<ActiveSticker> active = {{"Note", "", DateTime(2024, 5, 15, 11, 0, 0)}};
    EXPECT_FALSE(m_changer.ApplyStickers(active));

    ASSERT_EQ(m_changer.ChangeWallpaper(true), 1);
    EXPECT_TRUE(m_changer.ApplyStickers(active));
    EXPECT_EQ(m_setter.calls.size(), 2u);
    CDibImage bmp;
    ASSERT_TRUE(bmp.Load(Written(), DibData::Bmp));
    const QImage written = bmp.ToQImage();
    EXPECT_EQ(written.pixel(100, 50) | 0xFF000000u, 0xFF102030u);
    EXPECT_EQ(written.pixel(119, 59) | 0xFF000000u, 0xFF102030u);
    // The 20 x 10 skin, shifted 100 and 50 from the top left, covers x 100..119 and y 50..59, so x
    // 120 shows the red picture again.
    EXPECT_EQ(written.pixel(120, 59) | 0xFF000000u, 0xFFFF0000u);

    // The sticker goes away with the next composition without it.
    EXPECT_TRUE(m_changer.ApplyStickers({}));
    ASSERT_TRUE(bmp.Load(Written(), DibData::Bmp));
    EXPECT_EQ(bmp.ToQImage().pixel(100, 50) | 0xFF000000u, 0xFFFF0000u);

    // The picture was deleted: composing fails.
    fs::remove(Picture(0));
    EXPECT_FALSE(m_changer.ApplyStickers(active));
}

}  // namespace
