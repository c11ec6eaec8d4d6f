// Editing in the running program: a reminder left to the default notifier or
// sticker shows the default skin of the moment it fires, the lists follow
// what the tick and a postponement do to a reminder, and the Skins page's
// selection is the skin OK applies.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsdlg.h"
#include "app/commandids.h"
#include "app/config/setskinsdlgbar.h"
#include "app/config/settingsdlg.h"
#include "app/core/documentsession.h"
#include "app/core/notifierlist.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "desktop/desktopskins.h"
#include "desktop/notifier/taskbarnotifier.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "skin/profile.h"
#include "testprogramhome.h"

namespace {

const DateTime kStart(2024, 5, 15, 10, 0, 0);

class FrameEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }
    void TearDown() override { m_app.reset(); }

    void Set(const QString& key, const QVariant& value) {
        QSettings settings("Zorvane", "Zorvane");
        settings.setValue(key, value);
    }

    QString WriteDocument(const std::vector<CAlarmLine>& alarms) {
        CAlarmDoc doc(m_clock);
        for (const CAlarmLine& alarm : alarms) {
            doc.AddAlarm(alarm);
        }
        const QString path = m_dir.filePath("editing.alr");
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    static CAlarmLine Reminder(const std::string& text, const DateTime& at) {
        CAlarmLine alarm(at, 30);
        alarm.m_strText = text;
        return alarm;
    }

    bool Start(const QString& document) {
        m_app = std::make_unique<CAlarmApp>(m_home.Options(document, &m_clock));
        m_app->Session().SetAsker([](const QString&) { return DocumentSession::Answer::No; });
        return m_app->InitInstance();
    }

    CMainFrame& Frame() { return *m_app->Frame(); }
    ProgramCore& Core() { return *m_app->Core(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }

    // The names of the popups that show `text`.
    std::vector<std::string> PopupsShowing(const QString& text) {
        std::vector<std::string> names;
        for (const auto& notifier : Core().Notifiers().Notifiers()) {
            if (notifier->Text() == text) {
                names.push_back(notifier->Name());
            }
        }
        return names;
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CAlarmApp> m_app;
};

// "Task Bar Notification:" ticked without a skin chosen: the popup of the
// Task Bar Notifiers page's choice, as it is when the reminder fires.
TEST_F(FrameEditingTest, AReminderLeftToTheDefaultNotifierShowsTheChosenDefault) {
    CAlarmLine tea = Reminder("Tea", kStart);
    tea.m_strNotifier = "n/a";
    CAlarmLine walk = Reminder("Walk", DateTime(2024, 5, 15, 10, 5, 0));
    walk.m_strNotifier = "n/a";
    Set("AppSettings/DefaultNotifier", "Sky Note");
    ASSERT_TRUE(Start(WriteDocument({tea, walk})));
    Core().OnTick();
    EXPECT_EQ(PopupsShowing("Tea"), std::vector<std::string>({"Sky Note"}));
    Core().Engine().StopAlarms(false, 0);
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 1));
    Core().OnTick();  // the alarm ends

    // The user picks another default on the Task Bar Notifiers page.
    m_app->Settings().DefaultNotifier = "Amber Note";
    m_app->Skins().MarkDefaults();
    m_clock.Set(DateTime(2024, 5, 15, 10, 5, 0));
    Core().OnTick();
    EXPECT_EQ(PopupsShowing("Walk"), std::vector<std::string>({"Amber Note"}));
}

// With no default chosen at all, as for a new user, the first installed
// notifier shows: a ticked box never leaves the alarm without its popup.
TEST_F(FrameEditingTest, WithoutAChosenDefaultTheFirstInstalledNotifierShows) {
    CAlarmLine tea = Reminder("Tea", kStart);
    tea.m_strNotifier = "n/a";
    ASSERT_TRUE(Start(WriteDocument({tea})));
    ASSERT_EQ(m_app->Settings().DefaultNotifier, "n/a");
    Core().OnTick();
    const std::vector<std::string> first = {m_app->Skins().NotifierSkins().front()->m_strName};
    EXPECT_EQ(PopupsShowing("Tea"), first);
}

// A postponement moves the reminder's time: the lists show the new time at
// once, and keep the user's selection.
TEST_F(FrameEditingTest, TheListsShowAPostponedTimeAtOnce) {
    ASSERT_TRUE(Start(WriteDocument({Reminder("Tea", kStart), Reminder("Walk", kStart)})));
    Frame().ShowLists(true);
    auto* list = Frame().ListsWindow()->findChild<QTreeWidget*>("alarmList");
    ASSERT_NE(list, nullptr);
    list->topLevelItem(1)->setSelected(true);
    const QString before = list->topLevelItem(0)->text(2);
    ASSERT_TRUE(before.contains("10:00")) << before.toStdString();

    Core().OnTick();
    Core().Engine().StopAlarms(false, 5 * 60);
    const QString after = list->topLevelItem(0)->text(2);
    EXPECT_TRUE(after.contains("10:05")) << after.toStdString();
    EXPECT_TRUE(list->topLevelItem(1)->isSelected());
}

// What was done to the last document cannot be undone in a new one.
TEST_F(FrameEditingTest, ANewDocumentEndsTheUndoOfTheLastOne) {
    ASSERT_TRUE(Start(WriteDocument({Reminder("Tea", kStart), Reminder("Walk", kStart)})));
    CListsDlg* lists = Frame().ListsWindow();
    lists->SetDeleteAsker([](int, int) { return true; });
    auto* list = lists->findChild<QTreeWidget*>("alarmList");
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    lists->OnCommand(ListCommandRules::kDelete);
    ASSERT_TRUE(lists->CanUndo());
    m_app->Session().New();
    EXPECT_FALSE(lists->CanUndo());
    lists->OnUndo();
    EXPECT_EQ(m_app->Document().GetAlarmCount(), 0u);
}

// OK applies the skin selected on the Skins page, the program's own default
// skin included, which is how the user goes back to it.
TEST_F(FrameEditingTest, OkAppliesTheSkinSelectedOnTheSkinsPage) {
    ASSERT_TRUE(Start(QString()));
    const auto caption = [](const QString& file) {
        CProfile store;
        store.m_bSaveOnDestroy = false;
        EXPECT_TRUE(store.Load(file.toStdString()));
        return store.GetColor("UI", "CaptionColor", 0x12345678);
    };
    const QString shipped = QStringLiteral(ZRV_SHIPPED_DATA);
    const std::pair<const char*, QString> choices[] = {
        {"Meadow", shipped + "/Skins/Meadow.xml"},
        {"Slate", shipped + "/skin.xml"},
    };
    for (const auto& [name, file] : choices) {
        SCOPED_TRACE(name);
        Commands().Run(kCmdConfiguration);
        CSettingsDlg* dialog = Frame().SettingsDialog();
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->SkinsPage()->findChild<QListWidget*>("skinList");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
        dialog->findChild<QPushButton*>("okButton")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frame().CaptionColor(), caption(file));
    }
    EXPECT_EQ(m_app->Settings().SkinPath, "skin.xml");
    EXPECT_NE(caption(shipped + "/Skins/Meadow.xml"), caption(shipped + "/skin.xml"))
        << "the two skins should differ for this test to show anything";
}

}  // namespace
