/*
 * Drives the CEditDay dialog through its widgets to check what it shows, what its OK button
 * refuses and what it writes into a CDayInfo. The fixture holds a manual clock, a document on that
 * clock with a fixed skin catalog, and a monthly note for 31 May 2024. Open builds a dialog on
 * that note, installs the scripted file and skin choosers, and opens it. Controls gathers the
 * dialog's widgets so each test can type, click and compare. Describe flattens every stored field
 * into one string, so a test can show that the note did not change.
 */
#include "alarm/lists/editday.h"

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
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

DateTime Now() {
    return DateTime(2024, 5, 15, 10, 15, 42);
}

// Joins every field the dialog can write, separated by '|', so one string comparison covers them
// all.
std::string Describe(const CDayInfo& d) {
    std::ostringstream out;
    out << d.m_strText << '|' << d.m_dtDate.ToIso() << '|' << d.m_nWeekDay << '|' << d.m_nInterval
        << '|' << d.m_nRepeat << '|' << d.m_nType << '|' << d.m_strWallpaper << '|'
        << d.m_strSticker << '|' << d.m_bBlockWallpaper;
    return out.str();
}

// The texts of a combo box, in display order.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    return items;
}

// Typed pointers to one dialog's controls, each fetched by name through Control. A Controls is
// valid only for the dialog it was built from.
struct Controls {
    explicit Controls(QWidget* d)
        : dayIcon(Control<QLabel>(d, "dayIcon")),
          note(Control<QLineEdit>(d, "noteEdit")),
          date(Control<QDateEdit>(d, "dateField")),
          weekDay(Control<QComboBox>(d, "weekDayList")),
          type(Control<QComboBox>(d, "typeList")),
          repeat(Control<QComboBox>(d, "repeatList")),
          interval(Control<NumberSpinBox>(d, "intervalEdit")),
          wallpaperBox(Control<QCheckBox>(d, "wallpaperBox")),
          wallpaperEdit(Control<QLineEdit>(d, "wallpaperEdit")),
          wallpaperButton(Control<QPushButton>(d, "wallpaperButton")),
          block(Control<QCheckBox>(d, "blockBox")),
          stickerBox(Control<QCheckBox>(d, "stickerBox")),
          stickerField(Control<QLineEdit>(d, "stickerField")),
          stickerButton(Control<QPushButton>(d, "stickerButton")),
          ok(Control<QPushButton>(d, "okButton")),
          cancel(Control<QPushButton>(d, "cancelButton")) {}

    QLabel* dayIcon;
    QLineEdit* note;
    QDateEdit* date;
    QComboBox* weekDay;
    QComboBox* type;
    QComboBox* repeat;
    NumberSpinBox* interval;
    QCheckBox* wallpaperBox;
    QLineEdit* wallpaperEdit;
    QPushButton* wallpaperButton;
    QCheckBox* block;
    QCheckBox* stickerBox;
    QLineEdit* stickerField;
    QPushButton* stickerButton;
    QPushButton* ok;
    QPushButton* cancel;
};

