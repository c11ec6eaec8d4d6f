#include "alarm/lists/alarmdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "alarm/lists/reminderstateicon.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

DateTime Now() {
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Every stored field, to see whether a record changed at all.
std::string Describe(const CAlarmLine& l) {
    std::ostringstream out;
    out << l.m_dtTime.ToIso() << '|' << l.m_nState << '|' << l.m_bTimer << '|' << l.m_bDaily << '|'
        << l.m_nTimerMinutes << '|' << l.m_strText << '|' << l.m_strSound << '|' << l.m_nShowSeconds
        << '|' << l.m_bShowOSD << '|' << l.m_strNotifier << '|' << l.m_strWallpaper << '|'
        << l.m_strSticker << '|' << l.m_nAfterAction << '|' << l.m_strProgram << '|'
        << l.m_nWeekDays;
    return out.str();
}

struct Controls {
    explicit Controls(QWidget* d)
        : message(Control<QLineEdit>(d, "messageEdit")),
          active(Control<QCheckBox>(d, "activeBox")),
          stateIcon(Control<QLabel>(d, "stateIcon")),
          seconds(Control<QLineEdit>(d, "secondsEdit")),
          date(Control<QDateEdit>(d, "dateField")),
          hour(Control<QLineEdit>(d, "hourEdit")),
          minute(Control<QLineEdit>(d, "minuteEdit")),
          timer(Control<QCheckBox>(d, "timerBox")),
          daily(Control<QCheckBox>(d, "dailyBox")),
          osd(Control<QCheckBox>(d, "osdBox")),
          notifierBox(Control<QCheckBox>(d, "notifierBox")),
          notifierField(Control<QLineEdit>(d, "notifierField")),
          notifierButton(Control<QPushButton>(d, "notifierButton")),
          wallpaperBox(Control<QCheckBox>(d, "wallpaperBox")),
          wallpaperEdit(Control<QLineEdit>(d, "wallpaperEdit")),
          wallpaperButton(Control<QPushButton>(d, "wallpaperButton")),
          stickerBox(Control<QCheckBox>(d, "stickerBox")),
          stickerField(Control<QLineEdit>(d, "stickerField")),
          stickerButton(Control<QPushButton>(d, "stickerButton")),
          sound(Control<QLineEdit>(d, "soundEdit")),
          soundButton(Control<QPushButton>(d, "soundButton")),
          program(Control<QLineEdit>(d, "programEdit")),
          programButton(Control<QPushButton>(d, "programButton")),
          afterAction(Control<QComboBox>(d, "afterActionList")),
          ok(Control<QPushButton>(d, "okButton")),
          cancel(Control<QPushButton>(d, "cancelButton")) {
        for (int bit = 0; bit < 7; ++bit) {
            weekDays[bit] =
                Control<QCheckBox>(d, QStringLiteral("weekDay%1").arg(bit).toLatin1().constData());
        }
    }
    bool WeekDaysEnabled() const {
        for (QCheckBox* box : weekDays) {
            if (!box->isEnabled()) {
                return false;
            }
        }
        return true;
    }
    bool AnyWeekDayEnabled() const {
        for (QCheckBox* box : weekDays) {
            if (box->isEnabled()) {
                return true;
            }
        }
        return false;
    }

    QLineEdit* message;
    QCheckBox* active;
    QLabel* stateIcon;
    QLineEdit* seconds;
    QDateEdit* date;
    QLineEdit* hour;
    QLineEdit* minute;
    QCheckBox* timer;
    QCheckBox* daily;
    QCheckBox* weekDays[7];
    QCheckBox* osd;
    QCheckBox* notifierBox;
    QLineEdit* notifierField;
    QPushButton* notifierButton;
    QCheckBox* wallpaperBox;
    QLineEdit* wallpaperEdit;
    QPushButton* wallpaperButton;
    QCheckBox* stickerBox;
    QLineEdit* stickerField;
    QPushButton* stickerButton;
    QLineEdit* sound;
    QPushButton* soundButton;
    QLineEdit* program;
    QPushButton* programButton;
    QComboBox* afterAction;
    QPushButton* ok;
    QPushButton* cancel;
};

void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

class AlarmDlgTest : public ::testing::Test, protected ChooserAnswers {
protected:
    AlarmDlgTest() : clock(Now()), doc(clock), line(doc.MakeAlarm()) {
        doc.SetSkinCatalog(&skins);
        line.m_strText = "Call home";
        line.m_dtTime = DateTime(2024, 5, 20, 7, 5, 0);
    }

    // The editor over `line`, open, with choosers that answer from the test.
    std::unique_ptr<CAlarmDlg> Open() {
        auto dialog = std::make_unique<CAlarmDlg>(line, doc, clock);
        dialog->SetChoosers(Choosers());
        dialog->open();
        return dialog;
    }

    ManualClock clock;
    FixedSkinCatalog skins;
    CAlarmDoc doc;
    CAlarmLine line;
};

TEST_F(AlarmDlgTest, ShowsItsTextsLimitsAndActions) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(dialog->windowTitle(), "Reminder");
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* text : {"&Message", "Di&splay message for", "seconds",
                             "&Play sound:", "&Execute application:", "When &finished:"}) {
        EXPECT_TRUE(labels.contains(text)) << text;
    }
    const QStringList boxes = {c.active->text(),    c.timer->text(),       c.daily->text(),
                               c.osd->text(),       c.notifierBox->text(), c.wallpaperBox->text(),
                               c.stickerBox->text()};
    EXPECT_EQ(
        boxes,
        QStringList({"&Active", "T&imer Mode", "&Daily", "&OSD Message",
                     "Task &Bar Notification:", "Change &Wallpaper:", "Set Wallpaper Sticke&r:"}));
    QStringList days;
    for (QCheckBox* box : c.weekDays) {
        days << box->text();
    }
    EXPECT_EQ(days, QStringList({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
    EXPECT_EQ(c.message->maxLength(), 80);
    EXPECT_EQ(c.seconds->maxLength(), 8);
    EXPECT_EQ(c.hour->maxLength(), 2);
    EXPECT_EQ(c.minute->maxLength(), 2);
    EXPECT_TRUE(c.notifierField->isReadOnly());
    EXPECT_TRUE(c.stickerField->isReadOnly());
    EXPECT_FALSE(c.wallpaperEdit->isReadOnly());
    QStringList actions;
    for (int i = 0; i < c.afterAction->count(); ++i) {
        actions << c.afterAction->itemText(i);
    }
    EXPECT_EQ(actions,
              QStringList({"Do nothing", "Shutdown", "Sleep", "Restart", "Close Zorvane "}));
    EXPECT_EQ(c.afterAction->maxVisibleItems(), 14);
    EXPECT_EQ(dialog->focusWidget(), c.message);
}

TEST_F(AlarmDlgTest, LoadsAOneTimeReminder) {
    line.m_nShowSeconds = 75;
    line.m_strSound = "/music/a.ogg";
    line.m_strProgram = "/usr/bin/xmessage";
    line.m_nAfterAction = CAlarmLine::Restart;
    line.m_bShowOSD = 0;
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(c.message->text(), "Call home");
    EXPECT_EQ(c.seconds->text(), "75");
    EXPECT_EQ(c.date->date(), QDate(2024, 5, 20));
    EXPECT_EQ(c.hour->text(), "07");
    EXPECT_EQ(c.hour->selectedText(), "07");
    EXPECT_EQ(c.minute->text(), "05");
    EXPECT_EQ(c.sound->text(), "/music/a.ogg");
    EXPECT_EQ(c.program->text(), "/usr/bin/xmessage");
    EXPECT_EQ(c.afterAction->currentIndex(), CAlarmLine::Restart);
    EXPECT_FALSE(c.osd->isChecked());
    EXPECT_TRUE(c.active->isChecked());
    EXPECT_TRUE(c.date->isEnabled());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
}

TEST_F(AlarmDlgTest, LoadsATimerAsItsLength) {
    line.m_bTimer = 1;
    line.m_nTimerMinutes = 90;
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(c.hour->text(), "1");
    EXPECT_EQ(c.minute->text(), "30");
    EXPECT_TRUE(c.timer->isChecked());
    EXPECT_FALSE(c.date->isEnabled());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
}

TEST_F(AlarmDlgTest, DailyAndTimerExcludeEachOther) {
    line.m_bTimer = 1;
    line.m_nTimerMinutes = 30;
    const auto dialog = Open();
    const Controls c(dialog.get());

    ClickButton(c.daily);
    EXPECT_TRUE(c.daily->isChecked());
    EXPECT_FALSE(c.timer->isChecked());
    EXPECT_TRUE(c.WeekDaysEnabled());
    EXPECT_FALSE(c.date->isEnabled());

    ClickButton(c.timer);
    EXPECT_TRUE(c.timer->isChecked());
    EXPECT_FALSE(c.daily->isChecked());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
    EXPECT_FALSE(c.date->isEnabled());

    ClickButton(c.timer);
    EXPECT_FALSE(c.timer->isChecked());
    EXPECT_TRUE(c.date->isEnabled());
}

TEST_F(AlarmDlgTest, WeekDayBoxesAreTheBitsSundayFirst) {
    line.m_bDaily = 1;
    line.m_nWeekDays = 0x3E;  // Monday to Friday
    const auto dialog = Open();
    const Controls c(dialog.get());
    for (int bit = 0; bit < 7; ++bit) {
        EXPECT_EQ(c.weekDays[bit]->isChecked(), bit >= 1 && bit <= 5) << bit;
    }
    ClickButton(c.weekDays[0]);
    ClickButton(c.weekDays[3]);
    ClickButton(c.ok);
    EXPECT_EQ(line.m_nWeekDays, 0x37);
    EXPECT_EQ(line.m_bDaily, 1);
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-20T07:05:00");
}

TEST_F(AlarmDlgTest, StateIconFollowsTheActiveBox) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    const QImage active = ReminderStateIcon::Pixmap(true).toImage();
    const QImage inactive = ReminderStateIcon::Pixmap(false).toImage();
    ASSERT_NE(active, inactive);
    EXPECT_EQ(c.stateIcon->pixmap().toImage(), active);
    ClickButton(c.active);
    EXPECT_EQ(c.stateIcon->pixmap().toImage(), inactive);
    ClickButton(c.ok);
    EXPECT_EQ(line.m_nState, CAlarmLine::Inactive);
}

TEST_F(AlarmDlgTest, AFiredReminderOpensActiveAndIsArmedOnOk) {
    line.m_nState = CAlarmLine::Fired;
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_TRUE(c.active->isChecked());
    ClickButton(c.ok);
    EXPECT_EQ(line.m_nState, CAlarmLine::Armed);
}

TEST_F(AlarmDlgTest, NumberFieldsTakeDigitsOnly) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    Type(c.seconds, "1a2-3 4");
    EXPECT_EQ(c.seconds->text(), "1234");
    Type(c.seconds, "1234567890");
    EXPECT_EQ(c.seconds->text(), "12345678");
    Type(c.hour, "-123");
    EXPECT_EQ(c.hour->text(), "12");
}

