/*
 * Drives the reminder editor CAlarmDlg by keys and clicks, the way a user would, and checks what
 * it shows and what it writes back into the reminder it edits. The fixture builds a document on a
 * fixed clock and a reminder named "Call home", due on 2024-05-20 at 07:05. Open() builds a fresh
 * editor over that reminder, with file and skin choosers whose answers each test sets beforehand
 * and whose questions it reads back afterwards. Controls looks up every widget by object name. The
 * tests cover loading, how the controls depend on each other, refusals at OK and what OK or Cancel
 * leaves behind; Describe() detects any change to the record.
 */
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

#include "alarm/lists/numberspinbox.h"
#include "alarm/lists/reminderstateicon.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

DateTime Now() {
    // The moment the test clock starts at, 2024-05-15 10:15:42; timers count from the clock's
    // reading.
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Every stored field, to see whether a record changed at all.
std::string Describe(const CAlarmLine& l) {
    // Joins every stored field with '|', so a change to any one field changes the string. Tests
    // compare a snapshot taken before with one taken after.
    std::ostringstream out;
    out << l.m_dtTime.ToIso() << '|' << l.m_nState << '|' << l.m_bTimer << '|' << l.m_bDaily << '|'
        << l.m_nTimerMinutes << '|' << l.m_strText << '|' << l.m_strSound << '|' << l.m_nShowSeconds
        << '|' << l.m_bShowOSD << '|' << l.m_strNotifier << '|' << l.m_strWallpaper << '|'
        << l.m_strSticker << '|' << l.m_nAfterAction << '|' << l.m_strProgram << '|'
        << l.m_nWeekDays;
    return out.str();
}

struct Controls {
    // Each widget is found once by its object name. The tests reach the dialog only through these
    // pointers.
    explicit Controls(QWidget* d)
        : message(Control<QLineEdit>(d, "messageEdit")),
          active(Control<QCheckBox>(d, "activeBox")),
          stateIcon(Control<QLabel>(d, "stateIcon")),
          seconds(Control<NumberSpinBox>(d, "secondsEdit")),
          date(Control<QDateEdit>(d, "dateField")),
          hour(Control<NumberSpinBox>(d, "hourEdit")),
          minute(Control<NumberSpinBox>(d, "minuteEdit")),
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
        // The seven day boxes are named weekDay0 to weekDay6. The array index is the bit of
        // m_nWeekDays, and index 0 is Sunday.
        for (int bit = 0; bit < 7; ++bit) {
            weekDays[bit] =
                Control<QCheckBox>(d, QStringLiteral("weekDay%1").arg(bit).toLatin1().constData());
        }
    }
    // True only when all seven day boxes are enabled.
    bool WeekDaysEnabled() const {
        for (QCheckBox* box : weekDays) {
            if (!box->isEnabled()) {
                return false;
            }
        }
        return true;
    }
    // True when at least one day box is enabled.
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
    NumberSpinBox* seconds;
    QDateEdit* date;
    NumberSpinBox* hour;
    NumberSpinBox* minute;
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
    // Clears the field first so the new text replaces the old one. keyClicks then sends each
    // character as a key event, so the field's length limit and validation apply as if the text
    // were typed.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Empties a number field as a user does: all of it selected, then Backspace.
void Erase(NumberSpinBox* field) {
    // Selects everything first, so a single Backspace empties the field whatever it held.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
}

// Types into a number field as a user does, over what it held.
void Type(NumberSpinBox* field, const QString& text) {
    // Erasing first stops the typed digits from being joined to the old value.
    Erase(field);
    QTest::keyClicks(field, text);
}

// ChooserAnswers holds the answers the test gives the file and skin choosers, and records what
// they were asked and offered.
class AlarmDlgTest : public ::testing::Test, protected ChooserAnswers {
protected:
    // line is built from doc.MakeAlarm(), so doc must exist before it; declaration order ensures
    // that. The text and due time are then set so loading can be checked.
    AlarmDlgTest() : clock(Now()), doc(clock), line(doc.MakeAlarm()) {
        doc.SetSkinCatalog(&skins);
        line.m_strText = "Call home";
        line.m_dtTime = DateTime(2024, 5, 20, 7, 5, 0);
    }

    // The editor over `line`, open, with choosers that answer from the test.
    std::unique_ptr<CAlarmDlg> Open() {
        // The editor works on the fixture's line, which the tests read back after OK or Cancel.
        auto dialog = std::make_unique<CAlarmDlg>(line, doc, clock);
        dialog->SetChoosers(Choosers());
        // open() shows the dialog without blocking, so the test can go on clicking its controls.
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
    // Label texts are compared raw, so the '&' mnemonic marks are part of what is expected.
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
    // Every number field starts at 0. The seconds field allows eight digits, up to 99999999; hours
    // go to 23 and minutes to 59.
    const std::pair<NumberSpinBox*, int> ranges[] = {
        {c.seconds, 99999999}, {c.hour, 23}, {c.minute, 59}};
    for (const auto& [field, maximum] : ranges) {
        EXPECT_EQ(field->minimum(), 0) << field->objectName().toStdString();
        EXPECT_EQ(field->maximum(), maximum) << field->objectName().toStdString();
    }
    // Skin fields can be filled only through their choosers, while the wallpaper path can be typed
    // by hand.
    EXPECT_TRUE(c.notifierField->isReadOnly());
    EXPECT_TRUE(c.stickerField->isReadOnly());
    EXPECT_FALSE(c.wallpaperEdit->isReadOnly());
    QStringList actions;
    for (int i = 0; i < c.afterAction->count(); ++i) {
        actions << c.afterAction->itemText(i);
    }
    // Five actions, with the list index equal to the CAlarmLine action value;
    // LoadsAOneTimeReminder relies on that for Restart.
    EXPECT_EQ(actions,
              QStringList({"Do nothing", "Shutdown", "Sleep", "Restart", "Close Zorvane "}));
    EXPECT_EQ(c.afterAction->maxVisibleItems(), 14);
    // The message field takes the keyboard when the editor opens.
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
    // Hours and minutes are shown with two digits, 7 as "07" and 5 as "05". The hour's text is
    // also selected at opening, so typing replaces it.
    EXPECT_EQ(c.hour->text(), "07");
    EXPECT_EQ(c.hour->findChild<QLineEdit*>()->selectedText(), "07");
    EXPECT_EQ(c.minute->text(), "05");
    EXPECT_EQ(c.sound->text(), "/music/a.ogg");
    EXPECT_EQ(c.program->text(), "/usr/bin/xmessage");
    EXPECT_EQ(c.afterAction->currentIndex(), CAlarmLine::Restart);
    EXPECT_FALSE(c.osd->isChecked());
    EXPECT_TRUE(c.active->isChecked());
    // A one-time reminder has its date field enabled and every day box disabled.
    EXPECT_TRUE(c.date->isEnabled());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
}

TEST_F(AlarmDlgTest, LoadsATimerAsItsLength) {
    line.m_bTimer = 1;
    line.m_nTimerMinutes = 90;
    const auto dialog = Open();
    const Controls c(dialog.get());
    // A timer shows its length, not a clock time: 90 minutes is 1 h 30 min, shown as "01" and
    // "30".
    EXPECT_EQ(c.hour->text(), "01");
    EXPECT_EQ(c.minute->text(), "30");
    EXPECT_EQ(c.hour->maximum(), 99) << "a countdown may run for days";
    EXPECT_TRUE(c.timer->isChecked());
    EXPECT_FALSE(c.date->isEnabled());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
}

TEST_F(AlarmDlgTest, DailyAndTimerExcludeEachOther) {
    line.m_bTimer = 1;
    line.m_nTimerMinutes = 30;
    const auto dialog = Open();
    const Controls c(dialog.get());

    // Ticking Daily clears Timer, enables the day boxes and disables the date.
    ClickButton(c.daily);
    EXPECT_TRUE(c.daily->isChecked());
    EXPECT_FALSE(c.timer->isChecked());
    EXPECT_TRUE(c.WeekDaysEnabled());
    EXPECT_FALSE(c.date->isEnabled());

    // Ticking Timer clears Daily and disables the day boxes again. The date stays disabled,
    // because a timer counts from OK rather than from a date.
    ClickButton(c.timer);
    EXPECT_TRUE(c.timer->isChecked());
    EXPECT_FALSE(c.daily->isChecked());
    EXPECT_FALSE(c.AnyWeekDayEnabled());
    EXPECT_FALSE(c.date->isEnabled());

    // With neither Timer nor Daily ticked, the reminder is one-time again and gets its date back.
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
        // 0x3E has bits 1 to 5 set, so Monday to Friday are ticked while Sunday (bit 0) and
        // Saturday (bit 6) are not.
        EXPECT_EQ(c.weekDays[bit]->isChecked(), bit >= 1 && bit <= 5) << bit;
    }
    ClickButton(c.weekDays[0]);
    ClickButton(c.weekDays[3]);
    ClickButton(c.ok);
    // Ticking Sunday adds bit 0, giving 0x3F; unticking Wednesday removes bit 3 (0x08), giving
    // 0x37.
    EXPECT_EQ(line.m_nWeekDays, 0x37);
    EXPECT_EQ(line.m_bDaily, 1);
    // Editing the days leaves the stored date and time of the daily reminder as they were.
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-20T07:05:00");
}

TEST_F(AlarmDlgTest, StateIconFollowsTheActiveBox) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    const QImage active = ReminderStateIcon::Pixmap(true).toImage();
    const QImage inactive = ReminderStateIcon::Pixmap(false).toImage();
    // The two icons must differ, or the comparisons that follow would prove nothing.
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
    // A fired reminder opens with "Active" ticked, and OK stores it as Armed rather than Fired.
    EXPECT_TRUE(c.active->isChecked());
    ClickButton(c.ok);
    EXPECT_EQ(line.m_nState, CAlarmLine::Armed);
}

