/*
 * Tests the settings dialog built from a settings copy plus the clock, the desktop skins and the
 * plug-in list: its page list, title and banner in three languages, that the pages show the copy's
 * values, that OK writes the changes made on the pages into the copy while Cancel leaves it as it
 * was, and that a refused value keeps the dialog open on the page that holds it. StartingCopy
 * gives values that differ from the defaults, and Describe flattens a copy into one string so two
 * whole copies compare with a readable difference. Each test runs in a temporary current directory
 * with a Skins folder, prepared by SkinsFolderTest.
 */
#include "app/config/settingsdlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include "app/config/qstringdialog.h"
#include "app/config/setaccountdlgbar.h"
#include "app/config/setcommondlgbar.h"
#include "app/config/setskinsdlgbar.h"
#include "app/config/setsounddlgbar.h"
#include "app/pluginlist.h"
#include "clock/pages/setosddlgbar.h"
#include "clock/pages/settimeformatdlgbar.h"
#include "desktop/desktopskins.h"
#include "desktop/pages/setnotifiersdlgbar.h"
#include "desktop/pages/setwallpaperdlgbar.h"
#include "model/manualclock.h"
#include "namedcontrol.h"
#include "skinsfolder.h"

namespace {

// The copy as the frame fills it: values that differ from every default, so
// a value lost or mixed up on the way shows.
CSettingsCopy StartingCopy(const QString& skinPath) {
    CSettingsCopy copy;
    copy.MainFrameVisible = true;
    copy.LoadLastDocument = false;
    copy.ShowTime = 75;
    copy.LaunchAtLogin = false;
    // The clock's look starts with the gradient on and the shadow off, as the OSD tests rely on:
    // clicking gradientCheck turns grad off, and clicking shadowCheck turns a shadow on.
    copy.TextLook = {"DejaVu Serif", 40,   700,  true, 0x0000FF, 0xFFFFFF,
                     0x101010,       true, true, true, 2,        3};
    copy.ClockLook = {"DejaVu Sans", -24,   400,  false, 0xC0C0C0, 0xF3F3F3,
                      0x0E0E0E,      false, true, false, -1,       4};
    // The format page shows the bytes between %H and %M as %~ (see ThePagesShowTheCopy), and OK
    // turns a typed %~ back into the same bytes.
    copy.ClockFormat = "%H\xC2\x81%M";
    copy.PlayerProgram = "audacious";
    copy.StopMusicOnCancelAlarm = true;
    copy.IsMusic = true;
    copy.IsSayTime = false;
    copy.SayTimeRange = 30;
    copy.DefaultNotifier = "n/a";
    copy.DefaultSticker = "n/a";
    // Tests that pass an empty path leave SkinPath empty; the others give the full path of a skin
    // file they installed.
    copy.SkinPath = skinPath.toStdString();
    copy.Wallpaper.m_bEnabled = false;
    copy.Wallpaper.m_strPath = "/srv/pictures/*";
    // 60 minutes appears on the wallpaper page as "1 hour".
    copy.Wallpaper.m_dtsInterval = DateTimeSpan::FromMinutes(60);
    copy.QuickStrings = {"one", "two", "three"};
    copy.DateFormat = "%d.%m.%Y";
    copy.Countdown = DateTime(2027, 1, 1, 0, 0, 0);
    copy.Account = {"https://dav.example.org/", "anna", "https://dav.example.org/anna/work/",
                    "Work"};
    return copy;
}

// Every value of the copy, for comparing whole copies in failure messages.
std::string Describe(const CSettingsCopy& c) {
    // Joins a look's fields with slashes, writing the three flags side by side as digits.
    auto look = [](const OsdLook& l) {
        return l.face + "/" + std::to_string(l.size) + "/" + std::to_string(l.weight) + "/" +
               std::to_string(l.italic) + "/" + std::to_string(l.color) + "/" +
               std::to_string(l.gradColor) + "/" + std::to_string(l.shadowColor) + "/" +
               std::to_string(l.vertGrad) + std::to_string(l.grad) + std::to_string(l.shadow) +
               "/" + std::to_string(l.shadowX) + "," + std::to_string(l.shadowY);
    };
    // Each quick string is followed by "|", so an empty list ("") and a list with one empty string
    // ("|") describe differently.
    std::string quick;
    for (const std::string& s : c.QuickStrings) {
        quick += s + "|";
    }
    // Fields that StartingCopy leaves at their defaults, such as DesktopNotification and the
    // wallpaper's shuffle and style, are printed too, so a page that changes them shows up. A set
    // NewPassword is printed in brackets and an absent one as "none", so an empty new password
    // still differs from none.
    return std::to_string(c.MainFrameVisible) + std::to_string(c.LoadLastDocument) + " " +
           std::to_string(c.ShowTime) + " " + std::to_string(c.LaunchAtLogin) +
           std::to_string(c.DesktopNotification) + " text " + look(c.TextLook) + " clock " +
           look(c.ClockLook) + " format " + c.ClockFormat + " player " + c.PlayerProgram + " " +
           std::to_string(c.StopMusicOnCancelAlarm) + std::to_string(c.IsMusic) +
           std::to_string(c.IsSayTime) + " " + std::to_string(c.SayTimeRange) + " notifier " +
           c.DefaultNotifier + " sticker " + c.DefaultSticker + " skin " + c.SkinPath +
           " wallpaper " + std::to_string(c.Wallpaper.m_bEnabled) +
           std::to_string(c.Wallpaper.m_bShuffle) + std::to_string(c.Wallpaper.m_nStyle) + " " +
           c.Wallpaper.m_strPath + " " +
           std::to_string(c.Wallpaper.m_dtsInterval.GetTotalMinutes()) + " quick " + quick +
           " date " + c.DateFormat + " countdown " + std::to_string(c.Countdown.status()) + ":" +
           c.Countdown.ToIso() + " account " + c.Account.address + "|" + c.Account.user + "|" +
           c.Account.calendarUrl + "|" + c.Account.calendarName + " password " +
           (c.NewPassword ? "[" + c.NewPassword->toStdString() + "]" : "none");
}

// The installed notifier and sticker skins: the program's own.
class SettingsDlgTest : public SkinsFolderTest {
protected:
    void SetUp() override {
        SkinsFolderTest::SetUp();
        // Loads the program's own notifier and sticker skins; the OK test picks the second
        // notifier, which is why at least two are required.
        m_skins.LoadNotifierSkins();
        m_skins.LoadStickerSkins();
        ASSERT_GE(m_skins.NotifierSkins().size(), 2u);
    }

