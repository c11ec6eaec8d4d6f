// iCalendar import and export through the module loaded on first use: found
// by its name or in a folder, it reads and writes real calendars into the
// caller's document; a module that is missing, not ours or of another build
// gives a clear reason and touches neither the document nor the files; and
// the program itself starts without libical.
#include "interchange/loadedcalendarinterchange.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "filebytes.h"
#include "interchange/calendarmodule.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

namespace fs = std::filesystem;
using Issue = ImportSummary::Issue;

const DateTime kNow(2024, 5, 15, 10, 0, 0);
const std::string kCalendar = ZRV_TEST_DATA "/interchange/thunderbird.ics";
// What the module makes of kCalendar at kNow.
const std::vector<std::string> kTexts = {"Tax return", "Buy milk", "Book club", "Concert",
                                         "Concert"};

std::vector<std::string> Texts(const CAlarmDoc& doc) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        texts.push_back(doc.AlarmAt(i)->m_strText);
    }
    return texts;
}

std::vector<std::string> Times(const CAlarmDoc& doc) {
    std::vector<std::string> times;
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        times.push_back(doc.AlarmAt(i)->m_dtTime.ToIso());
    }
    return times;
}

// What the dynamic loader maps for `program`, as ldd lists it.
std::string LinkedLibraries(const std::string& program) {
    std::string listing;
    FILE* pipe = popen(("ldd '" + program + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return listing;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        listing.append(buffer, n);
    }
    pclose(pipe);
    return listing;
}

class LoadedCalendarInterchangeTest : public ::testing::Test {
protected:
    LoadedCalendarInterchangeTest() {
        std::string pattern = (fs::temp_directory_path() / "zrv-calendar-module-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
        }
        m_options.now = kNow;
    }
    ~LoadedCalendarInterchangeTest() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    ManualClock m_clock{kNow};
    CalendarImport::Options m_options;
};

TEST_F(LoadedCalendarInterchangeTest, LoadsOnFirstUseAndReadsAndWritesCalendars) {
    ASSERT_FALSE(m_dir.empty());
    // A copy under a name of its own, so that only the folder can find it.
    const fs::path folder = m_dir / "modules";
    fs::create_directories(folder);
    fs::copy_file(fs::path(ZRV_CALENDAR_MODULE_DIR) / kCalendarModuleFile,
                  folder / "libzrvcalendar-copy.so");
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
    };
    const Case cases[] = {
        // The test's RUNPATH names the build's module folder, as the program's does.
        {"by its name, through the library search", "", LoadedCalendarInterchange::kDefaultFile},
        {"from the folder", folder.string(), "libzrvcalendar-copy.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedCalendarInterchange interchange(c.folder, c.fileName);
        EXPECT_FALSE(interchange.IsLoaded());

        CAlarmDoc doc(m_clock);
        const CalendarImport::Result r = interchange.FromFile(kCalendar, doc, m_options);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(interchange.IsLoaded());
        EXPECT_EQ(r.reminders, kTexts.size());
        EXPECT_EQ(Texts(doc), kTexts);
        EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), "2024-05-31T17:00:00");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(r.summary.Has(Issue::Completed)) << r.summary.ToText();

        // Written, as text and as a file, and read back the same.
        std::string error;
        const std::optional<std::string> text = interchange.ToText(doc, kNow, &error);
        ASSERT_TRUE(text.has_value()) << error;
        EXPECT_NE(text->find("SUMMARY:Book club\r\n"), std::string::npos);
        const fs::path out = m_dir / "out.ics";
        ASSERT_TRUE(interchange.WriteFile(out.string(), doc, kNow, &error)) << error;
        EXPECT_EQ(ReadBytes(out), *text);
        CAlarmDoc back(m_clock);
        const CalendarImport::Result again = interchange.FromText(*text, back, m_options);
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(Texts(back), kTexts);
        EXPECT_EQ(Times(back), Times(doc));

        // The module's own failures come back as they are.
        const fs::path none = m_dir / "none.ics";
        const CalendarImport::Result missing = interchange.FromFile(none.string(), back, m_options);
        EXPECT_FALSE(missing.ok);
        EXPECT_EQ(missing.error, none.string() + ": No such file or directory");
        const CalendarImport::Result bad =
            interchange.FromText("BEGIN:VCALENDAR\r\n", back, m_options);
        EXPECT_FALSE(bad.ok);
        EXPECT_FALSE(bad.error.empty());
        EXPECT_EQ(bad.error.find(LoadedCalendarInterchange::kLoadFailed), std::string::npos);
        EXPECT_EQ(back.GetAlarmCount(), kTexts.size());
    }
}