// The number fields take only what lies in their ranges, as it is typed: an
// hour of 24 or a minute of 75 can no longer wait for OK to be refused.
TEST_F(AlarmDlgTest, NumberFieldsTakeNumbersInTheirRangesOnly) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    struct Case {
        const char* what;
        // A pointer to a Controls member, so one table can drive several fields.
        NumberSpinBox* Controls::*field;
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"letters and signs", &Controls::seconds, "1a2-3 4", "1234"},
        {"nine digits", &Controls::seconds, "1234567890", "12345678"},
        {"a negative hour", &Controls::hour, "-7", "7"},
        {"hour 24", &Controls::hour, "24", "2"},
        {"hour 99", &Controls::hour, "99", "9"},
        {"minute 60", &Controls::minute, "60", "6"},
        {"minute 75", &Controls::minute, "75", "7"},
        {"hour 23", &Controls::hour, "23", "23"},
        {"minute 59", &Controls::minute, "59", "59"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Type(c.*k.field, k.typed);
        EXPECT_EQ((c.*k.field)->text(), k.shown);
    }
    // A timer's hours go on to 99; back to a moment of day they end at 23.
    ClickButton(c.timer);
    Type(c.hour, "48");
    EXPECT_EQ(c.hour->text(), "48");
    ClickButton(c.timer);
    // 48 is allowed while Timer is ticked. Unticking it brings the maximum back to 23, and the
    // value is clamped to that.
    EXPECT_EQ(c.hour->value(), 23);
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
    // An empty wallpaper path opens with the box clear and both the edit and its button disabled.
    EXPECT_FALSE(c.wallpaperEdit->isEnabled());
    EXPECT_FALSE(c.wallpaperButton->isEnabled());
    EXPECT_TRUE(c.stickerBox->isChecked());
    EXPECT_EQ(c.stickerField->text(), "Pin");
    EXPECT_TRUE(c.stickerButton->isEnabled());
}

