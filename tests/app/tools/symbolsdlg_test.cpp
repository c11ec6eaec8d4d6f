/*
 * Tests the dialog that lists the character codes 32 to 255 as pictures in a symbol font, previews
 * the chosen one and copies it for use in alarm texts. A Controls struct finds the list, preview,
 * Copy and Cancel buttons and explanation by object name once per dialog. Choosing a code, by the
 * list or by SelectCode, enables Copy, and copying puts the mark U+0080 followed by the code on
 * the clipboard. One test lays the copied text out as an alarm would draw it.
 */
#include "app/tools/symbolsdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/tools/symbolpictures.h"
#include "clock/textlayout.h"
#include "clock/textstatic.h"
#include "namedcontrol.h"
#include "screenreadertext.h"
#include "strings/stringtable.h"

namespace {

// Builds a one-character string from a code point; pictures above U+FFFF take two UTF-16 units, so
// a single QChar could not hold them.
QString Ucs4(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

struct Controls {
    explicit Controls(const CSpecialSymDlg* d)
        : list(Control<QComboBox>(d, "symbolList")),
          preview(Control<QLabel>(d, "previewLabel")),
          copy(Control<QPushButton>(d, "copyButton")),
          cancel(Control<QPushButton>(d, "cancelButton")),
          explanation(Control<QLabel>(d, "explanationLabel")) {}
    QComboBox* list;
    QLabel* preview;
    QPushButton* copy;
    QPushButton* cancel;
    QLabel* explanation;
};

class SpecialSymDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        // Known text on the clipboard before each test, so a check can see whether the dialog
        // replaced it.
        QApplication::clipboard()->setText(kBefore);
    }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    const QString kBefore = QStringLiteral("what the user copied before");
};

TEST_F(SpecialSymDlgTest, OpensWithEveryCodeAsItsPictureAndNothingChosen) {
    CSpecialSymDlg dialog;
    const Controls c(&dialog);
    // 256 − 32 = 224 entries: item i holds code 32 + i, so code c sits at index c − 32.
    ASSERT_EQ(c.list->count(), 224);
    for (int i = 0; i < c.list->count(); ++i) {
        EXPECT_EQ(c.list->itemData(i).toInt(), 32 + i);
    }
    // Webdings "!" is a spider, "J" an island, 0xFF a dove; the blank stays blank.
    EXPECT_EQ(c.list->itemText(0x21 - 32), Ucs4(U'\U0001F577'));
    EXPECT_EQ(c.list->itemText('J' - 32), Ucs4(U'\U0001F3DD'));
    EXPECT_EQ(c.list->itemText(0xFF - 32), Ucs4(U'\U0001F54A'));
    // Index 0 is code 32, the space, which is listed as itself.
    EXPECT_EQ(c.list->itemText(0), " ");

    // -1 in both the selected code and the list index means no choice.
    EXPECT_EQ(dialog.SelectedCode(), -1);
    EXPECT_EQ(c.list->currentIndex(), -1);
    EXPECT_FALSE(c.copy->isEnabled());
    // With nothing chosen the preview shows the picture of "0".
    EXPECT_EQ(c.preview->text(), SymbolPicture('0'));
    EXPECT_EQ(c.preview->text(), Ucs4(U'\U0001F5D5'));
}

// The list and the preview draw with the symbol font of the on-screen texts,
// which has every picture; the preview at a cell height of 32 pixels.
TEST_F(SpecialSymDlgTest, DrawsInTheSymbolFont) {
    CSpecialSymDlg dialog;
    const Controls c(&dialog);
    EXPECT_EQ(QFontInfo(c.list->font()).family(), "Symbola");
    EXPECT_EQ(QFontInfo(c.preview->font()).family(), "Symbola");
    EXPECT_NEAR(QFontMetrics(c.preview->font()).height(), 32, 1);
    const QFontMetrics metrics(c.list->font());
    // Starts at 1 to skip the space; each entry must be exactly one code point.
    for (int i = 1; i < c.list->count(); ++i) {
        const QList<uint> text = c.list->itemText(i).toUcs4();
        ASSERT_EQ(text.size(), 1);
        if (text.front() != 0x7F) {  // the one code without a picture
            EXPECT_TRUE(metrics.inFontUcs4(text.front())) << i + 32;
        }
    }
}

