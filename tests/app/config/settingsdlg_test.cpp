#include "app/config/settingsdlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "app/config/setskinsdlgbar.h"
#include "model/manualclock.h"
#include "skinsfolder.h"

namespace {

class SettingsDlgTest : public SkinsFolderTest {
protected:
    ManualClock m_clock;
};

TEST_F(SettingsDlgTest, ShowsTheSkinsPageWithTheCurrentSkin) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    CSettingsDlg dialog(m_clock, SkinPath("Empty.xml"));
    EXPECT_EQ(dialog.windowTitle(), "Configuration");
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), "OK");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), "Cancel");
    auto* pages = dialog.findChild<QTabWidget*>("pages");
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->widget(0), dialog.SkinsPage());
    EXPECT_EQ(pages->tabText(0), "Skins");
    // The page was filled with the path before it was initialised.
    auto* list = dialog.SkinsPage()->findChild<QListWidget*>("skinList");
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().first()->text(), "Empty.xml");

    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(dialog.windowTitle(), "Налаштування");
    EXPECT_EQ(dialog.findChild<QPushButton*>("cancelButton")->text(), "Скасувати");
    EXPECT_EQ(pages->tabText(0), "Скіни");
}

TEST_F(SettingsDlgTest, OkTakesThePagesSkinAndCancelKeepsTheOldOne) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    const QString old = SkinPath("Blue.xml");
    struct Case {
        const char* button;
        bool setDefault;
        QString expected;
        QDialog::DialogCode result;
    } const cases[] = {
        {"okButton", true, SkinPath("Empty.xml"), QDialog::Accepted},
        {"okButton", false, old, QDialog::Accepted},
        {"cancelButton", true, old, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.setDefault ? " after a change" : ""));
        CSettingsDlg dialog(m_clock, old);
        dialog.open();
        auto* list = dialog.SkinsPage()->findChild<QListWidget*>("skinList");
        list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        if (c.setDefault) {
            dialog.SkinsPage()->findChild<QPushButton*>("setDefaultButton")->click();
            EXPECT_EQ(dialog.SkinsPage()->SkinPath(), SkinPath("Empty.xml"));
        }
        EXPECT_EQ(dialog.SkinPath(), old);  // nothing leaves the dialog before OK
        dialog.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.SkinPath(), c.expected);
    }
}

}  // namespace