// A box ticked without a skin chosen means the default skin: the field stays
// empty and names the default as a hint, and the reminder keeps "the
// default" rather than its name, so a default chosen later counts.
TEST_F(AlarmDlgTest, TickingAnEffectWithoutASkinTakesTheDefaultAndHintsAtIt) {
    {
        // The inner block destroys this editor before the second one opens over the same line.
        const auto dialog = Open();
        const Controls c(dialog.get());
        EXPECT_EQ(c.notifierField->placeholderText(), "") << "no hint while the box is clear";
        ClickButton(c.notifierBox);
        EXPECT_EQ(c.notifierField->text(), "");
        EXPECT_EQ(c.notifierField->placeholderText(), "Blue Slide");
        EXPECT_TRUE(c.notifierButton->isEnabled());
        ClickButton(c.stickerBox);
        EXPECT_EQ(c.stickerField->text(), "");
        EXPECT_EQ(c.stickerField->placeholderText(), "Post-it");
        EXPECT_TRUE(c.stickerButton->isEnabled());
        ClickButton(c.wallpaperBox);
        EXPECT_TRUE(c.wallpaperEdit->isEnabled());
        EXPECT_TRUE(c.wallpaperButton->isEnabled());
        EXPECT_EQ(c.wallpaperEdit->text(), "");

        ClickButton(c.stickerBox);
        EXPECT_EQ(c.stickerField->placeholderText(), "");
        EXPECT_FALSE(c.stickerButton->isEnabled());
        ClickButton(c.ok);
    }
    // The ticked notifier box with an empty field is stored as "n/a", which stands for the default
    // skin. The sticker box, ticked and then cleared again, is stored as empty, meaning no
    // sticker.
    EXPECT_EQ(line.m_strNotifier, "n/a");
    EXPECT_EQ(line.m_strSticker, "");

    // It opens again as it was left, with the default of now as the hint.
    skins.defaultNotifier = "Green Bar";
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_TRUE(c.notifierBox->isChecked());
    EXPECT_EQ(c.notifierField->text(), "");
    EXPECT_EQ(c.notifierField->placeholderText(), "Green Bar");
    ClickButton(c.ok);
    EXPECT_EQ(line.m_strNotifier, "n/a");
}