TEST_F(AlarmDlgTest, EffectFieldsAtOpening) {
    line.m_strNotifier = "Green Bar";
    line.m_strWallpaper = "";
    line.m_strSticker = "Pin";
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_TRUE(c.notifierBox->isChecked());
    EXPECT_EQ(c.notifierField->text(), "Green Bar");
    EXPECT_TRUE(c.notifierButton->isEnabled());
    EXPECT_FALSE(c.wallpaperBox->isChecked());
    EXPECT_FALSE(c.wallpaperEdit->isEnabled());
    EXPECT_FALSE(c.wallpaperButton->isEnabled());
    EXPECT_TRUE(c.stickerBox->isChecked());
    EXPECT_EQ(c.stickerField->text(), "Pin");
    EXPECT_TRUE(c.stickerButton->isEnabled());
}

TEST_F(AlarmDlgTest, TickingAnEffectEnablesItAndBringsTheDefaultName) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.notifierBox);
    EXPECT_EQ(c.notifierField->text(), "Blue Slide");
    EXPECT_TRUE(c.notifierButton->isEnabled());
    ClickButton(c.stickerBox);
    EXPECT_EQ(c.stickerField->text(), "Post-it");
    EXPECT_TRUE(c.stickerButton->isEnabled());
    ClickButton(c.wallpaperBox);
    EXPECT_TRUE(c.wallpaperEdit->isEnabled());
    EXPECT_TRUE(c.wallpaperButton->isEnabled());
    EXPECT_EQ(c.wallpaperEdit->text(), "");

    ClickButton(c.notifierBox);
    EXPECT_EQ(c.notifierField->text(), "Blue Slide");
    EXPECT_FALSE(c.notifierButton->isEnabled());
}

