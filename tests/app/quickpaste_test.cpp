/*
 * Checks how a quick string becomes the text to paste: PasteQuickStringText fills date codes from
 * the document's clock, %V from the player and day-note codes from the document's notes, and
 * reports an index outside the strings as an error. CopyDateToClipboardText formats only the
 * document's date format. The fixture's clock stands at 2024-03-13 09:05:07, and the fake player
 * counts how often it is asked.
 */
#include "app/quickpaste.h"

#include <gtest/gtest.h>

#include "app/nowplaying.h"
#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"

namespace {

// The music player is an outside program; this stands in for it.
class FakePlayer final : public NowPlayingSource {
public:
    // Each query is counted, so a test can see whether a paste asked the player at all.
    NowPlaying QueryNowPlaying() override {
        ++calls;
        return playing ? NowPlaying{"Song", "03:00", "01:00", "02:00"} : NowPlaying{};
    }
    bool playing = false;
    int calls = 0;
};

class QuickPasteTest : public ::testing::Test {
protected:
    ManualClock m_clock{DateTime(2024, 3, 13, 9, 5, 7)};
    CAlarmDoc m_doc{m_clock};
    FakePlayer m_player;
};

// A fresh document holds three quick strings without codes, and each comes back unchanged.
TEST_F(QuickPasteTest, NewDocumentStrings) {
    const char* const expected[] = {"string1", "string2", "string3"};
    for (int i = 0; i < 3; ++i) {
        const QuickPasteText result = PasteQuickStringText(m_doc, i, &m_player);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, expected[i]);
    }
}

TEST_F(QuickPasteTest, ExpandedAndFormattedWithTheClock) {
    struct Case {
        const char* templ;
        bool playing;
        const char* expected;
    };
    const Case cases[] = {
        {"%d.%m.%Y %V", false, "13.03.2024 "},
        {"%d.%m.%Y %V", true, "13.03.2024 Song"},
        {"%д, %d %м, %H:%M:%S", false, "Среда, 13 Март, 09:05:07"},
        {"%D|%e", false, "Dentist |2"},
        {"", false, ""},
    };
    // The note lies on the clock's day, so the %D case finds its text.
    CDayInfo note(DateTime(2024, 3, 13));
    note.m_strText = "Dentist";
    note.m_nRepeat = CDayInfo::Once;
    m_doc.AddDay(note);
    m_doc.m_dtCountdown = DateTime(2024, 3, 15, 12, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        m_player.playing = c.playing;
        // Only slot 1 is rewritten for each case; with the player idle %V gives nothing, so
        // "13.03.2024 " keeps its trailing space.
        m_doc.m_QuickStrings[1] = c.templ;
        const QuickPasteText result = PasteQuickStringText(m_doc, 1, &m_player);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, c.expected);
    }

    // The clock is read at paste time, not kept.
    m_clock.Set(DateTime(2025, 1, 1, 0, 0, 0));
    m_doc.m_QuickStrings[0] = "%d.%m.%Y %м";
    // No player is needed for a template without %V, and the new clock time shows that it is read
    // at each paste.
    EXPECT_EQ(PasteQuickStringText(m_doc, 0, nullptr).text, "01.01.2025 Январь");
}

TEST_F(QuickPasteTest, IndexOutsideTheStringsIsAnError) {
    // -1, one past the three strings and a far index each fail with empty text and a message.
    for (int index : {-1, 3, 100}) {
        SCOPED_TRACE(index);
        const QuickPasteText result = PasteQuickStringText(m_doc, index, &m_player);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.empty());
        EXPECT_FALSE(result.message.empty());
    }
    // A document with fewer strings than hotkeys.
    m_doc.m_QuickStrings = {"only %V"};
    EXPECT_TRUE(PasteQuickStringText(m_doc, 0, &m_player).ok);
    EXPECT_FALSE(PasteQuickStringText(m_doc, 1, &m_player).ok);
    // Across the six failed pastes the player was asked only once, by the valid one, so a bad
    // index fails before the template asks the player.
    EXPECT_EQ(m_player.calls, 1);
}

TEST_F(QuickPasteTest, CopyDateUsesOnlyDateTimeCodes) {
    // With the document's default date format the fixed clock gives 03/13/2024.
    EXPECT_EQ(CopyDateToClipboardText(m_doc), "03/13/2024");

    CDayInfo note(DateTime(2024, 3, 13));
    note.m_strText = "Dentist";
    note.m_nRepeat = CDayInfo::Once;
    m_doc.AddDay(note);
    // "%D" is the date-time code here, not the day notes.
    m_doc.m_strDateFormat = "%D %H:%M";
    // Here %D gives the two-digit year 03/13/24, and %H:%M gives 09:05 from the clock.
    EXPECT_EQ(CopyDateToClipboardText(m_doc), "03/13/24 09:05");
}

}  // namespace