// A screen reader hears the chosen symbol itself, described as the preview.
TEST_F(SpecialSymDlgTest, AScreenReaderReadsThePreviewedSymbol) {
    CSpecialSymDlg dialog;
    const Controls c(&dialog);
    c.list->setCurrentIndex('J' - 32);
    EXPECT_EQ(ScreenReaderText(c.preview), Ucs4(U'\U0001F3DD'));
    EXPECT_EQ(ScreenReaderText(c.preview, QAccessible::Description), "Preview");
}

TEST_F(SpecialSymDlgTest, TheChoiceEnablesCopyAndShowsItsPicture) {
    CSpecialSymDlg dialog;
    const Controls c(&dialog);
    c.list->setCurrentIndex('J' - 32);
    EXPECT_EQ(dialog.SelectedCode(), 'J');
    EXPECT_TRUE(c.copy->isEnabled());
    EXPECT_EQ(c.preview->text(), Ucs4(U'\U0001F3DD'));
    dialog.SelectCode(0xFF);
    EXPECT_EQ(c.list->currentIndex(), 0xFF - 32);
    EXPECT_EQ(c.preview->text(), Ucs4(U'\U0001F54A'));
    // -1, 31 and 256 lie just outside 32..255. Each first selects 0x21, so the test sees an
    // existing choice cleared, not a default kept.
    for (int outside : {-1, 31, 256}) {
        dialog.SelectCode(0x21);
        dialog.SelectCode(outside);
        EXPECT_EQ(dialog.SelectedCode(), -1) << outside;
        EXPECT_FALSE(c.copy->isEnabled()) << outside;
        EXPECT_EQ(c.preview->text(), SymbolPicture('0')) << outside;
    }
}

// The clipboard gets the symbol mark U+0080 and the code's own character,
// exactly two characters; the dialog stays open for another.
TEST_F(SpecialSymDlgTest, CopyPutsTheMarkAndTheCodeOnTheClipboard) {
    CSpecialSymDlg dialog;
    dialog.show();
    const Controls c(&dialog);
    // Codes at both ends of the range, the one without a picture, and ones above 0x7F.
    for (const int code : {0x21, 0x20, int('J'), 0x7F, 0xA9, 0xFF}) {
        dialog.SelectCode(code);
        QTest::mouseClick(c.copy, Qt::LeftButton);
        const QString text = QApplication::clipboard()->text();
        // Both the mark and any code up to 0xFF fit in a single UTF-16 unit, so the text is
        // exactly two units long.
        ASSERT_EQ(text.size(), 2) << code;
        EXPECT_EQ(text.at(0).unicode(), 0x80) << code;
        EXPECT_EQ(text.at(1).unicode(), code) << code;
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(SpecialSymDlgTest, CancelAndCopyWithoutAChoiceLeaveTheClipboardAlone) {
    CSpecialSymDlg dialog;
    dialog.show();
    const Controls c(&dialog);
    // Copy with nothing chosen, called directly since the disabled button could not be clicked.
    dialog.OnCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), kBefore);
    dialog.SelectCode(0x21);
    QTest::mouseClick(c.cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Cancel rejects and closes even with a code chosen, without copying it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(QApplication::clipboard()->text(), kBefore);
}

// What the dialog copies, set as an alarm's text, is drawn as that code's
// picture in the alarm window's symbol font, and the text goes on in the
// main font after it, the three codes that are the text's own control
// characters (0x80 to 0x82) included.
TEST_F(SpecialSymDlgTest, TheCopiedTextShowsAsItsSymbolInTheAlarmText) {
    CSpecialSymDlg dialog;
    CTextStatic alarm;
    alarm.SetFontFace(-40, 700, false, QStringLiteral("DejaVu Sans"));
    const CTextFonts& fonts = alarm.Look().m_fonts;
    const QFontMetrics symbolMetrics(fonts.Symbol());
    for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
        dialog.SelectCode(code);
        dialog.OnCopy();
        alarm.SetText(QStringLiteral("Tea ") + QApplication::clipboard()->text() + "!");
        const TextBlock block = LayOutText(alarm.Text(), fonts);
        // "Tea " gives four main glyphs, the mark and code together one symbol glyph, and "!" the
        // sixth: 4 + 1 + 1 = 6.
        ASSERT_EQ(block.glyphs.size(), 6u) << code;
        const TextGlyph& symbol = block.glyphs[4];
        EXPECT_EQ(symbol.role, TextFontRole::Symbol) << code;
        EXPECT_EQ(symbol.text, SymbolPicture(code)) << code;
        // The space and 0x7F have no drawn picture, so only the other codes are checked against
        // the font.
        if (code != 0x20 && code != 0x7F) {
            EXPECT_TRUE(symbolMetrics.inFontUcs4(symbol.text.toUcs4().front())) << code;
        }
        // The "!" after the symbol returns to the main font, so the mark applies to one character
        // only.
        EXPECT_EQ(block.glyphs[5].role, TextFontRole::Main) << code;
        EXPECT_EQ(block.glyphs[5].text, "!") << code;
    }

    // And on screen: the spider is drawn, not the exclamation mark.
    dialog.SelectCode(0x21);
    dialog.OnCopy();
    auto mask = [&](const QString& text) {
        CTextPainter look = alarm.Look();
        look.m_strText = text;
        // The shadow is off so the images differ only where the text itself is drawn.
        look.m_bShadow = false;
        QImage image(QSize(200, 90), QImage::Format_RGB32);
        QPainter p(&image);
        look.DrawMask(p, image.size());
        return image;
    };
    const QImage copied = mask(QApplication::clipboard()->text());
    // The copied text must draw neither as a plain "!" nor as nothing.
    EXPECT_NE(copied, mask(QStringLiteral("!")));
    EXPECT_NE(copied, mask(QString()));
}