TEST_F(AlarmDlgTest, WithoutInstalledSkinsTheDefaultNameIsNa) {
    doc.SetSkinCatalog(nullptr);
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.notifierBox);
    EXPECT_EQ(c.notifierField->text(), "n/a");
    skinAnswer = QString();
    ClickButton(c.notifierButton);
    EXPECT_TRUE(offeredNames.isEmpty());
    EXPECT_EQ(c.notifierField->text(), "");
}

TEST_F(AlarmDlgTest, SkinPickersOfferTheInstalledNames) {
    line.m_strNotifier = "Blue Slide";
    line.m_strSticker = "Pin";
    const auto dialog = Open();
    const Controls c(dialog.get());

    skinAnswer = QStringLiteral("Green Bar");
    ClickButton(c.notifierButton);
    EXPECT_EQ(offeredNames, QStringList({"Blue Slide", "Green Bar"}));
    EXPECT_EQ(c.notifierField->text(), "Green Bar");

    skinAnswer = std::nullopt;  // cancelled
    ClickButton(c.stickerButton);
    EXPECT_EQ(offeredNames, QStringList({"Post-it", "Pin", "Tape"}));
    EXPECT_EQ(c.stickerField->text(), "Pin");

    skinAnswer = QString();  // "N/A"
    ClickButton(c.stickerButton);
    EXPECT_EQ(c.stickerField->text(), "");

    ClickButton(c.ok);
    EXPECT_EQ(line.m_strNotifier, "Green Bar");
    EXPECT_EQ(line.m_strSticker, "");
}

