// The editors in each interface language: the date field's format, month
// names and first day of the week, the order of the weekdays, and the units
// that agree with the numbers before them.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alarm/lists/alarmdlg.h"
#include "alarm/lists/editday.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "model/manualclock.h"
#include "platform/interfacelocale.h"
#include "platform/localeweekdaynames.h"

namespace {

// One row per interface language, holding what the editors are expected to show in it.
struct LanguageCase {
    int language;
    const char* date;        // 13 December 2026 in the date field
    const char* monthName;   // December in the pop-up calendar, lower case
    Qt::DayOfWeek firstDay;  // of the pop-up calendar and the weekday rows
    // Weekday boxes of the reminder editor left to right, by bit (0 Sunday).
    std::vector<int> boxOrder;
    // The day editor's weekday list, top to bottom (0 Monday ... 6 Sunday).
    std::vector<int> listOrder;
    // Unit words after a count: oneSecond follows 1, threeSeconds follows 3, and fiveSeconds
    // follows both 5 and 11, because 11 takes the many form in Russian and Ukrainian even though
    // it ends in 1.
    const char* oneSecond;
    const char* threeSeconds;
    const char* fiveSeconds;
    // Days follow the same rule: twoDays is used after 2 and also after 22, which ends in 2
    // outside the teens.
    const char* oneDay;
    const char* twoDays;
    const char* fiveDays;
};

// English starts the week on Sunday, so its boxes run in bit order from 0 and its list starts at
// index 6. Russian and Ukrainian start on Monday, so their boxes begin at bit 1 with Sunday last,
// and their list is in index order.
const LanguageCase kLanguages[] = {
    {StringTable::kEnglish,
     "12/13/2026",
     "december",
     Qt::Sunday,
     {0, 1, 2, 3, 4, 5, 6},
     {6, 0, 1, 2, 3, 4, 5},
     "second",
     "seconds",
     "seconds",
     "day",
     "days",
     "days"},
    {StringTable::kRussian,
     "13.12.2026",
     "декабрь",
     Qt::Monday,
     {1, 2, 3, 4, 5, 6, 0},
     {0, 1, 2, 3, 4, 5, 6},
     "секунду",
     "секунды",
     "секунд",
     "день",
     "дня",
     "дней"},
    {StringTable::kUkrainian,
     "13.12.2026",
     "грудень",
     Qt::Monday,
     {1, 2, 3, 4, 5, 6, 0},
     {0, 1, 2, 3, 4, 5, 6},
     "секунду",
     "секунди",
     "секунд",
     "день",
     "дні",
     "днів"},
};

// Any language other than English and Russian is labelled Ukrainian; only the three in kLanguages
// reach it.
std::string Name(int language) {
    return language == StringTable::kEnglish   ? "English"
           : language == StringTable::kRussian ? "Russian"
                                               : "Ukrainian";
}

void ExpectDateFieldInLanguage(QDateEdit* field, const LanguageCase& c) {
    // The day is 13, which cannot be a month, so a field that swapped day and month would show
    // different text.
    field->setDate(QDate(2026, 12, 13));
    EXPECT_EQ(field->text().toStdString(), c.date);
    EXPECT_EQ(field->locale(), InterfaceLocale(c.language));
    ASSERT_TRUE(field->calendarPopup());
    QCalendarWidget* calendar = field->calendarWidget();
    EXPECT_EQ(calendar->firstDayOfWeek(), c.firstDay);
    EXPECT_EQ(calendar->locale(), InterfaceLocale(c.language));
    // The month shown in the calendar's navigation bar.
    calendar->setCurrentPage(2026, 12);
    // The month button is found by the object name QCalendarWidget gives it; ASSERT_NE stops the
    // test before a null pointer would be dereferenced.
    const auto* month =
        calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toLower().toStdString(), c.monthName);
}

class EditorLanguageTest : public ::testing::Test {
protected:
    // doc takes clock in the initializer list, so clock must be declared before doc, as it is; the
    // fixed time makes every run alike.
    EditorLanguageTest() : clock(DateTime(2024, 5, 15, 10, 15, 42)), doc(clock) {
        doc.SetSkinCatalog(&skins);
    }

    ManualClock clock;
    FixedSkinCatalog skins;
    CAlarmDoc doc;
};