    // Bundles the fixture's clock, skins and plug-in list for the dialog's constructor; they live
    // as long as the fixture.
    CSettingsDlg::Sources Sources() { return {m_clock, m_skins, m_plugins}; }

    // Replaces the text of `edit` as a user types it.
    static void Type(QLineEdit* edit, const char* text) {
        // Selecting first makes the key clicks replace the whole text instead of being inserted at
        // the cursor.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    ManualClock m_clock;
    DesktopSkins m_skins{ZRV_RES_DIR};
    PluginList m_plugins;
};

// One row of the language test: the language, the expected window title and the expected list
// entry for each page index.
struct LanguageEntries {
    int language;
    const char* title;
    std::array<const char*, CSettingsDlg::kPageCount> entries;
};

class SettingsDlgLanguageTest : public SettingsDlgTest,
                                public ::testing::WithParamInterface<LanguageEntries> {};

TEST_P(SettingsDlgLanguageTest, ListsTheElevenPagesInOrderAndTheBannerNamesTheShownOne) {
    const LanguageEntries& row = GetParam();
    StringTable::Instance().SetLanguage(row.language);
    CSettingsCopy copy = StartingCopy(QString());
    CSettingsDlg dialog(Sources(), copy);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(row.title));
    auto* list = dialog.findChild<QListWidget*>("pageList");
    auto* banner = dialog.findChild<QLabel*>("banner");
    auto* stack = dialog.findChild<QStackedWidget*>("pageStack");
    // The list has one entry per page, in the order of the page constants that index row.entries.
    ASSERT_EQ(list->count(), CSettingsDlg::kPageCount);
    for (int page = 0; page < CSettingsDlg::kPageCount; ++page) {
        EXPECT_EQ(list->item(page)->text(), QString::fromUtf8(row.entries[page])) << page;
    }
    // It opens on the first page.
    EXPECT_EQ(dialog.CurrentPage(), CSettingsDlg::kGeneral);
    EXPECT_EQ(banner->text(), QString::fromUtf8(row.entries[0]));