TEST_F(AlarmDlgTest, FileButtonsAskForTheirKindOfFile) {
    line.m_strWallpaper = "/pictures/old.png";
    struct Case {
        QPushButton* Controls::*button;
        QLineEdit* Controls::*edit;
        EditorFileFilters::Kind kind;
    } const cases[] = {
        {&Controls::soundButton, &Controls::sound, EditorFileFilters::Kind::Music},
        {&Controls::programButton, &Controls::program, EditorFileFilters::Kind::Program},
        {&Controls::wallpaperButton, &Controls::wallpaperEdit, EditorFileFilters::Kind::Picture},
    };
    for (const Case& k : cases) {
        const auto dialog = Open();
        const Controls c(dialog.get());
        QLineEdit* edit = c.*k.edit;
        edit->setText("/was/here");
        askedKinds.clear();

        fileAnswer = QString();  // cancelled
        ClickButton(c.*k.button);
        EXPECT_EQ(edit->text(), "/was/here");
        EXPECT_EQ(askedWith, "/was/here");

        fileAnswer = "/chosen/file";
        ClickButton(c.*k.button);
        EXPECT_EQ(edit->text(), "/chosen/file");
        EXPECT_EQ(askedKinds, std::vector<EditorFileFilters::Kind>(2, k.kind));
    }
}

TEST_F(AlarmDlgTest, OkRefusesWhatCannotBeStoredAndKeepsTheRecord) {
    struct Case {
        const char* what;
        void (*change)(const Controls&);
        const char* message;
    } const cases[] = {
        {"blank message", [](const Controls& c) { Type(c.message, "   "); },
         "Please enter reminder text."},
        {"no seconds", [](const Controls& c) { c.seconds->clear(); }, "Please enter an integer."},
        {"hour 24", [](const Controls& c) { Type(c.hour, "24"); },
         "Please enter an hour from 0 to 23 and a minute from 0 to 59."},
        {"minute 75 of a daily reminder",
         [](const Controls& c) {
             ClickButton(c.daily);
             Type(c.minute, "75");
         },
         "Please enter an hour from 0 to 23 and a minute from 0 to 59."},
    };
    const std::string before = Describe(line);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto dialog = Open();
        const Controls c(dialog.get());
        k.change(c);
        ClickButton(c.ok);
        QMessageBox* box = EditorMessageBox(dialog.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), k.message);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        CloseMessageBox(box);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Describe(line), before);
    }
}

