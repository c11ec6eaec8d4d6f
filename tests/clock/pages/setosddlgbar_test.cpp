/*
 * Tests CSetOSDDlgBar, a page that edits two OsdLook values, one for the reminder text and one for
 * the clock, through a single set of controls switched by a two-tab bar. The fixture swaps the
 * font and colour dialogs for lambdas that record what was offered and return a preset answer, so
 * no modal dialog ever opens. SetLooks has to come before Initialise. Check boxes, radios, colours
 * and fonts go into the current tab's look at once. The shadow shift fields are read only when a
 * tab is left or when Commit runs; a value outside -6 to 6 is refused with a child message box
 * named "RangeError", and the user stays on the tab.
 */
#include "clock/pages/setosddlgbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include "clock/pages/osdlookrules.h"
#include "desktop/pages/colorbutton.h"
#include "namedcontrol.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// A positive size (cell height), gradient and shadow on, and a vertical gradient. Every field
// differs from ClockLookOf, so a value shown on the wrong tab fails ExpectShows.
OsdLook TextLookOf() {
    OsdLook look;
    look.face = "DejaVu Serif";
    look.size = 72;
    look.weight = 400;
    look.italic = false;
    look.color = 0x0000FF;
    look.gradColor = 0xFFFFFF;
    look.shadowColor = 0x000000;
    look.vertGrad = true;
    look.grad = true;
    look.shadow = true;
    look.shadowX = 2;
    look.shadowY = 3;
    return look;
}

// A negative size is a character height; here 24 pixels. Gradient is off and the Y shift is
// negative, which separates this look from the text look in every field.
OsdLook ClockLookOf() {
    OsdLook look;
    look.face = "DejaVu Sans";
    look.size = -24;
    look.weight = 700;
    look.italic = true;
    look.color = 0x123456;
    look.gradColor = 0xF3F3F3;
    look.shadowColor = 0x0E0E0E;
    look.vertGrad = false;
    look.grad = false;
    look.shadow = true;
    look.shadowX = 1;
    look.shadowY = -1;
    return look;
}

