/*
 * Saves and loads a CAlarmDoc through DocumentFile with code page 1251 and checks the results. It
 * covers a round trip, failed saves that leave the old file and the modified flag alone, saving
 * through a link while the file mode is kept, missing files, and reminder texts cut on load. It
 * also tests CodePage lookups and conversions. Each test gets a fresh folder and a document driven
 * by a TestClock.
 */
#include "model/documentfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "testclock.h"

namespace fs = std::filesystem;

namespace {

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder unique to this process and this test, cleared first in case an earlier run left
        // it.
        dir = fs::temp_directory_path() /
              ("zrv-docfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Marks the test as failed, with the message, whenever the save fails, and still returns the
    // result to the caller.
    DocumentFile::Result Save(const fs::path& p) {
        DocumentFile::Result r = DocumentFile::Save(p, cp, doc);
        EXPECT_TRUE(r.ok) << r.message;
        return r;
    }
    size_t FilesIn(const fs::path& p) {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(p), fs::directory_iterator()));
    }

    fs::path dir;
    // 1251 is dereferenced without a check, so every test here needs that code page to be present.
    const CodePage& cp = *CodePage::Get(1251);
    TestClock clock;
    // Declared after clock so that clock is already built when the document takes it.
    CAlarmDoc doc{clock};
};

TEST_F(DocumentFileTest, SaveThenLoadGivesTheSameDocument) {
    CAlarmLine a = doc.MakeAlarm();
    a.m_strText = "\u041f\u043e\u0437\u0432\u043e\u043d\u0438\u0442\u044c \u2603";
    a.m_bDaily = 1;
    doc.AddAlarm(a);
    doc.m_QuickStrings = {"one"};
    const fs::path file = dir / "doc.alr";
    ASSERT_TRUE(Save(file).ok);
    // A successful save clears the modified flag.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FilesIn(dir), 1u);  // no temporary file left behind

    CAlarmDoc loaded(clock);
    ASSERT_TRUE(DocumentFile::Load(file, cp, loaded).ok);
    EXPECT_EQ(loaded.GetAlarm(0)->m_strText, a.m_strText);
    EXPECT_EQ(loaded.m_QuickStrings, doc.m_QuickStrings);
    // The loaded document must serialise to exactly the bytes that were saved.
    EXPECT_EQ(Slurp(file), DocumentFile::ToBytes(loaded, cp));
}

TEST_F(DocumentFileTest, FailedSaveKeepsTheOldFile) {
    const fs::path file = dir / "doc.alr";
    ASSERT_TRUE(Save(file).ok);
    const std::string before = Slurp(file);
    doc.AddAlarm(doc.MakeAlarm());

    // A directory where the temporary file should go that cannot be written:
    // rename onto a non-empty directory fails even for root.
    const fs::path blocked = dir / "blocked.alr";
    fs::create_directories(blocked / "inside");
    // The save must fail, name the path in its message, keep the document marked as modified and
    // leave the folder in place.
    const auto r = DocumentFile::Save(blocked, cp, doc);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("blocked.alr"), std::string::npos) << r.message;
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));

    // A path whose folders do not exist fails as well.
    const auto missing = DocumentFile::Save(dir / "no" / "such" / "doc.alr", cp, doc);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(Slurp(file), before);
    // Only doc.alr and the blocked folder remain, so neither failed save left a temporary file.
    EXPECT_EQ(FilesIn(dir), 2u);
}

TEST_F(DocumentFileTest, SaveKeepsTheFileModeAndFollowsLinks) {
    const fs::path file = dir / "doc.alr";
    ASSERT_TRUE(Save(file).ok);
    ::chmod(file.c_str(), 0640);
    const fs::path link = dir / "link.alr";
    fs::create_symlink(file, link);
    doc.AddAlarm(doc.MakeAlarm());
    // Saving through the link must change the target's contents, keep the link a link and keep the
    // target's 0640 mode.
    ASSERT_TRUE(Save(link).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    CAlarmDoc loaded(clock);
    ASSERT_TRUE(DocumentFile::Load(file, cp, loaded).ok);
    EXPECT_EQ(loaded.GetAlarmCount(), 1u);
}

TEST_F(DocumentFileTest, MissingFileIsReportedAndTheDocumentStays) {
    doc.AddAlarm(doc.MakeAlarm());
    const auto r = DocumentFile::Load(dir / "absent.alr", cp, doc);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("absent.alr"), std::string::npos);
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
    // Loading a folder fails and, like a missing file, leaves the document's alarms untouched.
    EXPECT_FALSE(DocumentFile::Load(dir, cp, doc).ok);  // a folder is no document
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
}