TEST_F(AlarmDlgTest, TheHintIsTheFirstSkinWhenNoDefaultIsChosenAndNoneWithoutSkins) {
    struct Case {
        const char* what;
        std::string defaultName;
        std::vector<std::string> installed;
        const char* hint;
    } const cases[] = {
        {"no default chosen", "n/a", {"Green Bar", "Blue Slide"}, "Green Bar"},
        {"no skin installed", "n/a", {}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        skins.defaultNotifier = k.defaultName;
        skins.notifiers = k.installed;
        const auto dialog = Open();
        const Controls c(dialog.get());
        ClickButton(c.notifierBox);
        EXPECT_EQ(c.notifierField->text(), "");
        EXPECT_EQ(c.notifierField->placeholderText(), k.hint);
    }
    // With no catalog at all there is no hint, and the chooser offers no names; the empty answer
    // then leaves the field empty.
    doc.SetSkinCatalog(nullptr);
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.notifierBox);
    EXPECT_EQ(c.notifierField->placeholderText(), "");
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

    // A name as the answer picks that skin. The chooser offers the installed notifier names in
    // catalog order.
    skinAnswer = QStringLiteral("Green Bar");
    ClickButton(c.notifierButton);
    EXPECT_EQ(offeredNames, QStringList({"Blue Slide", "Green Bar"}));
    EXPECT_EQ(c.notifierField->text(), "Green Bar");

    // No answer means the chooser was cancelled, so the field keeps "Pin".
    skinAnswer = std::nullopt;  // cancelled
    ClickButton(c.stickerButton);
    EXPECT_EQ(offeredNames, QStringList({"Post-it", "Pin", "Tape"}));
    EXPECT_EQ(c.stickerField->text(), "Pin");

    // An empty answer picks "no skin". The field empties and, with its box still ticked, shows the
    // default as a hint.
    skinAnswer = QString();  // "N/A"
    ClickButton(c.stickerButton);
    EXPECT_EQ(c.stickerField->text(), "");
    EXPECT_EQ(c.stickerField->placeholderText(), "Post-it");

    ClickButton(c.ok);
    EXPECT_EQ(line.m_strNotifier, "Green Bar");
    // No skin chosen with the box ticked: the default sticker.
    EXPECT_EQ(line.m_strSticker, "n/a");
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
        // Cleared for each case, so that exactly this case's two questions are counted.
        askedKinds.clear();

        fileAnswer = QString();  // cancelled
        ClickButton(c.*k.button);
        EXPECT_EQ(edit->text(), "/was/here");
        // A cancelled choice keeps the field's text, and the chooser was started from that text.
        EXPECT_EQ(askedWith, "/was/here");

        fileAnswer = "/chosen/file";
        ClickButton(c.*k.button);
        EXPECT_EQ(edit->text(), "/chosen/file");
        // Both questions, the cancelled one and the answered one, asked for the button's own kind
        // of file.
        EXPECT_EQ(askedKinds, std::vector<EditorFileFilters::Kind>(2, k.kind));
    }
}

