// The document stream against byte fixtures made independently of the program
// (tests/data/model/make_fixtures.py).
#include <gtest/gtest.h>

#include "fixtures.h"
#include "model/alarmdoc.h"
#include "model/archivereader.h"
#include "model/archivewriter.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "testclock.h"

namespace {

// Every read and write here goes through the 1251 code page, so the byte comparisons depend on it.
const CodePage& Cp1251() {
    return *CodePage::Get(1251);
}

class ArchiveTest : public ::testing::Test {
protected:
    // The fixture name is passed as the file name, which failure messages must contain. The bytes
    // are read into the fixture's own document.
    DocumentFile::Result Read(const std::string& fixture) {
        return DocumentFile::FromBytes(ReadFixture("model/" + fixture), Cp1251(), doc, fixture);
    }
    std::string Write() { return DocumentFile::ToBytes(doc, Cp1251()); }

    TestClock clock{DateTime(2024, 5, 15, 10, 0, 0)};
    CAlarmDoc doc{clock};
};

// Bytes are shown as upper-case hex pairs, each followed by a space; for example, the count 300
// shows as "2C 01 ". A failing comparison therefore points at the byte that differs.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

TEST_F(ArchiveTest, NewDocumentIsTheFiftyOneBytes) {
    // A freshly constructed document with no records must serialize to exactly the 51-byte
    // fixture. Reading that fixture back restores the default date format and the three default
    // quick strings.
    const std::string expected = ReadFixture("model/empty.alr");
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(Hex(Write()), Hex(expected));
    ASSERT_TRUE(Read("empty.alr").ok);
    EXPECT_EQ(doc.GetAlarmCount(), 0u);
    EXPECT_EQ(doc.m_strDateFormat, "%m/%d/%Y");
    EXPECT_EQ(doc.m_QuickStrings, (std::vector<std::string>{"string1", "string2", "string3"}));
}

TEST_F(ArchiveTest, NumbersClassesAndObjectsTogether) {
    ASSERT_TRUE(Read("numbering.alr").ok);
    ASSERT_EQ(doc.GetAlarmCount(), 2u);
    ASSERT_EQ(doc.GetDayCount(), 1u);
    const CAlarmLine* first = doc.GetAlarm(0);
    EXPECT_EQ(first->m_strText, "first");
    EXPECT_EQ(first->m_dtTime.ToIso(), "2023-03-15T12:00:00");
    EXPECT_EQ(first->m_strNotifier, "Blue");
    EXPECT_EQ(first->m_strWallpaper, "/tmp/a.jpg");
    EXPECT_EQ(first->m_strSticker, "Note");
    const CAlarmLine* second = doc.GetAlarm(1);
    EXPECT_EQ(second->m_strText, "second");
    EXPECT_EQ(second->m_bDaily, 1);
    EXPECT_EQ(second->m_nWeekDays, 0x3E);
    EXPECT_EQ(second->m_nShowSeconds, 30);
    EXPECT_EQ(second->m_nAfterAction, 4);
    const CDayInfo* day = doc.GetDay(0);
    EXPECT_EQ(day->m_strText, "birthday");
    EXPECT_EQ(day->m_nType, 1);
    EXPECT_TRUE(day->m_bBlockWallpaper);
    EXPECT_EQ(day->m_strSticker, "S");
    EXPECT_EQ(day->m_strWallpaper, "/w.bmp");
    // Written back, the stream is the same to the byte: 0x8001 for the second
    // reminder, a new class record (number 4) for the day note.
    EXPECT_EQ(Hex(Write()), Hex(ReadFixture("model/numbering.alr")));
}

TEST_F(ArchiveTest, OlderReminderSchemaKeepsDefaults) {
    // A distinctive default duration shows that fields missing from the older reminder schema take
    // the document's default instead of zero.
    doc.SetDefaultShowSeconds(75);
    ASSERT_TRUE(Read("schema9.alr").ok);
    ASSERT_EQ(doc.GetAlarmCount(), 1u);
    const CAlarmLine* a = doc.GetAlarm(0);
    EXPECT_EQ(a->m_strText, "old reminder");
    EXPECT_EQ(a->m_strSound, "ring.mp3");
    EXPECT_EQ(a->m_strProgram, "calc");
    EXPECT_EQ(a->m_nShowSeconds, 75);
    EXPECT_EQ(a->m_bShowOSD, 1);
    EXPECT_EQ(a->m_strNotifier, "");
    EXPECT_EQ(a->m_strWallpaper, "");
    EXPECT_EQ(a->m_strSticker, "");
}

TEST_F(ArchiveTest, OlderDayNoteSchemaKeepsDefaults) {
    // Fields the older day-note schema lacks keep their defaults, while the fields it does have
    // are still read.
    ASSERT_TRUE(Read("schema11_days.alr").ok);
    ASSERT_EQ(doc.GetDayCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CDayInfo* d = doc.GetDay(i);
        EXPECT_FALSE(d->m_bBlockWallpaper);
        EXPECT_EQ(d->m_strWallpaper, "");
        EXPECT_EQ(d->m_strSticker, "");
    }
    EXPECT_EQ(doc.GetDay(0)->m_nType, 5);
    EXPECT_EQ(doc.GetDay(1)->m_nWeekDay, 3);
    EXPECT_EQ(doc.GetDay(1)->m_nRepeat, 2);
}

TEST_F(ArchiveTest, ReadsTheUtf16StringForm) {
    // Characters the code page lacks, including one that takes four bytes in UTF-8, come in
    // through the wide string form.
    ASSERT_TRUE(Read("utf16.alr").ok);
    EXPECT_EQ(doc.GetAlarm(0)->m_strText, "Tee \u4e2d\u6587 \U0001F600 done");
    // Characters the code page lacks are written in the same form again.
    EXPECT_EQ(Hex(Write()), Hex(ReadFixture("model/utf16.alr")));
}

TEST_F(ArchiveTest, CodePageTextRoundTrips) {
    ASSERT_TRUE(Read("cp1251.alr").ok);
    // Single-byte code page text is converted to UTF-8 on reading and back to the same bytes on
    // writing.
    EXPECT_EQ(doc.GetAlarm(0)->m_strText, "\u041f\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(Hex(Write()), Hex(ReadFixture("model/cp1251.alr")));
}

TEST_F(ArchiveTest, StringLengthPrefixes) {
    struct Case {
        size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    // Lengths below 255 take one byte. Longer ones take the marker 0xFF and a 16-bit little-endian
    // length up to 0xFFFD, so 255 itself already needs the wider form. From 0xFFFE on, the prefix
    // is FF FF FF followed by a 32-bit little-endian length: 70000 = 0x00011170 is written as 70
    // 11 01 00. Each string must read back whole with no bytes left over.
    for (const auto& c : cases) {
        ArchiveWriter ar(Cp1251());
        ar.WriteString(std::string(c.length, 'a'));
        EXPECT_EQ(ar.bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Hex(ar.bytes().substr(0, c.prefix.size())), Hex(c.prefix)) << c.length;
        ArchiveReader in(ar.bytes(), Cp1251());
        std::string back;
        ASSERT_TRUE(in.ReadString(back)) << in.error();
        EXPECT_EQ(back, std::string(c.length, 'a'));
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST_F(ArchiveTest, ControlCharactersAreTheirBytes) {
    // U+0080..U+0082 are written as the single bytes 0x80..0x82, not through the code page. The
    // searched bytes are the length 6 followed by the six text bytes. A second document reads them
    // back to the same characters.
    CAlarmLine a = doc.MakeAlarm();
    a.m_strText = "a\u0080b\u0081c\u0082";
    doc.AddAlarm(a);
    const std::string bytes = Write();
    EXPECT_NE(bytes.find(std::string("\x06"
                                     "a\x80"
                                     "b\x81"
                                     "c\x82",
                                     7)),
              std::string::npos);
    CAlarmDoc other(clock);
    ASSERT_TRUE(DocumentFile::FromBytes(bytes, Cp1251(), other, "x").ok);
    EXPECT_EQ(other.GetAlarm(0)->m_strText, a.m_strText);
}

// The moment a reminder rang and where an imported repeat ends stay beside
// the record: the file is byte for byte what it was, and a record read from
// it has neither.
TEST_F(ArchiveTest, WhatTheFileHasNoRoomForIsNotWritten) {
    CAlarmLine a = doc.MakeAlarm();
    a.m_bDaily = 1;
    doc.AddAlarm(a);
    CDayInfo d = doc.MakeDay();
    d.m_nRepeat = CDayInfo::Weekly;
    doc.AddDay(d);
    // The plain bytes are taken before any run-time value is set, so the second write must equal
    // them.
    const std::string plain = Write();
    doc.GetAlarm(0)->SetRang(DateTime(2024, 5, 15, 9, 0, 1));
    doc.GetAlarm(0)->SetRepeatEnd({4, DateTime::MakeInvalid()});
    doc.GetDay(0)->m_RepeatEnd.last = DateTime(2024, 7, 1);
    EXPECT_EQ(Hex(Write()), Hex(plain));
    CAlarmDoc loaded(clock);
    ASSERT_TRUE(DocumentFile::FromBytes(plain, Cp1251(), loaded, "x").ok);
    EXPECT_FALSE(loaded.AlarmAt(0)->GetRang().IsValid());
    EXPECT_FALSE(loaded.AlarmAt(0)->GetRepeatEnd().IsSet());
    EXPECT_FALSE(loaded.DayAt(0)->m_RepeatEnd.IsSet());
}

TEST_F(ArchiveTest, CountForms) {
    // 300 reminders need a two-byte count, with 300 = 0x012C written as 2C 01. 0xFFFF is the
    // escape to the wider form, so a count of 0xFFFF is written as FF FF and then a 32-bit FF FF
    // 00 00.
    CAlarmLine a = doc.MakeAlarm();
    for (int i = 0; i < 300; ++i) {
        a.m_strText = std::to_string(i);
        doc.AddAlarm(a);
    }
    std::string bytes = Write();
    EXPECT_EQ(Hex(bytes.substr(0, 2)), "2C 01 ");
    CAlarmDoc loaded(clock);
    ASSERT_TRUE(DocumentFile::FromBytes(bytes, Cp1251(), loaded, "x").ok);
    int i = 0;
    // Walking the cursor checks that the records come back in the order they were written.
    for (CAlarmLine* p = loaded.GetFirstAlarm(); p; p = loaded.GetNextAlarm(), ++i) {
        EXPECT_EQ(p->m_strText, std::to_string(i));
    }
    EXPECT_EQ(i, 300);

    doc.DeleteAllAlarms();
    for (int n = 0; n < 0xFFFF; ++n) {
        doc.AddAlarm(a);
    }
    bytes = Write();
    EXPECT_EQ(Hex(bytes.substr(0, 6)), "FF FF FF FF 00 00 ");
    // Reading into the same document again replaces its 300 reminders rather than adding to them.
    ASSERT_TRUE(DocumentFile::FromBytes(bytes, Cp1251(), loaded, "x").ok);
    EXPECT_EQ(loaded.GetAlarmCount(), 0xFFFFu);
}

TEST_F(ArchiveTest, NullElementsAndBackReferences) {
    // The stream with a null element still loads, leaving two reminders with "two" as the second.
    ASSERT_TRUE(Read("null_element.alr").ok);
    ASSERT_EQ(doc.GetAlarmCount(), 2u);
    EXPECT_EQ(doc.GetAlarm(1)->m_strText, "two");

    // A back reference in the stream still gives each list slot a record of its own, so the two
    // pointers differ while the second holds the shared text.
    ASSERT_TRUE(Read("backref.alr").ok);
    ASSERT_EQ(doc.GetAlarmCount(), 2u);
    EXPECT_NE(doc.GetAlarm(0), doc.GetAlarm(1));
    EXPECT_EQ(doc.GetAlarm(1)->m_strText, "shared");
}

TEST_F(ArchiveTest, DamagedFilesAreRefusedAndTheOpenDocumentStays) {
    // The document is loaded and marked modified first, so each refused file can be seen to leave
    // its records and flag untouched. Each message must name both the file and the reason.
    ASSERT_TRUE(Read("numbering.alr").ok);
    doc.SetModifiedFlag();
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"bad_classname.alr", "unknown class \"CAlarmLinf\""},
        {"bad_longname.alr", "class name of 64 bytes is too long"},
        {"bad_wrongclass.alr", "unknown class \"CAlarmLine\" where CDayInfo was expected"},
        {"bad_string.alr", "unreadable string"},
        {"bad_unicode_length.alr", "unreadable string length"},
        {"bad_classref.alr", "unknown class number 5"},
        {"bad_classzero.alr", "unknown class number 0"},
    };
    for (const auto& c : cases) {
        const DocumentFile::Result r = Read(c.file);
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_NE(r.message.find(c.file), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
        ASSERT_EQ(doc.GetAlarmCount(), 2u);
        EXPECT_EQ(doc.GetAlarm(0)->m_strText, "first");
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(ArchiveTest, EveryPrefixOfAGoodFileFailsCleanly) {
    for (const char* name : {"numbering.alr", "utf16.alr", "schema9.alr"}) {
        const std::string bytes = ReadFixture(std::string("model/") + name);
        // Every cut, from zero bytes up to one byte short of the whole file, must fail and leave
        // the new document without reminders.
        for (size_t n = 0; n < bytes.size(); ++n) {
            CAlarmDoc d(clock);
            const auto r =
                DocumentFile::FromBytes(std::string_view(bytes).substr(0, n), Cp1251(), d, name);
            ASSERT_FALSE(r.ok) << name << " cut at " << n;
            EXPECT_EQ(d.GetAlarmCount(), 0u);
        }
    }
}

TEST_F(ArchiveTest, AfterLoadingTheCursorWalksInFileOrder) {
    // A successful load leaves the cursor on the first record and clears the modified flag.
    ASSERT_TRUE(Read("numbering.alr").ok);
    EXPECT_EQ(doc.GetFirstAlarm()->m_strText, "first");
    EXPECT_EQ(doc.GetNextAlarm()->m_strText, "second");
    EXPECT_EQ(doc.GetNextAlarm(), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
