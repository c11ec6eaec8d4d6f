// What a screen reader hears in the lists window, the two editors, the skin
// picker and the "Turn off alarm" dialog, in each interface language: every
// control has a name, the choosers say what they choose, and a reminder's
// state is said in words, not only shown by the colour of its mark.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "alarm/dialogs/postponedlg.h"
#include "alarm/lists/alarmdlg.h"
#include "alarm/lists/editday.h"
#include "alarm/lists/listsdlg.h"
#include "alarm/lists/selectskindlg.h"
#include "liststesthelpers.h"
#include "model/alarmdoc.h"
#include "model/manualclock.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

// The three interface languages that every test here loops over. In() maps them, in this order, to
// columns 0, 1 and 2 of Expected::names.
constexpr int kLanguages[] = {StringTable::kEnglish, StringTable::kRussian,
                              StringTable::kUkrainian};

// Returns the text Qt's accessibility layer gives for the widget: its name by default, or another
// role such as the description. A widget with no accessible interface yields an empty string.
// Padding is trimmed so that stray spaces cannot fail a comparison.
QString Announced(QWidget* widget, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(what).trimmed() : QString();
}

// What a screen reader says a control is. On Linux a combo box's own name is
// its current entry; it is named by the label that stands for it.
QString SpokenName(QWidget* widget) {
    // Every widget except a combo box is judged by its own accessible name.
    if (qobject_cast<QComboBox*>(widget) == nullptr) {
        return Announced(widget);
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QStringList labels;
    // A combo box takes its name from the interfaces that label it, joined by single spaces;
    // labels "Event" and "Type:" would give "Event Type:". No label gives an empty name, which
    // WalkControls then reports.
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    return labels.join(u' ');
}

// The controls a user works: buttons and boxes, fields, lists. Parts Qt makes
// inside other controls (a combo box's edit, a spin box's edit, a header)
// are announced with their owner.
QList<QWidget*> Controls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Only widgets a user operates count: buttons (check boxes and radios included), line
        // edits, combo boxes, spin boxes and item views. Plain labels and containers are left out.
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             qobject_cast<QAbstractSpinBox*>(widget) ||
                             qobject_cast<QAbstractItemView*>(widget);
        // Skips widgets that belong to another top-level window, the edits inside combo and spin
        // boxes, header views, and Qt's own internal widgets, whose object names start with "qt_".
        // Each of these is announced through its owner.
        const bool inner =
            widget->window() != window || qobject_cast<QComboBox*>(widget->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QHeaderView*>(widget) || widget->objectName().startsWith("qt_");
        if (control && !inner) {
            controls << widget;
        }
    }
    return controls;
}

// Every control has a name without mnemonic marks; every "..." button also
// says what it chooses. Gives the names by object name.
std::map<std::string, QString> WalkControls(QWidget* window) {
    std::map<std::string, QString> names;
    const QList<QWidget*> controls = Controls(window);
    // A window with no controls at all fails here, so a walk cannot pass simply because it found
    // nothing to check.
    EXPECT_FALSE(controls.isEmpty());
    for (QWidget* control : controls) {
        const std::string id = control->objectName().toStdString();
        const QString name = SpokenName(control);
        // Checked for every control found, including those no Expected list names, so a new
        // control that has no name fails the test.
        EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className() << " " << id;
        // An '&' would mean the mnemonic mark leaked from the label into the spoken name.
        EXPECT_FALSE(name.contains(u'&')) << id << ": " << name.toStdString();
        // A button whose only text is "..." tells a listener nothing, so it must also carry an
        // accessible description.
        if (auto* button = qobject_cast<QAbstractButton*>(control);
            button && button->text() == "...") {
            EXPECT_FALSE(Announced(control, QAccessible::Description).isEmpty()) << id;
        }
        // The map is keyed by object name. Two controls that share an object name keep only the
        // last one walked.
        names[id] = name;
    }
    return names;
}

// One expected name in each language, English, Russian, Ukrainian.
struct Expected {
    // Object name of the control; the entries that describe a reminder's state leave it empty and
    // are read only through In().
    const char* object;
    // The names in English, Russian and Ukrainian, in that order, as UTF-8 literals.
    const char* names[3];
};

QString In(const Expected& e, int language) {
    // Any language other than English or Russian falls into the Ukrainian column.
    const int column = language == StringTable::kEnglish   ? 0
                       : language == StringTable::kRussian ? 1
                                                           : 2;
    return QString::fromUtf8(e.names[column]);
}

void ExpectNames(const std::map<std::string, QString>& names,
                 std::initializer_list<Expected> expected, int language) {
    for (const Expected& e : expected) {
        const auto it = names.find(e.object);
        // ASSERT in a void helper returns from the helper only. A missing control therefore skips
        // the rest of this list, while the test itself goes on.
        ASSERT_NE(it, names.end()) << e.object;
        EXPECT_EQ(it->second, In(e, language)) << e.object;
    }
}