TEST_F(EditorLanguageTest, ReminderEditorFollowsTheInterfaceLanguage) {
    for (const LanguageCase& c : kLanguages) {
        SCOPED_TRACE(Name(c.language));
        const ScopedLanguage language(c.language);
        CAlarmLine line = doc.MakeAlarm();
        line.m_strText = "Call home";
        CAlarmDlg dialog(line, doc, clock);
        // Showing the dialog lets the layout run, so the boxes' x positions read below are real.
        dialog.show();

        ExpectDateFieldInLanguage(Control<QDateEdit>(&dialog, "dateField"), c);

        std::vector<QCheckBox*> boxes;
        for (int bit = 0; bit < 7; ++bit) {
            boxes.push_back(Control<QCheckBox>(
                &dialog, QStringLiteral("weekDay%1").arg(bit).toLatin1().constData()));
        }
        std::vector<int> shown{0, 1, 2, 3, 4, 5, 6};
        // Bits are sorted by screen x from left to right. With Monday first this gives 1 to 6 and
        // then 0.
        std::stable_sort(shown.begin(), shown.end(),
                         [&](int a, int b) { return boxes[a]->x() < boxes[b]->x(); });
        EXPECT_EQ(shown, c.boxOrder);
        // Tab goes through the days in the order shown.
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_EQ(boxes[shown[i]]->nextInFocusChain(), boxes[shown[i + 1]]) << i;
        }

        auto* seconds = Control<QSpinBox>(&dialog, "secondsEdit");
        auto* secondsLabel = Control<QLabel>(&dialog, "secondsLabel");
        const std::pair<int, const char*> words[] = {
            {1, c.oneSecond}, {3, c.threeSeconds}, {5, c.fiveSeconds}, {11, c.fiveSeconds}};
        for (const auto& [count, word] : words) {
            seconds->setValue(count);
            EXPECT_EQ(secondsLabel->text().toStdString(), word) << count;
            // The spin box's accessible description must match the label, so a screen reader
            // speaks the same unit word.
            EXPECT_EQ(seconds->accessibleDescription(), secondsLabel->text());
        }
    }
}

TEST_F(EditorLanguageTest, DayEditorFollowsTheInterfaceLanguage) {
    for (const LanguageCase& c : kLanguages) {
        SCOPED_TRACE(Name(c.language));
        const ScopedLanguage language(c.language);
        // Weekday 4 is Friday in the list's numbering, where 0 is Monday, matching this date.
        CDayInfo day(DateTime(2024, 5, 17));  // a Friday
        day.m_strText = "Market";
        day.m_nRepeat = CDayInfo::Weekly;
        day.m_nWeekDay = 4;
        CEditDay dialog(day, doc);
        dialog.show();

        ExpectDateFieldInLanguage(Control<QDateEdit>(&dialog, "dateField"), c);

        auto* list = Control<QComboBox>(&dialog, "weekDayList");
        ASSERT_EQ(list->count(), 7);
        const LocaleWeekdayNames names(c.language);
        for (int row = 0; row < 7; ++row) {
            // Rows go through listOrder into LocaleWeekdayNames, so in English row 0 holds index
            // 6, Sunday.
            EXPECT_EQ(list->itemText(row).toStdString(), names.FullName(c.listOrder[row])) << row;
        }
        // The day stays the one stored, wherever the list shows it.
        EXPECT_EQ(list->currentText().toStdString(), names.FullName(4));
        // Sunday is chosen by its text, not its row, so this works whether the language lists it
        // first or last; accept must then store 6.
        list->setCurrentIndex(list->findText(QString::fromStdString(names.FullName(6))));

        auto* interval = Control<QSpinBox>(&dialog, "intervalEdit");
        auto* daysLabel = Control<QLabel>(&dialog, "daysLabel");
        const std::pair<int, const char*> words[] = {
            {1, c.oneDay}, {2, c.twoDays}, {5, c.fiveDays}, {22, c.twoDays}};
        for (const auto& [count, word] : words) {
            interval->setValue(count);
            EXPECT_EQ(daysLabel->text().toStdString(), word) << count;
        }

        dialog.accept();
        EXPECT_EQ(day.m_nWeekDay, 6) << "Sunday";
    }
}

}  // namespace