TEST_F(AlarmDlgTest, MinutesOfATimerCarryIntoHours) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.timer);
    Type(c.hour, "1");
    Type(c.minute, "90");
    clock.Set(DateTime(2024, 5, 15, 10, 20, 7));  // time passes while the editor is open
    ClickButton(c.ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(line.m_nTimerMinutes, 150);
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-15T12:50:07");
    EXPECT_EQ(line.m_bTimer, 1);
}

TEST_F(AlarmDlgTest, OkStoresWhatWasTyped) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    Type(c.message, " Dentist ");
    Type(c.seconds, "120");
    c.date->setDate(QDate(2024, 5, 1));
    Type(c.hour, "7");
    Type(c.minute, "5");
    Type(c.sound, "\"/music/wake up.mp3\" ");
    c.afterAction->setCurrentIndex(CAlarmLine::Sleep);
    ClickButton(c.osd);
    ClickButton(c.ok);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(line.m_strText, " Dentist ");
    EXPECT_EQ(line.m_nShowSeconds, 120);
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-01T07:05:00");
    EXPECT_EQ(line.m_strSound, "/music/wake up.mp3");
    EXPECT_EQ(line.m_nAfterAction, CAlarmLine::Sleep);
    EXPECT_EQ(line.m_bShowOSD, 0);
}

TEST_F(AlarmDlgTest, CancelLeavesTheRecordUntouched) {
    line.m_strNotifier = "Blue Slide";
    const std::string before = Describe(line);
    const auto dialog = Open();
    const Controls c(dialog.get());
    Type(c.message, "Something else");
    ClickButton(c.daily);
    ClickButton(c.active);
    ClickButton(c.notifierBox);
    ClickButton(c.cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Describe(line), before);
}

// Clearing a box must switch its effect off, even though its field keeps the text.
TEST_F(AlarmDlgTest, ClearingAnEffectBoxSwitchesTheEffectOff) {
    struct Case {
        QCheckBox* Controls::*box;
        std::string CAlarmLine::*field;
    } const cases[] = {
        {&Controls::notifierBox, &CAlarmLine::m_strNotifier},
        {&Controls::wallpaperBox, &CAlarmLine::m_strWallpaper},
        {&Controls::stickerBox, &CAlarmLine::m_strSticker},
    };
    for (const Case& k : cases) {
        line.m_strNotifier = "Blue Slide";
        line.m_strWallpaper = "/pictures/sea.jpg";
        line.m_strSticker = "Pin";
        const auto dialog = Open();
        const Controls c(dialog.get());
        ClickButton(c.*k.box);
        ClickButton(c.ok);
        EXPECT_EQ(line.*k.field, "") << (c.*k.box)->text().toStdString();
        int kept = 0;
        for (const std::string* other :
             {&line.m_strNotifier, &line.m_strWallpaper, &line.m_strSticker}) {
            kept += other->empty() ? 0 : 1;
        }
        EXPECT_EQ(kept, 2);
    }
}

TEST_F(AlarmDlgTest, OpensInTheInterfaceLanguage) {
    const ScopedLanguage russian(StringTable::kRussian);
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(dialog->windowTitle(), "Напоминание");
    EXPECT_EQ(c.daily->text(), "&Ежедневно");
    EXPECT_EQ(c.weekDays[0]->text(), "Вс");
    EXPECT_EQ(c.afterAction->itemText(0), "Ничего не делать");
    EXPECT_EQ(c.cancel->text(), "Отмена");
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        labels << label->text();
    }
    // No player named: the program plays the sound with whatever it finds.
    EXPECT_TRUE(labels.contains("&Играть звук:")) << labels.join(" | ").toStdString();
    Type(c.message, " ");
    ClickButton(c.ok);
    QMessageBox* box = EditorMessageBox(dialog.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Введите текст напоминания.");
    CloseMessageBox(box);
}

TEST_F(AlarmDlgTest, AcceleratorsAreDistinctInEveryLanguage) {
    for (int language : {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        const ScopedLanguage chosen(language);
        const auto dialog = Open();
        const QStringList letters = AcceleratorLetters(dialog.get());
        EXPECT_EQ(letters.size(), 12) << language;
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
            << language << ": " << letters.join(u',').toStdString();
    }
}

}  // namespace