TEST_F(SpecialSymDlgTest, TextsInEveryLanguage) {
    for (const int language :
         {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        const QJsonObject texts =
            StringTable::Resource(language)["dialogs"].toObject()["specialSymbols"].toObject();
        CSpecialSymDlg dialog;
        const Controls c(&dialog);
        EXPECT_EQ(dialog.windowTitle(), texts["title"].toString());
        EXPECT_EQ(c.explanation->text(), texts["text"].toString());
        EXPECT_EQ(c.copy->text(), texts["copy"].toString());
        EXPECT_EQ(c.cancel->text(), texts["cancel"].toString());
        for (QWidget* control : {static_cast<QWidget*>(c.list), static_cast<QWidget*>(c.preview),
                                 static_cast<QWidget*>(c.copy), static_cast<QWidget*>(c.cancel)}) {
            // What a screen reader says: a control's name, the preview's symbol.
            EXPECT_FALSE(ScreenReaderText(control).isEmpty())
                << control->objectName().toStdString();
            // The & marking a keyboard shortcut in a label must not reach the spoken name.
            EXPECT_FALSE(ScreenReaderText(control).contains('&'));
        }
        EXPECT_EQ(ScreenReaderText(c.preview, QAccessible::Description),
                  texts["preview"].toString());
        for (const char* key : {"title", "text", "copy", "cancel", "symbol", "preview"}) {
            EXPECT_FALSE(texts[key].toString().isEmpty()) << key;
        }
    }
    // Fixed English strings as well, since the resource comparison alone would pass if both sides
    // were wrong together; the Copy label keeps its & shortcut marker.
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    CSpecialSymDlg english;
    const Controls c(&english);
    EXPECT_EQ(english.windowTitle(), "Special symbols");
    EXPECT_EQ(c.explanation->text(),
              "You can insert special symbols (Webdings) into message text using the clipboard. ");
    EXPECT_EQ(c.copy->text(), "&Copy to clipboard");
    EXPECT_EQ(c.cancel->text(), "Cancel");
}

}  // namespace