// The language is a process-wide setting on StringTable::Instance(), so the destructor puts
// English back and later tests start from a known state.
class AccessibleNamesTest : public ::testing::Test {
protected:
    // The clock is declared before doc, so it is built before doc's constructor receives it.
    AccessibleNamesTest() : clock(DateTime(2024, 5, 15, 10, 15, 42)), doc(clock) {
        doc.SetSkinCatalog(&skins);
    }
    ~AccessibleNamesTest() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    ManualClock clock;
    FixedSkinCatalog skins;
    CAlarmDoc doc;
};

TEST_F(AccessibleNamesTest, TheListsWindowSaysItsButtonsListsAndTheRemindersStates) {
    // Three reminders, added in the order active, inactive, fired. The test expects the list rows
    // in that same order.
    CAlarmLine on(DateTime(2024, 6, 1, 9, 0, 0), 60);
    on.m_strText = "Call home";
    doc.AddAlarm(on);
    CAlarmLine off = on;
    off.m_strText = "Water the plants";
    off.m_nState = CAlarmLine::Inactive;
    doc.AddAlarm(off);
    CAlarmLine fired = on;
    fired.m_strText = "Stand up";
    fired.m_nState = CAlarmLine::Fired;
    doc.AddAlarm(fired);

    // The state each row should announce, by row. A fired reminder is still said to be Active.
    const Expected state[] = {{"", {"Active", "Включено", "Увімкнено"}},
                              {"", {"Inactive", "Выключено", "Вимкнено"}},
                              {"", {"Active", "Включено", "Увімкнено"}}};
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        // The window is built after the language is set, so each loop pass checks texts taken in
        // that language.
        CListsDlg lists(doc, clock);
        const auto names = WalkControls(&lists);
        ExpectNames(names,
                    {{"addButton", {"Add", "Добавить", "Додати"}},
                     {"deleteButton", {"Delete", "Удалить", "Видалити"}},
                     {"modifyButton", {"Modify", "Изменить", "Змінити"}},
                     {"closeButton", {"Close", "Закрыть", "Закрити"}},
                     {"alarmList", {"Reminders", "Напоминания", "Нагадування"}},
                     {"dayList", {"Dates", "Даты", "Дати"}}},
                    language);

        auto* list = Control<QTreeWidget>(&lists, "alarmList");
        // A tree lays its rows out for screen readers when it is shown.
        lists.show();
        // Lays the rows out at once, so that the accessible table reports all three rows.
        list->doItemsLayout();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(face, nullptr);
        QAccessibleTableInterface* table = face->tableInterface();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            // The mark is said as the state, and every cell of the row tells it.
            EXPECT_EQ(table->cellAt(row, 0)->text(QAccessible::Name), In(state[row], language));
            EXPECT_EQ(table->cellAt(row, 1)->text(QAccessible::Description),
                      In(state[row], language));
            EXPECT_EQ(list->topLevelItem(row)->toolTip(0), In(state[row], language));
        }
        // The text column's own name stays the reminder's text; the state is added only as its
        // description.
        EXPECT_EQ(table->cellAt(1, 1)->text(QAccessible::Name), "Water the plants");
        // The mark's column is headed by a blank picture; its heading is said.
        QAccessibleTableCellInterface* mark = table->cellAt(0, 0)->tableCellInterface();
        ASSERT_NE(mark, nullptr);
        // The mark column's header is a picture, so the check is that it still has exactly one
        // spoken heading cell.
        const QList<QAccessibleInterface*> headings = mark->columnHeaderCells();
        ASSERT_EQ(headings.size(), 1);
        EXPECT_EQ(headings.first()->text(QAccessible::Name),
                  In({"", {"State", "Состояние", "Стан"}}, language));
    }
}