    // Choosing a row in the list switches the stack and the banner, and SelectPage does the same
    // from code.
    list->setCurrentRow(CSettingsDlg::kPlugins);
    EXPECT_EQ(stack->currentWidget(), dialog.PageWidget(CSettingsDlg::kPlugins));
    EXPECT_EQ(banner->text(), QString::fromUtf8(row.entries[CSettingsDlg::kPlugins]));
    dialog.SelectPage(CSettingsDlg::kSkins);
    EXPECT_EQ(stack->currentWidget(), dialog.PageWidget(CSettingsDlg::kSkins));
    EXPECT_EQ(banner->text(), QString::fromUtf8(row.entries[CSettingsDlg::kSkins]));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SettingsDlgLanguageTest,
    ::testing::Values(
        LanguageEntries{StringTable::kEnglish,
                        "Configuration",
                        {"General", "OSD Settings", "Clock Control Format", "Sound Settings",
                         "QuickPaste", "Plugins", "Wallpaper Changer", "Task Bar Notifiers",
                         "Desktop Stickers", "Skins", "Calendar account"}},
        LanguageEntries{StringTable::kRussian,
                        "Настройка",
                        {"Общие", "Экранные надписи", "Формат часов", "Звук", "Быстрая вставка",
                         "Модули", "Смена обоев", "Уведомления на панели задач",
                         "Стикеры на рабочем столе", "Скины", "Учётная запись календаря"}},
        LanguageEntries{StringTable::kUkrainian,
                        "Налаштування",
                        {"Загальні", "Екранні написи", "Формат годинника", "Звук", "Швидка вставка",
                         "Модулі", "Зміна шпалер", "Сповіщення на панелі завдань",
                         "Стікери на робочому столі", "Скіни", "Обліковий запис календаря"}}),
    [](const ::testing::TestParamInfo<LanguageEntries>& info) {
        // Names each instance after its language in the test output; any language other than
        // English and Russian is named Ukrainian.
        return std::string(info.param.language == StringTable::kEnglish   ? "English"
                           : info.param.language == StringTable::kRussian ? "Russian"
                                                                          : "Ukrainian");
    });

TEST_F(SettingsDlgTest, TheListFollowsALanguageChangeWhileOpen) {
    CSettingsCopy copy = StartingCopy(QString());
    CSettingsDlg dialog(Sources(), copy);
    // The language changes after the dialog is built and while the Sound page is shown, so the
    // banner must update as well as the list, title and buttons.
    dialog.SelectPage(CSettingsDlg::kSound);
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(dialog.windowTitle(), "Налаштування");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), "Скасувати");
    EXPECT_EQ(dialog.findChild<QListWidget*>("pageList")->item(0)->text(), "Загальні");
    EXPECT_EQ(dialog.findChild<QLabel*>("banner")->text(), "Звук");
}

