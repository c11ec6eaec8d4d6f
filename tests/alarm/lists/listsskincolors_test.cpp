/*
 * Checks that ListsSkinColors::Read takes the colours a skin's lists section gives and fills each
 * missing one from a palette of system colours. It also checks that FromColorRef and ToColorRef
 * keep red in the low byte. The skin and the palette use colours that differ from each other, so
 * each expected value shows which source it came from.
 */
#include "alarm/lists/listsskincolors.h"

#include <gtest/gtest.h>

#include "skin/profile.h"

namespace {

// Three distinct colours, so each fallback can be traced to its role: Button for the backgrounds,
// WindowText for the text and HighlightedText for the highlighted text.
QPalette SystemColors() {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(0xEF, 0xEB, 0xE7));
    palette.setColor(QPalette::WindowText, QColor(0x11, 0x22, 0x33));
    palette.setColor(QPalette::HighlightedText, QColor(0xFE, 0xFD, 0xFC));
    return palette;
}

void LoadSkin(CProfile& store, const std::string& name) {
    store.m_bSaveOnDestroy = false;  // a skin is only ever read
    ASSERT_TRUE(store.Load(std::string(ZRV_TEST_DATA) + "/alarm/" + name)) << store.LastError();
}

TEST(ListsSkinColors, ReadsTheListsSectionAndFillsTheRestFromTheSystem) {
    CProfile store;
    LoadSkin(store, "lists_skin.xml");
    const ListsSkinColors colors = ListsSkinColors::Read(store, SystemColors());
    EXPECT_EQ(colors.dialogBackground, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(colors.listBackground, QColor(0xFF, 0xF8, 0xDC));
    EXPECT_EQ(colors.text, QColor(0x80, 0x00, 0x00));
    // Equal to the palette's Button colour, the same value the empty skin gives it below.
    EXPECT_EQ(colors.highlightBackground, QColor(0xEF, 0xEB, 0xE7));
    EXPECT_EQ(colors.highlightText, QColor(0xFE, 0xFD, 0xFC));
}

TEST(ListsSkinColors, AnEmptySkinGivesEveryDefault) {
    CProfile store;
    store.m_bSaveOnDestroy = false;
    const char xml[] = "<xml></xml>";
    // sizeof counts the terminating null, so one is subtracted.
    ASSERT_TRUE(store.LoadFromBuffer(xml, sizeof xml - 1));
    const ListsSkinColors colors = ListsSkinColors::Read(store, SystemColors());
    for (const QColor& face :
         {colors.dialogBackground, colors.listBackground, colors.highlightBackground}) {
        EXPECT_EQ(face, QColor(0xEF, 0xEB, 0xE7));
    }
    EXPECT_EQ(colors.text, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(colors.highlightText, QColor(0xFE, 0xFD, 0xFC));
}

TEST(ListsSkinColors, ColourValuesKeepRedInTheLowByte) {
    // In 0x785ADC the low byte 0xDC is red, 0x5A is green and the high byte 0x78 is blue.
    EXPECT_EQ(ListsSkinColors::FromColorRef(0x785ADC), QColor(0xDC, 0x5A, 0x78));
    EXPECT_EQ(ListsSkinColors::ToColorRef(QColor(0xDC, 0x5A, 0x78)), 0x785ADCu);
}

}  // namespace