// A document another program wrote with reminder texts longer than a
// reminder holds still opens: those texts are cut to the limit, whole
// characters, and everything else in the file is as it was written.
TEST_F(DocumentFileTest, OverLongReminderTextsAreCutOnLoadAndNothingElseIsLost) {
    const size_t most = CAlarmLine::kMaxTextLength;
    std::string cyrillic;
    for (size_t i = 0; i < 50000; ++i) {
        cyrillic += "\u0447";  // stored in the code page, one byte each
    }
    std::string snowmen;
    for (size_t i = 0; i < 35000; ++i) {
        snowmen += "\u2603";  // not in the code page: stored as UTF-16
    }
    const std::string texts[] = {
        std::string(35000, 'a'), cyrillic, snowmen, std::string(10 << 20, 'x'),
        std::string(most, 'k'),  "short"};
    for (const std::string& text : texts) {
        CAlarmLine a = doc.MakeAlarm();
        a.m_strText = text;
        a.m_strSound = "/music/" + std::to_string(text.size()) + ".mp3";
        // A sound path and a weekday mask are set on each alarm, so fields stored after the text
        // can be checked after the cut.
        a.m_nWeekDays = 0x15;
        doc.AddAlarm(a);
    }
    CDayInfo note = doc.MakeDay();
    note.m_strText = "after the reminders";
    doc.AddDay(note);
    doc.m_QuickStrings = {"one", "two"};
    const fs::path file = dir / "long.alr";
    ASSERT_TRUE(Save(file).ok);

    CAlarmDoc loaded(clock);
    const DocumentFile::Result r = DocumentFile::Load(file, cp, loaded);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(loaded.GetAlarmCount(), std::size(texts));
    // Cut to most characters: one byte each for ASCII, two UTF-8 bytes each for the Cyrillic
    // letter and three each for the snowman, hence most * 2 and most * 3 bytes.
    const std::string expected[] = {std::string(most, 'a'),      cyrillic.substr(0, most * 2),
                                    snowmen.substr(0, most * 3), std::string(most, 'x'),
                                    std::string(most, 'k'),      "short"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        const CAlarmLine& line = *loaded.AlarmAt(i);
        EXPECT_EQ(line.m_strText, expected[i]);
        EXPECT_TRUE(CAlarmLine::TextFits(line.m_strText));
        // The fields after each text, then the day note and the quick strings, must all match, so
        // the cut texts did not throw off the rest of the file.
        EXPECT_EQ(line.m_strSound, doc.AlarmAt(i)->m_strSound);
        EXPECT_EQ(line.m_nWeekDays, 0x15);
    }
    ASSERT_EQ(loaded.GetDayCount(), 1u);
    EXPECT_EQ(loaded.DayAt(0)->m_strText, "after the reminders");
    EXPECT_EQ(loaded.m_QuickStrings, doc.m_QuickStrings);
}

// Single-byte pages and 65001 are found; 932 and an unknown number give null, with the number in
// the error text.
TEST(CodePage, KnowsSingleByteCodePagesOnly) {
    std::string error;
    EXPECT_NE(CodePage::Get(1252, &error), nullptr);
    EXPECT_NE(CodePage::Get(65001, &error), nullptr);
    EXPECT_EQ(CodePage::Get(932, &error), nullptr);
    EXPECT_NE(error.find("932"), std::string::npos);
    EXPECT_EQ(CodePage::Get(12345, &error), nullptr);
    EXPECT_NE(error.find("12345"), std::string::npos);
}

TEST(CodePage, ConvertsBothWays) {
    const CodePage& cp1251 = *CodePage::Get(1251);
    std::string bytes;
    ASSERT_TRUE(cp1251.FromUtf8("\u0416\u0451 \u2116", bytes));
    EXPECT_EQ(bytes, "\xC6\xB8 \xB9");
    EXPECT_EQ(cp1251.ToUtf8("\xC6\xB8 \xB9"), "\u0416\u0451 \u2116");
    // Bytes 0x80-0x82 are the control characters, so the letters the code
    // page would put there need the UTF-16 form.
    EXPECT_EQ(cp1251.ToUtf8("\x80\x81\x82"), "\u0080\u0081\u0082");
    // Characters that have no byte in 1251 fail to convert.
    EXPECT_FALSE(cp1251.FromUtf8("\u0402", bytes));
    EXPECT_FALSE(cp1251.FromUtf8("\u00e9", bytes));
    // A byte the code page leaves undefined survives a round trip.
    EXPECT_TRUE(cp1251.FromUtf8(cp1251.ToUtf8("\x98"), bytes));
    EXPECT_EQ(bytes, "\x98");
    const CodePage& cp1252 = *CodePage::Get(1252);
    ASSERT_TRUE(cp1252.FromUtf8("caf\u00e9", bytes));
    EXPECT_EQ(bytes, "caf\xE9");
    EXPECT_FALSE(cp1252.FromUtf8("\u20ac", bytes));  // its byte is 0x80
}

}  // namespace