// Clears the field first, so the typed text replaces what the dialog loaded.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Types into a number field as a user does, over what it held.
void Type(NumberSpinBox* field, const QString& text) {
    // Select-all plus Backspace empties the field the way a user would, so an empty text can reach
    // the dialog, as the refusal test needs.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

class EditDayTest : public ::testing::Test, protected ChooserAnswers {
protected:
    // Members are built in declaration order, so the clock exists before the document that takes
    // it. The note starts monthly on 31 May 2024 at 10:15:42, the time of day each stored date
    // below keeps.
    EditDayTest() : clock(Now()), doc(clock), day(DateTime(2024, 5, 31, 10, 15, 42)) {
        doc.SetSkinCatalog(&skins);
        day.m_strText = "Pay day";
        day.m_nRepeat = CDayInfo::Monthly;
    }

    std::unique_ptr<CEditDay> Open() {
        // The choosers come from ChooserAnswers. Tests set answers there, such as fileAnswer and
        // skinAnswer, and read what was asked, such as askedKind and offeredNames.
        auto dialog = std::make_unique<CEditDay>(day, doc);
        dialog->SetChoosers(Choosers());
        dialog->open();
        return dialog;
    }

    ManualClock clock;
    FixedSkinCatalog skins;
    CAlarmDoc doc;
    CDayInfo day;
};

TEST_F(EditDayTest, ShowsItsTextsListsAndLimits) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        labels << label->text();
    }
    for (const char* text : {"&Note:", "&Date:", "Event &Type:", "Event &Interval:", "day"}) {
        EXPECT_TRUE(labels.contains(text)) << text;
    }
    EXPECT_EQ(c.wallpaperBox->text(), "Change &Wallpaper:");
    EXPECT_EQ(c.block->text(), "&Block Wallpaper Changer");
    EXPECT_EQ(c.stickerBox->text(), "Set Wallpaper Sticke&r:");
    EXPECT_EQ(Items(c.type),
              QStringList({"Note", "Anniversary", "Weekend", "Holiday", "Day Off", "TO DO"}));
    EXPECT_EQ(Items(c.repeat), QStringList({"Annual", "Monthly", "Weekly", "Interval", "Once"}));
    // English weeks start on Sunday.
    EXPECT_EQ(Items(c.weekDay), QStringList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                                             "Friday", "Saturday"}));
    EXPECT_EQ(c.type->maxVisibleItems(), 14);
    EXPECT_EQ(c.repeat->maxVisibleItems(), 14);
    EXPECT_EQ(c.note->maxLength(), 79);
    // A number field like the reminder editor's, up to four digits.
    EXPECT_EQ(c.interval->minimum(), 0);
    EXPECT_EQ(c.interval->maximum(), 9999);
    // The interval field is enabled only for the Interval repetition, so that repetition is chosen
    // before typing.
    c.repeat->setCurrentIndex(CDayInfo::Interval);
    // Typing 1x-23456 leaves 1234: the letter and the minus sign are dropped, and the 5 and 6 are
    // refused past four digits, the 9999 limit.
    Type(c.interval, "1x-23456");
    EXPECT_EQ(c.interval->text(), "1234");
    EXPECT_TRUE(c.stickerField->isReadOnly());
    // The note field holds focus once the dialog opens.
    EXPECT_EQ(dialog->focusWidget(), c.note);
}

TEST_F(EditDayTest, LoadsTheNote) {
    day.m_nType = CDayInfo::Holiday;
    day.m_nInterval = 12;
    day.m_bBlockWallpaper = true;
    day.m_strWallpaper = "/pictures/sea.jpg";
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(c.note->text(), "Pay day");
    EXPECT_EQ(c.date->date(), QDate(2024, 5, 31));
    // A monthly note's week day comes from its date.
    EXPECT_EQ(c.weekDay->currentText(), "Friday");  // 31 May 2024 is a Friday
    EXPECT_EQ(c.type->currentIndex(), CDayInfo::Holiday);
    EXPECT_EQ(c.repeat->currentIndex(), CDayInfo::Monthly);
    EXPECT_EQ(c.interval->text(), "12");
    EXPECT_TRUE(c.block->isChecked());
    EXPECT_TRUE(c.wallpaperBox->isChecked());
    EXPECT_EQ(c.wallpaperEdit->text(), "/pictures/sea.jpg");
    EXPECT_FALSE(c.stickerBox->isChecked());
    EXPECT_EQ(c.stickerField->text(), "");
    EXPECT_FALSE(c.stickerButton->isEnabled());
}

// The icon follows the date field: 31 at first, then 1 once the date moves to 1 June. The two
// images differ, so the comparison can fail.
TEST_F(EditDayTest, TheDayIconShowsTheDayOfTheDateField) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    const QImage day31 = CEditDay::DayIcon(31).toImage();
    ASSERT_FALSE(day31.isNull());
    EXPECT_EQ(c.dayIcon->pixmap().toImage(), day31);
    c.date->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(c.dayIcon->pixmap().toImage(), CEditDay::DayIcon(1).toImage());
    EXPECT_NE(CEditDay::DayIcon(1).toImage(), day31);
}

// These are the form's enable rules, seen on the widgets as the repetition changes. The order
// switches each field off and on again.
TEST_F(EditDayTest, TheRepetitionEnablesDateWeekdayOrInterval) {
    struct Case {
        int repeat;
        bool date;
        bool weekDay;
        bool interval;
    } const cases[] = {
        {CDayInfo::Weekly, false, true, false},  {CDayInfo::Interval, true, false, true},
        {CDayInfo::Annual, true, false, false},  {CDayInfo::Once, true, false, false},
        {CDayInfo::Monthly, true, false, false},
    };
    const auto dialog = Open();
    const Controls c(dialog.get());
    for (const Case& k : cases) {
        c.repeat->setCurrentIndex(k.repeat);
        EXPECT_EQ(c.date->isEnabled(), k.date) << k.repeat;
        EXPECT_EQ(c.weekDay->isEnabled(), k.weekDay) << k.repeat;
        EXPECT_EQ(c.interval->isEnabled(), k.interval) << k.repeat;
    }
}