class OsdPageTest : public ::testing::Test {
protected:
    // English is set before the page is built so that its captions are the English ones. Both
    // answers start as empty optionals, which the choosers return as a cancelled dialog. Each
    // chooser also checks that the dialog's parent is the page itself.
    void SetUp() override {
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        m_page = std::make_unique<CSetOSDDlgBar>();
        m_page->SetFontChooser([this](const QFont& current, QWidget* parent) {
            m_fontsOffered.push_back(current);
            EXPECT_EQ(parent, m_page.get());
            return m_fontAnswer;
        });
        m_page->SetColorChooser([this](const QColor& current, QWidget* parent) {
            m_colorsOffered.push_back(current);
            EXPECT_EQ(parent, m_page.get());
            return m_colorAnswer;
        });
        m_page->SetLooks(TextLookOf(), ClockLookOf());
        m_page->Initialise();
    }
    // The page is destroyed first, and English is then restored for the tests that follow.
    void TearDown() override {
        m_page.reset();
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    template <typename T>
    T* Find(const char* name) const {
        // Looks a control up by its object name, so these strings must match the names the page
        // gives its widgets.
        return Control<T>(m_page.get(), name);
    }
    QTabBar* Tabs() const { return Find<QTabBar>("tabs"); }
    QPushButton* FontButton() const { return Find<QPushButton>("fontButton"); }
    CColorButton* Color() const { return Find<CColorButton>("colorButton"); }
    CColorButton* GradColor() const { return Find<CColorButton>("gradColorButton"); }
    CColorButton* ShadowColor() const { return Find<CColorButton>("shadowColorButton"); }
    QCheckBox* Gradient() const { return Find<QCheckBox>("gradientCheck"); }
    QRadioButton* Vertical() const { return Find<QRadioButton>("verticalRadio"); }
    QRadioButton* Horizontal() const { return Find<QRadioButton>("horizontalRadio"); }
    QCheckBox* Shadow() const { return Find<QCheckBox>("shadowCheck"); }
    QLineEdit* X() const { return Find<QLineEdit>("shadowXEdit"); }
    QLineEdit* Y() const { return Find<QLineEdit>("shadowYEdit"); }

    QMessageBox* RangeError() const {
        // Null means no refusal has happened since the last CloseRangeError.
        return m_page->findChild<QMessageBox*>(QStringLiteral("RangeError"));
    }
    // Deleting the box removes it from the page's children, so RangeError() returns null until a
    // new refusal creates another box.
    void CloseRangeError() const { delete RangeError(); }

    // The controls show `look` (the check boxes, radios, colours, shifts).
    void ExpectShows(const OsdLook& look) const {
        // The caption is "Font: " plus the face, drawn in that same family.
        EXPECT_EQ(FontButton()->text(), "Font: " + QString::fromStdString(look.face));
        EXPECT_EQ(FontButton()->font().family(), QString::fromStdString(look.face));
        EXPECT_EQ(Color()->Color(), look.color);
        EXPECT_EQ(GradColor()->Color(), look.gradColor);
        EXPECT_EQ(ShadowColor()->Color(), look.shadowColor);
        EXPECT_EQ(Gradient()->isChecked(), look.grad);
        EXPECT_EQ(Vertical()->isChecked(), look.vertGrad);
        EXPECT_EQ(Horizontal()->isChecked(), !look.vertGrad);
        EXPECT_EQ(Shadow()->isChecked(), look.shadow);
        // The shifts are compared as the text of QString::number, so a field holding "006" would
        // not match 6.
        EXPECT_EQ(X()->text(), QString::number(look.shadowX));
        EXPECT_EQ(Y()->text(), QString::number(look.shadowY));
    }

    std::unique_ptr<CSetOSDDlgBar> m_page;
    // What the page passed to each chooser, in call order; the tests use these to check that one
    // click opens exactly one dialog and what it was offered.
    std::vector<QFont> m_fontsOffered;
    std::vector<QColor> m_colorsOffered;
    // An empty optional plays the part of a cancelled dialog.
    std::optional<QFont> m_fontAnswer;
    std::optional<QColor> m_colorAnswer;
};

TEST_F(OsdPageTest, OpensOnTheClockTabWithTheClockLook) {
    ASSERT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(Tabs()->tabText(0), "Reminder Text");
    EXPECT_EQ(Tabs()->tabText(1), "Clock");
    // The page opens on index 1, Clock, not on the first tab.
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(m_page->CurrentTab(), CSetOSDDlgBar::kClockTab);
    ExpectShows(ClockLookOf());
    // Opening changes nothing.
    EXPECT_EQ(m_page->TextLook(), TextLookOf());
    EXPECT_EQ(m_page->ClockLook(), ClockLookOf());

    // Opened again after the user left it on the other tab: back on Clock.
    Tabs()->setCurrentIndex(0);
    // Initialising again returns the page to the Clock tab, whatever tab the user left it on.
    m_page->Initialise();
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    ExpectShows(ClockLookOf());
}

TEST_F(OsdPageTest, EachTabShowsItsOwnLook) {
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(m_page->CurrentTab(), CSetOSDDlgBar::kTextTab);
    ExpectShows(TextLookOf());
    Tabs()->setCurrentIndex(1);
    ExpectShows(ClockLookOf());
}

TEST_F(OsdPageTest, TheCheckBoxesEnableTheirControls) {
    struct Case {
        bool gradient;
        bool shadow;
    } const cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gradient " << c.gradient << ", shadow " << c.shadow);
        // setChecked is enough, without a click, so the enabling and the flags follow the toggled
        // state itself.
        Gradient()->setChecked(c.gradient);
        Shadow()->setChecked(c.shadow);
        // Gradient governs the two radios and the second colour; Shadow governs the shadow colour
        // and both shift fields. Every one of the four combinations is checked.
        for (QWidget* w : std::vector<QWidget*>{Vertical(), Horizontal(), GradColor()}) {
            EXPECT_EQ(w->isEnabled(), c.gradient) << w->objectName().toStdString();
        }
        for (QWidget* w : std::vector<QWidget*>{ShadowColor(), X(), Y()}) {
            EXPECT_EQ(w->isEnabled(), c.shadow) << w->objectName().toStdString();
        }
        EXPECT_TRUE(Color()->isEnabled());
        EXPECT_TRUE(FontButton()->isEnabled());
        EXPECT_EQ(m_page->ClockLook().grad, c.gradient);
        EXPECT_EQ(m_page->ClockLook().shadow, c.shadow);
    }
    // A loaded tab follows the same rule: the text look has both on.
    Tabs()->setCurrentIndex(0);
    // Loading the text look, which has both flags on, enables both groups with no click at all.
    EXPECT_TRUE(Vertical()->isEnabled());
    EXPECT_TRUE(X()->isEnabled());
}