TEST_F(SettingsDlgTest, ThePagesShowTheCopy) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    // Two skins are installed and the copy names the second one, so the selected row shows the
    // path was matched rather than the first row taken.
    CSettingsCopy copy = StartingCopy(SkinPath("Empty.xml"));
    // Set to true so the check box below shows a value different from StartingCopy's.
    copy.LaunchAtLogin = true;
    CSettingsDlg dialog(Sources(), copy);
    // MainFrameVisible true shows as startMinimizedBox unchecked; the OK test's click on it stores
    // MainFrameVisible false.
    EXPECT_FALSE(Control<QCheckBox>(dialog.GeneralPage(), "startMinimizedBox")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog.GeneralPage(), "launchAtLoginBox")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog.GeneralPage(), "showTimeEdit")->text(), "75");
    EXPECT_EQ(Control<QLineEdit>(dialog.ClockFormatPage(), "formatEdit")->text(), "%H%~%M");
    EXPECT_EQ(Control<QLineEdit>(dialog.SoundPage(), "playerEdit")->text(), "audacious");
    // SayTimeRange 30 selects step index 1.
    EXPECT_EQ(Control<QComboBox>(dialog.SoundPage(), "sayTimeRangeCombo")->currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>(dialog.QuickPastePage(), "dateFormatEdit")->text(), "%d.%m.%Y");
    // The single wallpaper path fills one row of the folder list.
    EXPECT_EQ(Control<QListWidget>(dialog.WallpaperPage(), "folderList")->count(), 1);
    EXPECT_EQ(Control<QComboBox>(dialog.WallpaperPage(), "intervalCombo")->currentText(), "1 hour");
    auto* skins = Control<QListWidget>(dialog.SkinsPage(), "skinList");
    ASSERT_EQ(skins->selectedItems().size(), 1);
    EXPECT_EQ(skins->selectedItems().first()->text(), "Empty.xml");
}

// One change on every page; OK brings all of them into the copy, Cancel none.
TEST_F(SettingsDlgTest, OkTakesEveryPagesValuesAndCancelLeavesTheCopyAsItWas) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    // The same edits are made twice, closed once with OK and once with Cancel, each time on a
    // fresh copy and a fresh dialog.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const CSettingsCopy before = StartingCopy(SkinPath("Blue.xml"));
        CSettingsCopy copy = before;
        CSettingsDlg dialog(Sources(), copy);
        // open() returns at once, so the test can click and type while the dialog is shown.
        dialog.open();

        Control<QCheckBox>(dialog.GeneralPage(), "startMinimizedBox")->click();
        Control<QCheckBox>(dialog.GeneralPage(), "launchAtLoginBox")->click();
        Control<QCheckBox>(dialog.GeneralPage(), "desktopNotificationBox")->click();
        // The value is typed rather than set, so the edit handles it as key input from a user.
        Type(Control<QLineEdit>(dialog.GeneralPage(), "showTimeEdit"), "90");
        Control<QCheckBox>(dialog.OsdPage(), "gradientCheck")->click();  // the clock's tab
        Control<QLineEdit>(dialog.ClockFormatPage(), "formatEdit")->setText("%H:%M%~%S");
        Control<QLineEdit>(dialog.SoundPage(), "playerEdit")->setText("vlc");
        Control<QComboBox>(dialog.SoundPage(), "sayTimeRangeCombo")->setCurrentIndex(2);
        Control<QPlainTextEdit>(dialog.QuickPastePage(), "string2Edit")->setPlainText("%H:%M");
        Control<QCheckBox>(dialog.WallpaperPage(), "enableCheck")->click();
        // Interval index 0 is stored as one minute, as the expected copy below shows.
        Control<QComboBox>(dialog.WallpaperPage(), "intervalCombo")->setCurrentIndex(0);
        auto* notifiers = Control<QListWidget>(dialog.NotifiersPage(), "skinList");
        // The second notifier is made the default with the page's button; its name is read from
        // the list to build the expected copy.
        notifiers->setCurrentRow(1);
        const QString notifier = notifiers->item(1)->text();
        Control<QPushButton>(dialog.NotifiersPage(), "setDefaultButton")->click();
        auto* skins = Control<QListWidget>(dialog.SkinsPage(), "skinList");
        // Row 1 of the skin list here is Empty.xml, which the expected SkinPath below names.
        skins->setCurrentRow(1);
        Control<QPushButton>(dialog.SkinsPage(), "setDefaultButton")->click();
        Type(Control<QLineEdit>(dialog.AccountPage(), "userEdit"), "anna.k");
        // The typed password reaches the copy only as NewPassword, and only on OK.
        Type(Control<QLineEdit>(dialog.AccountPage(), "passwordEdit"), "s3cret");
        // Choosing calendar index 0 leaves the account's calendar URL and name empty in the
        // expected copy.
        Control<QComboBox>(dialog.AccountPage(), "calendarCombo")->setCurrentIndex(0);

        // Nothing leaves the dialog before it is closed.
        EXPECT_EQ(Describe(copy), Describe(before));
        // Either button closes the dialog; result() tells which one was used.
        dialog.findChild<QPushButton*>(ok ? "okButton" : "cancelButton")->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (!ok) {
            EXPECT_EQ(Describe(copy), Describe(before));
            continue;
        }
        // Starts from the unchanged copy, so every field not listed below must come back as it
        // was.
        CSettingsCopy expected = before;
        expected.MainFrameVisible = false;
        expected.LaunchAtLogin = true;
        expected.DesktopNotification = true;
        expected.ShowTime = 90;
        expected.ClockLook.grad = false;
        // The %~ typed in the format field becomes the same bytes StartingCopy uses between %H and
        // %M.
        expected.ClockFormat = "%H:%M\xC2\x81%S";
        expected.PlayerProgram = "vlc";
        // Step index 2 is the 15-minute step.
        expected.SayTimeRange = 15;
        expected.QuickStrings = {"one", "%H:%M", "three"};
        expected.Wallpaper.m_bEnabled = true;
        expected.Wallpaper.m_dtsInterval = DateTimeSpan::FromMinutes(1);
        expected.DefaultNotifier = notifier.toStdString();
        expected.SkinPath = SkinPath("Empty.xml").toStdString();
        // The user typed on the account page is kept, and the calendar choice leaves URL and name
        // empty.
        expected.Account = {"https://dav.example.org/", "anna.k", "", ""};
        expected.NewPassword = QStringLiteral("s3cret");
        EXPECT_EQ(Describe(copy), Describe(expected));
        // The skin list of the program is left to the frame: nothing was marked.
        for (const auto& skin : m_skins.NotifierSkins()) {
            EXPECT_EQ(skin->m_bDefault, 0) << skin->m_strName;
        }
    }
}