// Each refusal shows a message box and moves focus to the faulty field: the note for blank text,
// otherwise the interval. It keeps the dialog open with the typed text and writes nothing into the
// note.
TEST_F(EditDayTest, OkRefusesABlankNoteAndAnIntervalOfZero) {
    struct Case {
        const char* note;
        int repeat;
        const char* interval;
        const char* message;
    } const cases[] = {
        {"   ", CDayInfo::Annual, "1", "Please enter tip text"},
        {"Gym", CDayInfo::Interval, "0", "Interval should be greater than 0"},
        // An emptied field is named rather than taken for 0.
        {"Gym", CDayInfo::Interval, "",
         "Please enter an integer in the field \u201cInterval in days\u201d."},
    };
    // Taken once, since no case may change the note.
    const std::string before = Describe(day);
    for (const Case& k : cases) {
        // A fresh dialog for each case, so a refused state never carries over.
        const auto dialog = Open();
        const Controls c(dialog.get());
        Type(c.note, k.note);
        c.repeat->setCurrentIndex(k.repeat);
        Type(c.interval, k.interval);
        ClickButton(c.ok);
        QMessageBox* box = EditorMessageBox(dialog.get());
        ASSERT_NE(box, nullptr) << k.message;
        EXPECT_EQ(box->text(), QString::fromUtf8(k.message));
        EXPECT_EQ(dialog->focusWidget(), k.note[0] == ' ' ? static_cast<QWidget*>(c.note)
                                                          : static_cast<QWidget*>(c.interval));
        CloseMessageBox(box);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(c.note->text(), k.note);
        EXPECT_EQ(Describe(day), before);
    }
}

// A zero typed while the repetition was Interval is accepted, and stored, once the repetition
// moves to Once.
TEST_F(EditDayTest, IntervalZeroIsKeptForOtherRepetitions) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    c.repeat->setCurrentIndex(CDayInfo::Interval);
    Type(c.interval, "0");
    c.repeat->setCurrentIndex(CDayInfo::Once);
    ClickButton(c.ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(day.m_nInterval, 0);
    EXPECT_EQ(day.m_nRepeat, CDayInfo::Once);
}

// The date field is disabled for a weekly note, but its value is still stored: 3 June keeps the
// note's 10:15:42. Wednesday is stored as 2, so stored week days count from Monday as 0 even
// though the English list starts on Sunday.
TEST_F(EditDayTest, AWeeklyNoteKeepsTheDateOfItsDisabledField) {
    const auto dialog = Open();
    const Controls c(dialog.get());
    c.date->setDate(QDate(2024, 6, 3));
    c.repeat->setCurrentIndex(CDayInfo::Weekly);
    c.weekDay->setCurrentIndex(c.weekDay->findText("Wednesday"));
    c.type->setCurrentIndex(CDayInfo::Weekend);
    Type(c.note, " Market ");
    // The note started without blocking, so this click turns the block box on.
    ClickButton(c.block);
    ClickButton(c.ok);
    EXPECT_EQ(day.m_strText, " Market ");
    EXPECT_EQ(day.m_dtDate.ToIso(), "2024-06-03T10:15:42");
    EXPECT_EQ(day.m_nRepeat, CDayInfo::Weekly);
    EXPECT_EQ(day.m_nWeekDay, 2);
    EXPECT_EQ(day.m_nType, CDayInfo::Weekend);
    EXPECT_TRUE(day.m_bBlockWallpaper);
}

// Clearing the box disables its field and button, and no wallpaper is stored.
TEST_F(EditDayTest, WallpaperFollowsItsBox) {
    day.m_strWallpaper = "/pictures/sea.jpg";
    {
        const auto dialog = Open();
        const Controls c(dialog.get());
        EXPECT_TRUE(c.wallpaperEdit->isEnabled());
        ClickButton(c.wallpaperBox);
        EXPECT_FALSE(c.wallpaperEdit->isEnabled());
        EXPECT_FALSE(c.wallpaperButton->isEnabled());
        ClickButton(c.ok);
        EXPECT_EQ(day.m_strWallpaper, "");
    }
    // The first dialog stored an empty wallpaper, so this one opens unticked. The click ticks it,
    // and the picture chooser's answer fills the field.
    const auto dialog = Open();
    const Controls c(dialog.get());
    ClickButton(c.wallpaperBox);
    fileAnswer = "/pictures/hills.png";
    ClickButton(c.wallpaperButton);
    EXPECT_EQ(askedKind, EditorFileFilters::Kind::Picture);
    ClickButton(c.ok);
    EXPECT_EQ(day.m_strWallpaper, "/pictures/hills.png");
}