TEST_F(OsdPageTest, UncheckingShadowClearsOnlyTheCurrentTabsFlag) {
    Tabs()->setCurrentIndex(0);
    // mouseClick sends a real press and release through the event path, unlike setChecked.
    QTest::mouseClick(Shadow(), Qt::LeftButton);
    EXPECT_FALSE(Shadow()->isChecked());
    EXPECT_FALSE(ShadowColor()->isEnabled());
    EXPECT_FALSE(X()->isEnabled());
    EXPECT_FALSE(Y()->isEnabled());
    EXPECT_FALSE(m_page->TextLook().shadow);
    EXPECT_TRUE(m_page->ClockLook().shadow);

    Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(Shadow()->isChecked());
    EXPECT_TRUE(X()->isEnabled());
    Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(Shadow()->isChecked());
    // Commit succeeds because the shift fields still hold the text look's valid 2 and 3.
    ASSERT_TRUE(m_page->Commit());
    OsdLook expected = TextLookOf();
    expected.shadow = false;
    EXPECT_EQ(m_page->TextLook(), expected);
    EXPECT_EQ(m_page->ClockLook(), ClockLookOf());
}

TEST_F(OsdPageTest, GradientChoicesGoIntoTheCurrentLookAtOnce) {
    QTest::mouseClick(Gradient(), Qt::LeftButton);
    EXPECT_TRUE(m_page->ClockLook().grad);
    Vertical()->click();
    EXPECT_TRUE(m_page->ClockLook().vertGrad);
    Horizontal()->click();
    EXPECT_FALSE(m_page->ClockLook().vertGrad);
    Vertical()->click();

    OsdLook expected = ClockLookOf();
    expected.grad = true;
    expected.vertGrad = true;
    EXPECT_EQ(m_page->ClockLook(), expected);
    EXPECT_EQ(m_page->TextLook(), TextLookOf());

    // The text look had a vertical gradient: its radios say so.
    Tabs()->setCurrentIndex(0);
    // Each tab has its own radio state: this click changes only the text look.
    Horizontal()->click();
    EXPECT_FALSE(m_page->TextLook().vertGrad);
    EXPECT_TRUE(m_page->ClockLook().vertGrad);
}

TEST_F(OsdPageTest, EachColourButtonChoosesItsOwnColour) {
    struct Case {
        const char* button;
        // A pointer to member, so the same loop body reads and writes whichever colour field the
        // button edits.
        std::uint32_t OsdLook::*field;
    } const cases[] = {
        {"colorButton", &OsdLook::color},
        {"gradColorButton", &OsdLook::gradColor},
        {"shadowColorButton", &OsdLook::shadowColor},
    };
    // The gradient colour button is enabled only with the gradient on, and QAbstractButton::click
    // does nothing on a disabled button.
    Gradient()->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CColorButton* button = Find<CColorButton>(c.button);
        const OsdLook before = m_page->ClockLook();

        // Cancelled: nothing changes.
        m_colorAnswer.reset();
        m_colorsOffered.clear();
        button->click();
        ASSERT_EQ(m_colorsOffered.size(), 1u);
        const std::uint32_t old = before.*c.field;
        // A stored colour keeps red in the low byte and blue in byte 2, so 0x0000FF is pure red;
        // the colour offered must decode it that way.
        EXPECT_EQ(m_colorsOffered[0], QColor(old & 0xFF, (old >> 8) & 0xFF, (old >> 16) & 0xFF));
        EXPECT_EQ(m_page->ClockLook(), before);

        // Chosen: red 0x12, green 0x34, blue 0x56 is 0x563412.
        m_colorAnswer = QColor(0x12, 0x34, 0x56);
        button->click();
        OsdLook expected = before;
        expected.*c.field = 0x563412;
        EXPECT_EQ(m_page->ClockLook(), expected);
        EXPECT_EQ(button->Color(), 0x563412u);
    }
    EXPECT_EQ(m_page->TextLook(), TextLookOf());
}