// The skin selected on the Skins page is the one OK applies, without
// "Set as default"; Cancel keeps the skin there was.
TEST_F(SettingsDlgTest, OkAppliesTheSkinSelectedInTheList) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CSettingsCopy copy = StartingCopy(SkinPath("Blue.xml"));
        CSettingsDlg dialog(Sources(), copy);
        dialog.open();
        dialog.SelectPage(CSettingsDlg::kSkins);
        auto* skins = Control<QListWidget>(dialog.SkinsPage(), "skinList");
        // Exactly one row must carry the name, so a duplicate entry in the list fails here.
        const QList<QListWidgetItem*> empty = skins->findItems("Empty.xml", Qt::MatchExactly);
        ASSERT_EQ(empty.size(), 1);
        skins->setCurrentItem(empty.front());
        dialog.findChild<QPushButton*>(ok ? "okButton" : "cancelButton")->click();
        EXPECT_EQ(copy.SkinPath, (ok ? SkinPath("Empty.xml") : SkinPath("Blue.xml")).toStdString());
    }
}

// General gets an acceptable value, and the clock's shadow X gets one the OSD page refuses; the
// OSD page is then left for Skins before OK.
TEST_F(SettingsDlgTest, ARefusedValueKeepsTheDialogOpenOnItsPage) {
    const CSettingsCopy before = StartingCopy(QString());
    CSettingsCopy copy = before;
    CSettingsDlg dialog(Sources(), copy);
    dialog.open();
    Type(Control<QLineEdit>(dialog.GeneralPage(), "showTimeEdit"), "30");
    dialog.SelectPage(CSettingsDlg::kOsd);
    // The click turns the clock's shadow on, which makes the shadow offset edits take part in the
    // check.
    Control<QCheckBox>(dialog.OsdPage(), "shadowCheck")->click();  // the clock has none
    Type(Control<QLineEdit>(dialog.OsdPage(), "shadowXEdit"), "7");
    dialog.SelectPage(CSettingsDlg::kSkins);
    dialog.findChild<QPushButton*>("okButton")->click();

    // The refusal keeps the dialog open and brings back the OSD page by itself, although Skins was
    // shown when OK was pressed.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CurrentPage(), CSettingsDlg::kOsd);
    // A refusal writes nothing at all, not even General's accepted value.
    EXPECT_EQ(Describe(copy), Describe(before));
    // The refusal is shown in a message box named RangeError, found as a child of the dialog.
    auto* box = dialog.findChild<QMessageBox*>("RangeError");
    ASSERT_NE(box, nullptr);
    box->close();

    // With -6 the OSD page accepts, so OK closes the dialog and the General and OSD values arrive
    // together.
    Type(Control<QLineEdit>(dialog.OsdPage(), "shadowXEdit"), "-6");
    dialog.findChild<QPushButton*>("okButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(copy.ClockLook.shadowX, -6);
    EXPECT_EQ(copy.ShowTime, 30);
}

TEST_F(SettingsDlgTest, ABadAccountAddressKeepsTheDialogOpenOnTheAccountPage) {
    const CSettingsCopy before = StartingCopy(QString());
    CSettingsCopy copy = before;
    CSettingsDlg dialog(Sources(), copy);
    dialog.open();
    // An address with the webcal scheme is refused; the password typed with it is held back as
    // well.
    Type(Control<QLineEdit>(dialog.AccountPage(), "addressEdit"), "webcal://dav.example.org/");
    Type(Control<QLineEdit>(dialog.AccountPage(), "passwordEdit"), "kept back");
    dialog.findChild<QPushButton*>("okButton")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CurrentPage(), CSettingsDlg::kAccount);
    EXPECT_EQ(Describe(copy), Describe(before));

    // An address without a scheme is accepted as typed, and the password held back since the first
    // try arrives with it.
    Type(Control<QLineEdit>(dialog.AccountPage(), "addressEdit"), "dav.example.org");
    dialog.findChild<QPushButton*>("okButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(copy.Account.address, "dav.example.org");
    EXPECT_EQ(copy.NewPassword, QStringLiteral("kept back"));
}

// What a screen reader announces for a control: its accessible name.
QString AnnouncedName(QWidget* widget) {
    // Asks Qt's accessibility layer for the widget's interface; a widget without one counts as
    // unnamed, and a name made only of spaces counts as empty after trimming.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

TEST_F(SettingsDlgTest, EveryControlOfEveryPageHasAnAccessibleNameInEachLanguage) {
    AddSkin("Blue.xml");
    for (const int language :
         {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        CSettingsCopy copy = StartingCopy(SkinPath("Blue.xml"));
        CSettingsDlg dialog(Sources(), copy);
        // findChildren walks all descendant widgets, including those on pages that are not shown,
        // once in each language.
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            // Only widgets a user operates count as controls; labels and containers are left out.
            const bool control =
                qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                qobject_cast<QTextEdit*>(widget);
            // Parts Qt makes inside other controls (a combo box's edit and
            // pop-up list, a spin box's edit, a list's header) are announced
            // with their owner.
            const bool inner =
                widget->window() != &dialog || qobject_cast<QComboBox*>(widget->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
                qobject_cast<QHeaderView*>(widget) || widget->objectName().startsWith("qt_");
            if (control && !inner) {
                // The message names the class, object name and parent of a control that has no
                // name.
                EXPECT_FALSE(AnnouncedName(widget).isEmpty())
                    << widget->metaObject()->className() << " "
                    << widget->objectName().toStdString() << " on "
                    << widget->parentWidget()->objectName().toStdString();
            }
        }
    }
}

}  // namespace