// The weekday box the row starts with, as it shows: the leftmost.
QWidget* FirstWeekDay(const Controls& c) {
    // Returns whichever day box has the smallest x position, whatever its bit, because the row's
    // on-screen order is what a user sees first.
    QCheckBox* first = c.weekDays[0];
    for (QCheckBox* box : c.weekDays) {
        if (box->x() < first->x()) {
            first = box;
        }
    }
    return first;
}

// A refusal says what is wrong, names the field and gives it the keyboard;
// the dialog stays open and the record is not touched.
TEST_F(AlarmDlgTest, OkRefusesWhatCannotBeStoredAndKeepsTheRecord) {
    struct Case {
        // Names the case; change() puts the dialog into a state OK cannot store; message is the
        // expected text; field() gives the control that should get the focus afterwards.
        const char* what;
        void (*change)(const Controls&);
        const char* message;
        QWidget* (*field)(const Controls&);
        bool byEnter = false;  // OK by Enter in the field, else by a click on OK
    } const cases[] = {
        {"blank message", [](const Controls& c) { Type(c.message, "   "); },
         "Please enter reminder text.", [](const Controls& c) -> QWidget* { return c.message; }},
        {"no seconds", [](const Controls& c) { Erase(c.seconds); },
         "Please enter an integer in the field \u201cDisplay message for\u201d.",
         [](const Controls& c) -> QWidget* { return c.seconds; }},
        {"no seconds, by Enter", [](const Controls& c) { Erase(c.seconds); },
         "Please enter an integer in the field \u201cDisplay message for\u201d.",
         [](const Controls& c) -> QWidget* { return c.seconds; }, true},
        {"no hour", [](const Controls& c) { Erase(c.hour); },
         "Please enter an integer in the field \u201cHours\u201d.",
         [](const Controls& c) -> QWidget* { return c.hour; }},
        {"no minute of a timer",
         [](const Controls& c) {
             ClickButton(c.timer);
             Erase(c.minute);
         },
         "Please enter an integer in the field \u201cMinutes\u201d.",
         [](const Controls& c) -> QWidget* { return c.minute; }, true},
        {"no weekday of a daily reminder",
         [](const Controls& c) {
             ClickButton(c.daily);
             for (QCheckBox* box : c.weekDays) {
                 if (box->isChecked()) {
                     ClickButton(box);
                 }
             }
         },
         "Choose at least one day of the week.", FirstWeekDay},
    };
    // One snapshot for every case. Each case opens a fresh editor over the same line, and because
    // every OK is refused, the line must match the snapshot each time.
    const std::string before = Describe(line);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto dialog = Open();
        const Controls c(dialog.get());
        k.change(c);
        QWidget* field = k.field(c);
        if (k.byEnter) {
            // Enter in the focused field must be refused just as a click on OK is.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            ClickButton(c.ok);
        }
        QMessageBox* box = EditorMessageBox(dialog.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(k.message));
        // The message box offers only OK.
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // After the refusal, the keyboard goes to the field at fault.
        EXPECT_EQ(dialog->focusWidget(), field);
        CloseMessageBox(box);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Describe(line), before);
    }
}