TEST_F(OsdPageTest, AColourChangedOnClockLeavesTheReminderTextColours) {
    m_colorAnswer = QColor(Qt::green);
    Color()->click();
    // Pure green gives 0x00FF00 in either byte order, because green sits in the middle byte.
    EXPECT_EQ(m_page->ClockLook().color, 0x00FF00u);

    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(Color()->Color(), TextLookOf().color);
    EXPECT_EQ(GradColor()->Color(), TextLookOf().gradColor);
    EXPECT_EQ(ShadowColor()->Color(), TextLookOf().shadowColor);
    EXPECT_EQ(m_page->TextLook(), TextLookOf());
}

TEST_F(OsdPageTest, LeavingATabStoresItsShifts) {
    X()->setText("3");
    Y()->setText("-2");
    // Not taken while typing.
    EXPECT_EQ(m_page->ClockLook().shadowX, 1);

    Tabs()->setCurrentIndex(0);
    // Leaving the Clock tab reads both fields into the clock look, and then the text look's 2 and
    // 3 are loaded.
    EXPECT_EQ(m_page->ClockLook().shadowX, 3);
    EXPECT_EQ(m_page->ClockLook().shadowY, -2);
    EXPECT_EQ(X()->text(), "2");
    EXPECT_EQ(Y()->text(), "3");

    X()->setText("-6");
    // Commit reads the shift fields of the current tab, the text tab here, without leaving it.
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_page->TextLook().shadowX, -6);
    EXPECT_EQ(m_page->TextLook().shadowY, 3);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(X()->text(), "3");
    EXPECT_EQ(Y()->text(), "-2");
    EXPECT_EQ(RangeError(), nullptr);
}

TEST_F(OsdPageTest, ShiftsOutsideMinusSixToSixAreRefusedOnOk) {
    struct Case {
        const char* x;
        const char* y;
        const char* faulty;  // nullptr: accepted
    } const cases[] = {
        {"7", "1", "shadowXEdit"}, {"1", "7", "shadowYEdit"}, {"-7", "-7", "shadowXEdit"},
        {"", "0", "shadowXEdit"},  {"-", "0", "shadowXEdit"}, {"99", "0", "shadowXEdit"},
        {"6", "-6", nullptr},      {"0", "0", nullptr},
    };
    // The page is shown so that the box's visibility and the focus it moves can be checked.
    m_page->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        const OsdLook before = m_page->ClockLook();
        X()->setText(c.x);
        Y()->setText(c.y);
        if (c.faulty == nullptr) {
            EXPECT_TRUE(m_page->Commit());
            EXPECT_EQ(m_page->ClockLook().shadowX, X()->text().toInt());
            EXPECT_EQ(m_page->ClockLook().shadowY, Y()->text().toInt());
            EXPECT_EQ(RangeError(), nullptr);
            continue;
        }
        EXPECT_FALSE(m_page->Commit());
        // A refused Commit stores nothing at all, not even the valid field.
        EXPECT_EQ(m_page->ClockLook(), before);
        QMessageBox* box = RangeError();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Please enter an integer between -6 and 6.");
        EXPECT_EQ(m_page->focusWidget(), Find<QLineEdit>(c.faulty));
        CloseRangeError();
    }
}