// The module carries its own copy of the model: the effects' shared texts
// cross both ways as the program's own, equal to those the program makes and
// gone with the program's last holder.
TEST_F(LoadedCalendarInterchangeTest, SharedTextsCrossAsTheProgramsOwn) {
    const std::string sound = "/music/loadedcalendarinterchange_test.ogg";
    const std::string sticker = "loadedcalendarinterchange_test sticker";
    const size_t before = SharedString::DistinctCount();
    {
        CAlarmDoc doc(m_clock);
        for (int i = 0; i < 3; ++i) {
            CAlarmLine a(kNow + DateTimeSpan::FromSeconds(3600 * (i + 1)), 60);
            a.m_strText = "Tea " + std::to_string(i);
            a.m_strSound = sound;
            a.m_strSticker = i == 1 ? "" : sticker;
            doc.AddAlarm(a);
        }
        LoadedCalendarInterchange interchange("", LoadedCalendarInterchange::kDefaultFile);
        std::string error;
        const std::optional<std::string> text = interchange.ToText(doc, kNow, &error);
        ASSERT_TRUE(text.has_value()) << error;
        EXPECT_NE(text->find(sound), std::string::npos);

        CAlarmDoc back(m_clock);
        const CalendarImport::Result r = interchange.FromText(*text, back, m_options);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(back.GetAlarmCount(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const CAlarmLine copy = *back.AlarmAt(i);
            EXPECT_TRUE(copy.m_strSound == doc.AlarmAt(i)->m_strSound) << i;
            EXPECT_TRUE(copy.m_strSticker == doc.AlarmAt(i)->m_strSticker) << i;
            EXPECT_EQ(copy.m_strSound.str(), sound) << i;
        }
        EXPECT_EQ(SharedString::DistinctCount(), before + 2);
    }
    EXPECT_EQ(SharedString::DistinctCount(), before);
}

TEST_F(LoadedCalendarInterchangeTest, WithoutItsModuleNothingIsReadOrWritten) {
    ASSERT_FALSE(m_dir.empty());
    const fs::path empty = m_dir / "empty";
    fs::create_directories(empty);
    const fs::path other(ZRV_OTHER_CALENDAR_MODULE);
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
        const char* reason;  // part of the error after kLoadFailed
    };
    const Case cases[] = {
        {"in a folder without it", empty.string(), "libzrvcalendar-missing.so",
         "libzrvcalendar-missing.so: cannot open shared object file"},
        {"by a name found nowhere", "", "libzrvcalendar-missing.so",
         "libzrvcalendar-missing.so: cannot open shared object file"},
        {"a library that is not the module", "", "libm.so.6",
         "undefined symbol: ZrvCalendarModule"},
        {"a module of another build", other.parent_path().string(), other.filename().string(),
         "belongs to another version of the program"},
    };
    const std::string calendarText = ReadBytes(kCalendar);
    ASSERT_FALSE(calendarText.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedCalendarInterchange interchange(c.folder, c.fileName);
        CAlarmDoc doc(m_clock);
        CAlarmLine mine = doc.MakeAlarm();
        mine.m_strText = "Mine";
        doc.AddAlarm(mine);
        doc.SetModifiedFlag(false);
        const auto expectReason = [&c](const std::string& error) {
            EXPECT_EQ(error.rfind(LoadedCalendarInterchange::kLoadFailed, 0), 0u) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        };

        const CalendarImport::Result fromFile = interchange.FromFile(kCalendar, doc, m_options);
        EXPECT_FALSE(fromFile.ok);
        expectReason(fromFile.error);
        const CalendarImport::Result fromText = interchange.FromText(calendarText, doc, m_options);
        EXPECT_FALSE(fromText.ok);
        expectReason(fromText.error);
        EXPECT_EQ(fromText.reminders + fromText.dayNotes, 0u);
        EXPECT_EQ(Texts(doc), std::vector<std::string>{"Mine"});
        EXPECT_FALSE(doc.IsModified());

        std::string error;
        EXPECT_FALSE(interchange.ToText(doc, kNow, &error).has_value());
        expectReason(error);
        error.clear();
        const fs::path out = m_dir / "out.ics";
        EXPECT_FALSE(interchange.WriteFile(out.string(), doc, kNow, &error));
        expectReason(error);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(interchange.IsLoaded());
    }
}

// The module tells the caller's progress and sees its cancel, from whichever
// thread the caller imports on.
TEST_F(LoadedCalendarInterchangeTest, ProgressAndCancelReachTheModuleOnAWorkerThread) {
    LoadedCalendarInterchange interchange;
    std::vector<double> told;
    m_options.progress = [&told](double done) { told.push_back(done); };
    std::atomic<bool> cancel{false};
    m_options.cancel = &cancel;
    CAlarmDoc doc(m_clock);
    CalendarImport::Result r;
    std::thread([&] { r = interchange.FromFile(kCalendar, doc, m_options); }).join();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Texts(doc), kTexts);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 1.0);

    cancel = true;
    CAlarmDoc untouched(m_clock);
    std::thread([&] { r = interchange.FromFile(kCalendar, untouched, m_options); }).join();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.error, CalendarImport::kCancelled);
    EXPECT_EQ(untouched.GetAlarmCount(), 0u);
    EXPECT_FALSE(untouched.IsModified());
}

// The program links the loader, not libical: an idle program never maps it.
TEST(CalendarModuleProgramTest, TheProgramStartsWithoutLibical) {
    const std::string libraries = LinkedLibraries(ZRV_PROGRAM_PATH);
    ASSERT_NE(libraries.find("libQt6Core.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libical"), std::string::npos) << libraries;
}

}  // namespace