// Ticked without a sticker chosen, the note shows the default sticker of the
// moment; the field names it as a hint.
TEST_F(EditDayTest, TickingTheStickerWithoutChoosingOneTakesTheDefault) {
    {
        // The placeholder names the catalog's current default sticker only once the box is ticked.
        // What gets stored is the mark "n/a".
        const auto dialog = Open();
        const Controls c(dialog.get());
        EXPECT_EQ(c.stickerField->placeholderText(), "");
        ClickButton(c.stickerBox);
        EXPECT_EQ(c.stickerField->text(), "");
        EXPECT_EQ(c.stickerField->placeholderText(), "Post-it");
        EXPECT_TRUE(c.stickerButton->isEnabled());
        ClickButton(c.ok);
        EXPECT_EQ(day.m_strSticker, "n/a");
    }
    // Changing the catalog's default changes the hint, while the note still holds only the mark.
    skins.defaultSticker = "Pin";
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_TRUE(c.stickerBox->isChecked());
    EXPECT_EQ(c.stickerField->text(), "");
    EXPECT_EQ(c.stickerField->placeholderText(), "Pin");
    skinAnswer = QStringLiteral("Tape");
    ClickButton(c.stickerButton);
    // The skin chooser was offered the catalog's names in this order.
    EXPECT_EQ(offeredNames, QStringList({"Post-it", "Pin", "Tape"}));
    ClickButton(c.ok);
    EXPECT_EQ(day.m_strSticker, "Tape");
}

// There are two ways to end with no named sticker. Clearing the box stores an empty name. An empty
// answer from the skin chooser keeps the box ticked and stores "n/a".
TEST_F(EditDayTest, ClearingTheBoxTakesTheStickerAwayAndNaMeansTheDefault) {
    for (bool clearBox : {false, true}) {
        // Reset in each round, since the previous round's OK wrote into the same note.
        day.m_strSticker = "Pin";
        const auto dialog = Open();
        const Controls c(dialog.get());
        EXPECT_TRUE(c.stickerBox->isChecked());
        if (clearBox) {
            ClickButton(c.stickerBox);
            EXPECT_FALSE(c.stickerButton->isEnabled());
        } else {
            skinAnswer = QString();
            ClickButton(c.stickerButton);
            EXPECT_EQ(c.stickerField->text(), "");
        }
        ClickButton(c.ok);
        EXPECT_EQ(day.m_strSticker, clearBox ? "" : "n/a")
            << (clearBox ? "box cleared" : "N/A chosen");
    }
}

// Edits to the text, the repetition and the sticker box are all discarded when the dialog is
// rejected.
TEST_F(EditDayTest, CancelLeavesTheNoteUntouched) {
    day.m_strSticker = "Pin";
    const std::string before = Describe(day);
    const auto dialog = Open();
    const Controls c(dialog.get());
    Type(c.note, "Other");
    c.repeat->setCurrentIndex(CDayInfo::Weekly);
    ClickButton(c.stickerBox);
    ClickButton(c.cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Describe(day), before);
}

TEST_F(EditDayTest, OpensInTheInterfaceLanguage) {
    // Switches the interface language for as long as this object lives.
    const ScopedLanguage ukrainian(StringTable::kUkrainian);
    const auto dialog = Open();
    const Controls c(dialog.get());
    EXPECT_EQ(dialog->windowTitle(), "Нотатка");
    EXPECT_EQ(c.weekDay->itemText(0).toLower(), "понеділок");
    EXPECT_EQ(c.repeat->itemText(2), "Щотижня");
    EXPECT_EQ(c.block->text(), "&Блокувати зміну шпалер");
}

// Each language must give seven accelerator letters with none used twice; on failure the message
// lists the letters.
TEST_F(EditDayTest, AcceleratorsAreDistinctInEveryLanguage) {
    for (int language : {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        const ScopedLanguage chosen(language);
        const auto dialog = Open();
        const QStringList letters = AcceleratorLetters(dialog.get());
        EXPECT_EQ(letters.size(), 7) << language;
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
            << language << ": " << letters.join(u',').toStdString();
    }
}

}  // namespace