TEST_F(OsdPageTest, ARefusedShiftKeepsTheUserOnTheTab) {
    X()->setText("7");
    Tabs()->setCurrentIndex(0);
    // The tab change is undone: the bar snaps back to index 1, so the clock's fields stay on
    // screen.
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(m_page->CurrentTab(), CSetOSDDlgBar::kClockTab);
    ASSERT_NE(RangeError(), nullptr);
    CloseRangeError();
    // Still the clock's fields, with what the user typed.
    EXPECT_EQ(X()->text(), "7");
    // The rejected 7 reaches neither look.
    EXPECT_EQ(m_page->ClockLook(), ClockLookOf());
    EXPECT_EQ(m_page->TextLook(), TextLookOf());

    X()->setText("5");
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(m_page->CurrentTab(), CSetOSDDlgBar::kTextTab);
    // Once the shift is valid, leaving the tab succeeds and stores it.
    EXPECT_EQ(m_page->ClockLook().shadowX, 5);
}

TEST_F(OsdPageTest, TheShiftFieldsTakeThreeSignedDigits) {
    X()->clear();
    // Letters are dropped as they are typed, so "-a5x9" becomes "-59". The limit of 3 includes the
    // sign.
    QTest::keyClicks(X(), "-a5x9");
    EXPECT_EQ(X()->text(), "-59");
    EXPECT_EQ(X()->maxLength(), 3);
    Y()->clear();
    QTest::keyClicks(Y(), "12345");
    // "123" is kept even though it is out of range: typing only limits characters, and the range
    // is checked when the tab is left or on Commit.
    EXPECT_EQ(Y()->text(), "123");
}

TEST_F(OsdPageTest, TheFontButtonChangesTheCurrentTabsFont) {
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(36);
    chosen.setWeight(QFont::Normal);
    chosen.setItalic(false);
    m_fontAnswer = chosen;
    FontButton()->click();

    ASSERT_EQ(m_fontsOffered.size(), 1u);
    // The page's own logical DPI is the one the font rules use. For example, the 24-pixel clock
    // height is offered as 18 pt at 96 dpi.
    const double dpi = m_page->logicalDpiY();
    EXPECT_EQ(m_fontsOffered[0].family(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(m_fontsOffered[0].pointSizeF(), 24 * 72.0 / dpi);
    EXPECT_EQ(m_fontsOffered[0].weight(), 700);
    EXPECT_TRUE(m_fontsOffered[0].italic());

    OsdLook expected = ClockLookOf();
    expected.face = "DejaVu Serif";
    // Stored as a negative character height: 36 pt at 96 dpi is 48 pixels, giving -48.
    expected.size = -static_cast<int>(std::lround(36 * dpi / 72.0));
    expected.weight = 400;
    expected.italic = false;
    EXPECT_EQ(m_page->ClockLook(), expected);
    EXPECT_EQ(m_page->TextLook(), TextLookOf());
    EXPECT_EQ(FontButton()->text(), "Font: DejaVu Serif");
    EXPECT_EQ(FontButton()->font().family(), "DejaVu Serif");
    // The caption keeps the button's usual height.
    EXPECT_EQ(FontButton()->font().pointSizeF(), m_page->font().pointSizeF());
}

TEST_F(OsdPageTest, AFontConfirmedUnchangedKeepsItsStoredValues) {
    for (int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        Tabs()->setCurrentIndex(tab);
        m_fontsOffered.clear();
        // The dialog gives back what it was given.
        m_page->SetFontChooser([this](const QFont& current, QWidget*) {
            m_fontsOffered.push_back(current);
            return std::optional<QFont>(current);
        });
        FontButton()->click();
        ASSERT_EQ(m_fontsOffered.size(), 1u);
    }
    EXPECT_EQ(m_page->ClockLook(), ClockLookOf());
    EXPECT_EQ(m_page->TextLook(), TextLookOf());

    // Cancelled: nothing changes either.
    m_page->SetFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(); });
    FontButton()->click();
    EXPECT_EQ(m_page->TextLook(), TextLookOf());
}

TEST_F(OsdPageTest, ALookWithoutAFaceSaysSo) {
    OsdLook clock = ClockLookOf();
    // With an empty face the button says so and falls back to the page's own family.
    clock.face.clear();
    m_page->SetLooks(TextLookOf(), clock);
    m_page->Initialise();
    EXPECT_EQ(FontButton()->text(), "No font selected");
    EXPECT_EQ(FontButton()->font().family(), m_page->font().family());
    // The caption belongs to the current tab, so the text tab still shows its face.
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(FontButton()->text(), "Font: DejaVu Serif");
}