TEST_F(AlarmDlgTest, RefusalsAreInTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* noDay;
        const char* noHour;
    } const cases[] = {
        {StringTable::kRussian, "Выберите хотя бы один день недели.",
         "Введите целое число в поле \u00abЧасы\u00bb."},
        {StringTable::kUkrainian, "Виберіть хоча б один день тижня.",
         "Введіть ціле число в поле \u00abГодини\u00bb."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        const ScopedLanguage language(k.language);
        const auto dialog = Open();
        const Controls c(dialog.get());
        Erase(c.hour);
        ClickButton(c.ok);
        QMessageBox* box = EditorMessageBox(dialog.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(k.noHour));
        CloseMessageBox(box);

        // The hour is filled in so the next OK gets past that check and reaches the day check.
        Type(c.hour, "7");
        ClickButton(c.daily);
        for (QCheckBox* day : c.weekDays) {
            // Boxes are unticked directly, without clicks, so the state is set whatever the dialog
            // does on a click.
            day->setChecked(false);
        }
        ClickButton(c.ok);
        box = EditorMessageBox(dialog.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(k.noDay));
        CloseMessageBox(box);
    }
}

TEST_F(AlarmDlgTest, ATimerCountsFromOk) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.timer);
    Type(c.hour, "26");
    Type(c.minute, "30");
    // Five minutes and 25 seconds pass while the editor is open, so the clock reads 10:20:07 when
    // OK is clicked.
    clock.Set(DateTime(2024, 5, 15, 10, 20, 7));  // time passes while the editor is open
    ClickButton(c.ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A day and 2:30 from the moment of OK.
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-16T12:50:07");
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
    // The message is stored as typed, with its outer spaces kept.
    EXPECT_EQ(line.m_strText, " Dentist ");
    EXPECT_EQ(line.m_nShowSeconds, 120);
    // A date before the clock's day is still accepted and stored as given.
    EXPECT_EQ(line.m_dtTime.ToIso(), "2024-05-01T07:05:00");
    // The sound path loses its surrounding quotes and the trailing space.
    EXPECT_EQ(line.m_strSound, "/music/wake up.mp3");
    EXPECT_EQ(line.m_nAfterAction, CAlarmLine::Sleep);
    // The OSD box opened ticked, so the click clears it and 0 is stored.
    EXPECT_EQ(line.m_bShowOSD, 0);
}

// The field takes 80 characters as typed, but a longer text made elsewhere
// (a script, a calendar) is kept whole through opening and OK.
TEST_F(AlarmDlgTest, ALongerTextMadeElsewhereIsNotCutByOk) {
    // 300 characters, well over the field's 80-character limit for typing.
    const std::string made(300, 'r');
    line.m_strText = made;
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(c.message->text().toStdString(), made);
    ClickButton(c.ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(line.m_strText, made);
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
    // Cancel leaves every field as it was, including the daily, active and notifier changes made
    // before it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Describe(line), before);
}

// Clearing a box must switch its effect off, even though its field keeps the text.
TEST_F(AlarmDlgTest, ClearingAnEffectBoxSwitchesTheEffectOff) {
    struct Case {
        QCheckBox* Controls::*box;
        SharedString CAlarmLine::*field;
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
        // Counts the effect fields still set after OK; only the one whose box was cleared may be
        // empty, so two must remain.
        int kept = 0;
        for (const SharedString* other :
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
    // Title, check boxes, day abbreviations, action names and buttons all come from the current
    // language.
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
        // The editor has 12 mnemonic letters in each language. Putting them in a set and comparing
        // sizes shows that none of them repeats.
        const QStringList letters = AcceleratorLetters(dialog.get());
        EXPECT_EQ(letters.size(), 12) << language;
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
            << language << ": " << letters.join(u',').toStdString();
    }
}

}  // namespace