TEST_F(AccessibleNamesTest, TheReminderEditorNamesEveryControl) {
    // A new reminder from the document, shared by all three languages.
    CAlarmLine line = doc.MakeAlarm();
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        CAlarmDlg editor(line, doc, clock);
        const auto names = WalkControls(&editor);
        ExpectNames(names,
                    {{"messageEdit", {"Message", "Сообщение", "Повідомлення"}},
                     {"activeBox", {"Active", "Включено", "Увімкнено"}},
                     {"secondsEdit",
                      {"Display message for", "Показывать сообщение", "Показувати повідомлення"}},
                     {"dateField", {"Date", "Дата", "Дата"}},
                     {"hourEdit", {"Hours", "Часы", "Години"}},
                     {"minuteEdit", {"Minutes", "Минуты", "Хвилини"}},
                     {"weekDay0", {"Sunday", "воскресенье", "неділя"}},
                     {"weekDay1", {"Monday", "понедельник", "понеділок"}},
                     {"weekDay6", {"Saturday", "суббота", "субота"}},
                     {"notifierField",
                      {"Task Bar Notification:", "Уведомление на панели задач:",
                       "Сповіщення на панелі завдань:"}},
                     {"wallpaperEdit", {"Change Wallpaper:", "Сменить обои:", "Змінити шпалери:"}},
                     {"stickerField",
                      {"Set Wallpaper Sticker:", "Наклейка на обоях:", "Наліпка на шпалерах:"}},
                     {"soundEdit", {"Play sound:", "Играть звук:", "Грати звук:"}},
                     {"soundButton", {"Browse", "Обзор", "Огляд"}},
                     {"programButton", {"Browse", "Обзор", "Огляд"}},
                     {"afterActionList", {"When finished:", "По окончании:", "Після завершення:"}},
                     {"okButton", {"OK", "ОК", "OK"}},
                     {"cancelButton", {"Cancel", "Отмена", "Скасувати"}}},
                    language);
        // The seconds field's unit, and what each chooser chooses, are told too.
        EXPECT_EQ(
            Announced(Control<QAbstractSpinBox>(&editor, "secondsEdit"), QAccessible::Description),
            In({"", {"seconds", "секунд", "секунд"}}, language));
        // Gathers the descriptions of all five choosers. Once duplicates are removed, a count of
        // five means no two choosers describe themselves alike.
        QStringList descriptions;
        for (const char* chooser : {"notifierButton", "wallpaperButton", "stickerButton",
                                    "soundButton", "programButton"}) {
            descriptions << Announced(Control<QPushButton>(&editor, chooser),
                                      QAccessible::Description);
        }
        descriptions.removeDuplicates();
        EXPECT_EQ(descriptions.size(), 5) << "each chooser says what it chooses";

        // The state mark beside "Active" says the state.
        auto* active = Control<QCheckBox>(&editor, "activeBox");
        // The icon label beside the "Active" box; its spoken name must follow the box.
        auto* mark = Control<QLabel>(&editor, "stateIcon");
        EXPECT_EQ(Announced(mark), In({"", {"Active", "Включено", "Увімкнено"}}, language));
        editor.show();
        // The editor is shown first so the click reaches the box. Unticking it must change the
        // label's name to "Inactive".
        ClickButton(active);
        EXPECT_FALSE(active->isChecked());
        EXPECT_EQ(Announced(mark), In({"", {"Inactive", "Выключено", "Вимкнено"}}, language));
    }
}

TEST_F(AccessibleNamesTest, TheDayEditorNamesEveryControl) {
    // A day entry at midnight on a fixed date, edited anew in each language.
    CDayInfo day(DateTime(2024, 5, 31, 0, 0, 0));
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        CEditDay editor(day, doc);
        const auto names = WalkControls(&editor);
        ExpectNames(
            names,
            {{"noteEdit", {"Note:", "Заметка:", "Нотатка:"}},
             {"dateField", {"Date:", "Дата:", "Дата:"}},
             {"weekDayList", {"Day of the week", "День недели", "День тижня"}},
             {"typeList", {"Event Type:", "Тип события:", "Тип події:"}},
             {"repeatList", {"Event Interval:", "Повторение:", "Повторення:"}},
             {"intervalEdit", {"Interval in days", "Интервал в днях", "Інтервал у днях"}},
             {"wallpaperBox", {"Change Wallpaper:", "Сменить обои:", "Змінити шпалери:"}},
             {"wallpaperButton", {"Browse", "Обзор", "Огляд"}},
             {"blockBox",
              {"Block Wallpaper Changer", "Блокировать смену обоев", "Блокувати зміну шпалер"}},
             {"stickerField",
              {"Set Wallpaper Sticker:", "Наклейка на обоях:", "Наліпка на шпалерах:"}},
             {"stickerButton", {"Browse", "Обзор", "Огляд"}}},
            language);
    }
}

TEST_F(AccessibleNamesTest, TheSkinPickerNamesItsList) {
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        // The picker is given two skin names to list.
        CSelectSkinDlg picker({"Blue Slide", "Green Bar"});
        ExpectNames(WalkControls(&picker),
                    {{"skinList", {"Select Skin", "Выбор оформления", "Вибір оформлення"}}},
                    language);
    }
}

TEST_F(AccessibleNamesTest, TheTurnOffDialogNamesEveryControl) {
    for (const int language : kLanguages) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        // The dialog starts at the clock's moment. Its texts come from the "postpone" section of
        // the string table, looked up in whatever language is current when the lambda runs.
        CPostPoneDlg dialog(clock.Now(), nullptr, [](const QString& key) {
            return StringTable::Instance().Dialog(QStringLiteral("postpone"), key);
        });
        ExpectNames(WalkControls(&dialog),
                    {{"remindInRadio", {"Remind in:", "Напомнить через:", "Нагадати через:"}},
                     {"minutesList", {"min", "мин", "хв"}},
                     {"remindOnField",
                      {"Remind on:", "Напомнить на дату и время:", "Нагадати на дату й час:"}},
                     {"turnOffRadio", {"Turn off alarm:", "Выключить сигнал:", "Вимкнути сигнал:"}},
                     {"executeExitActionBox",
                      {"Execute exit action", "Выполнить действие после сигнала",
                       "Виконати дію після сигналу"}},
                     {"okButton", {"OK", "ОК", "OK"}},
                     {"cancelButton", {"Cancel", "Отмена", "Скасувати"}}},
                    language);
    }
}

}  // namespace