TEST_F(OsdPageTest, TabNamesAndMessagesFollowTheInterfaceLanguage) {
    for (int language : {StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        // Expected texts come from the language resource. Numbered keys under "strings" are
        // shared, while "dialogs/osdPage" holds this page's own texts.
        const QJsonObject table = StringTable::Resource(language);
        const QJsonObject strings = table.value("strings").toObject();
        const QJsonObject own = table.value("dialogs").toObject().value("osdPage").toObject();
        EXPECT_EQ(Tabs()->tabText(0), strings.value("134").toString());
        EXPECT_EQ(Tabs()->tabText(1), strings.value("135").toString());
        EXPECT_NE(Tabs()->tabText(1), "Clock");
        EXPECT_EQ(Color()->accessibleName(), own.value("textColor").toString());

        // The page's own labels follow the language too.
        EXPECT_EQ(Gradient()->text(), own.value("gradient").toString());
        EXPECT_NE(Gradient()->text(), "&Gradient fill");
        EXPECT_EQ(Vertical()->text(), own.value("vertical").toString());
        EXPECT_EQ(Horizontal()->text(), own.value("horizontal").toString());
        EXPECT_EQ(Shadow()->text(), own.value("shadow").toString());
        EXPECT_NE(Shadow()->text(), "&Shadow");
        EXPECT_EQ(Shadow()->accessibleName(), WithoutMnemonic(Shadow()->text()));
        // The X and Y labels are the same in every language.
        EXPECT_EQ(Find<QLabel>("shadowXLabel")->text(), "&X");
        EXPECT_EQ(Find<QLabel>("shadowYLabel")->text(), "&Y");
        // fontCaption takes the face through arg(), so it carries a placeholder.
        EXPECT_EQ(FontButton()->text(), own.value("fontCaption").toString().arg("DejaVu Sans"));
        EXPECT_EQ(FontButton()->text(), QString::fromUtf8("Шрифт: DejaVu Sans"));
        EXPECT_EQ(FontButton()->accessibleName(), own.value("font").toString());

        X()->setText("7");
        EXPECT_FALSE(m_page->Commit());
        ASSERT_NE(RangeError(), nullptr);
        const QString expected =
            own.value("rangeError").toString().arg(kMinShadowShift).arg(kMaxShadowShift);
        EXPECT_EQ(RangeError()->text(), expected);
        EXPECT_TRUE(expected.contains("-6") && expected.contains("6"));
        EXPECT_NE(expected, "Please enter an integer between -6 and 6.");
        EXPECT_EQ(RangeError()->windowTitle(), own.value("errorTitle").toString());
        CloseRangeError();
        // A valid shift again, so the next language pass and teardown do not start from a refused
        // value.
        X()->setText("1");
    }
}

TEST_F(OsdPageTest, EveryControlHasAnAccessibleName) {
    // Only direct children are counted, and labels are skipped. The 11 named controls are the tab
    // bar, the font button, three colour buttons, the gradient check, two radios, the shadow
    // check, and two shift fields.
    const QList<QWidget*> controls =
        m_page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int named = 0;
    for (QWidget* w : controls) {
        if (qobject_cast<QLabel*>(w) != nullptr) {
            continue;
        }
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        EXPECT_FALSE(w->accessibleName().isEmpty());
        EXPECT_FALSE(w->accessibleName().contains('&'));
        ++named;
    }
    EXPECT_EQ(named, 11);
    // Accessible names drop the mnemonic "&", so "&Horizontal" is named "Horizontal".
    EXPECT_EQ(X()->accessibleName(), "X");
    EXPECT_EQ(Horizontal()->accessibleName(), "Horizontal");
    EXPECT_EQ(Horizontal()->text(), "&Horizontal");
    for (QWidget* w : std::vector<QWidget*>{FontButton(), Color(), GradColor(), ShadowColor()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->accessibleDescription().isEmpty());
    }
    // Three colour buttons, three different names.
    EXPECT_NE(Color()->accessibleName(), GradColor()->accessibleName());
    EXPECT_NE(GradColor()->accessibleName(), ShadowColor()->accessibleName());
}

}  // namespace
