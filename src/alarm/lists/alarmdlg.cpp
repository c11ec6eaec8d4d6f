/*
 * Builds and runs the editor for one reminder. The constructor builds every control with
 * BuildControls, loads the record into them through AlarmEditorForm::Load, and then brings the
 * enabled states and hints in line with the loaded values. The daily and timer boxes drive
 * ApplyScheduleRules, and the effect boxes drive ApplyEffectRules. accept reads the controls back
 * into a Fields value and hands it to AlarmEditorForm::Check. It either refuses the first failing
 * field, leaving the dialog open, or calls AlarmEditorForm::Store to write into the record and
 * closes. The record is written nowhere else, so Cancel leaves it untouched.
 */
#include "alarm/lists/alarmdlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "alarm/effectskin.h"
#include "alarm/lists/datefieldlanguage.h"
#include "alarm/lists/editormessage.h"
#include "alarm/lists/effectrow.h"
#include "alarm/lists/numberspinbox.h"
#include "alarm/lists/okcancelbuttons.h"
#include "alarm/lists/reminderstateicon.h"
#include "alarm/lists/spokennames.h"
#include "alarm/lists/textfieldkeys.h"
#include "model/alarmdoc.h"
#include "model/clock.h"
#include "platform/interfaceformat.h"
#include "platform/localeweekdaynames.h"
#include "strings/pluralforms.h"
#include "strings/stringtable.h"

namespace {

// String-table id of the refusal shown when the message holds nothing but blanks.
constexpr int kEmptyMessageText = 23;
// The after-action entries are consecutive string ids: entry i is text 500 + i, and its list index
// is the number stored in the record.
constexpr int kFirstAfterActionText = 500;
constexpr int kAfterActionCount = 5;
// At most this many rows of the after-action drop-down show at once; the five entries all fit.
constexpr int kDropDownItems = 14;

// Weekday box texts by bit, Sunday first.
const char* const kWeekDayKeys[7] = {"su", "mo", "tu", "we", "th", "fr", "sa"};

// A text from the string table's "alarmEditor" dialog section.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("alarmEditor"), QString::fromLatin1(key));
}

// A text from the "editing" section, used here for the not-an-integer and no-weekday refusals.
QString EditingText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("editing"), QString::fromLatin1(key));
}

// A number spin box ranging from 0 to `maximum`, given an object name.
NumberSpinBox* NumberField(QWidget* parent, int maximum, bool twoDigits, const char* name) {
    auto* field = new NumberSpinBox(0, maximum, twoDigits, parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// The layout below `root` that holds `widget` itself, or null.
const QLayout* LayoutHolding(const QLayout* root, const QWidget* widget) {
    // A null root stands for a layout item that holds no layout, such as a widget item, and ends
    // that branch of the search.
    if (root == nullptr) {
        return nullptr;
    }
    // indexOf finds only direct members, so nested rows are searched depth first below.
    if (root->indexOf(widget) >= 0) {
        return root;
    }
    for (int i = 0; i < root->count(); ++i) {
        if (const QLayout* found = LayoutHolding(root->itemAt(i)->layout(), widget)) {
            return found;
        }
    }
    return nullptr;
}

// The hint of a ticked effect box whose field names no skin: the default
// skin, which the reminder will show.
void ShowDefaultHint(QCheckBox* box, QLineEdit* field, const SkinCatalog* skins,
                     EffectSkin::Kind kind) {
    // The hint is cleared while the box is clear, so an unticked row suggests nothing. With no
    // catalog, or no skin installed, DefaultName gives "" and no hint shows.
    field->setPlaceholderText(box->isChecked()
                                  ? QString::fromStdString(EffectSkin::DefaultName(skins, kind))
                                  : QString());
}

}  // namespace

// The action number is kept before any control exists, so ReadFields can hand it back when the
// list cannot show it.
CAlarmDlg::CAlarmDlg(CAlarmLine& line, const CAlarmDoc& doc, const Clock& clock, QWidget* parent)
    : QDialog(parent),
      m_line(line),
      m_doc(doc),
      m_clock(clock),
      m_choosers(EditorChoosers::Dialogs(this)),
      m_storedAfterAction(line.m_nAfterAction) {
    setWindowTitle(Text("title"));
    // The controls must exist before LoadFields fills them.
    BuildControls();
    TextFieldKeys::InstallOn(this);
    // The current moment is shown in place of a stored moment that is not valid.
    LoadFields(AlarmEditorForm::Load(m_line, m_clock.Now()));
    m_messageEdit->setFocus();
}

void CAlarmDlg::BuildControls() {
    m_messageEdit = new QLineEdit(this);
    m_messageEdit->setObjectName(QStringLiteral("messageEdit"));
    // A starting limit only; LoadFields may raise it for a longer stored message.
    m_messageEdit->setMaxLength(AlarmEditorForm::kMessageMaxLength);
    auto* messageLabel = new QLabel(Text("message"), this);
    messageLabel->setBuddy(m_messageEdit);

    m_activeBox = new QCheckBox(Text("active"), this);
    m_activeBox->setObjectName(QStringLiteral("activeBox"));
    m_stateIcon = new QLabel(this);
    m_stateIcon->setObjectName(QStringLiteral("stateIcon"));
    m_secondsEdit = NumberField(this, AlarmEditorForm::kMaxSeconds, false, "secondsEdit");
    auto* displayLabel = new QLabel(Text("display"), this);
    displayLabel->setBuddy(m_secondsEdit);
    auto* secondsLabel = new QLabel(this);
    secondsLabel->setObjectName(QStringLiteral("secondsLabel"));

    m_dateField = new QDateEdit(this);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    DateFieldLanguage::Apply(m_dateField, StringTable::Instance().Language());
    m_dateField->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // Hours and minutes of the moment, or of the countdown in timer mode.
    m_hourEdit = NumberField(this, AlarmEditorForm::kMaxHour, true, "hourEdit");
    m_minuteEdit = NumberField(this, AlarmEditorForm::kMaxMinute, true, "minuteEdit");
    m_timerBox = new QCheckBox(Text("timer"), this);
    m_timerBox->setObjectName(QStringLiteral("timerBox"));
    m_dailyBox = new QCheckBox(Text("daily"), this);
    m_dailyBox->setObjectName(QStringLiteral("dailyBox"));
    // The boxes are created in bit order, Sunday first; their order on screen is set further down.
    for (int bit = 0; bit < 7; ++bit) {
        m_weekDayBoxes[bit] = new QCheckBox(Text(kWeekDayKeys[bit]), this);
        m_weekDayBoxes[bit]->setObjectName(QStringLiteral("weekDay%1").arg(bit));
    }

    m_osdBox = new QCheckBox(Text("osd"), this);
    m_osdBox->setObjectName(QStringLiteral("osdBox"));
    const EffectRow notifier = EffectRow::Make(this, Text("notifier"), "notifier", "Field", true);
    m_notifierBox = notifier.box;
    m_notifierField = notifier.field;
    m_notifierButton = notifier.button;
    const EffectRow wallpaper =
        EffectRow::Make(this, Text("wallpaper"), "wallpaper", "Edit", false);
    m_wallpaperBox = wallpaper.box;
    m_wallpaperEdit = wallpaper.field;
    m_wallpaperButton = wallpaper.button;
    const EffectRow sticker = EffectRow::Make(this, Text("sticker"), "sticker", "Field", true);
    m_stickerBox = sticker.box;
    m_stickerField = sticker.field;
    m_stickerButton = sticker.button;

    m_soundEdit = new QLineEdit(this);
    m_soundEdit->setObjectName(QStringLiteral("soundEdit"));
    auto* soundLabel = new QLabel(Text("sound"), this);
    soundLabel->setBuddy(m_soundEdit);
    QPushButton* soundButton = MakeBrowseButton(this, "soundButton");
    m_programEdit = new QLineEdit(this);
    m_programEdit->setObjectName(QStringLiteral("programEdit"));
    auto* programLabel = new QLabel(Text("program"), this);
    programLabel->setBuddy(m_programEdit);
    QPushButton* programButton = MakeBrowseButton(this, "programButton");
    m_afterActionList = new QComboBox(this);
    m_afterActionList->setObjectName(QStringLiteral("afterActionList"));
    m_afterActionList->setMaxVisibleItems(kDropDownItems);
    // Entry i has index i, which is the value stored as the after-action.
    for (int i = 0; i < kAfterActionCount; ++i) {
        m_afterActionList->addItem(StringTable::Instance().Get(kFirstAfterActionText + i));
    }
    auto* finishedLabel = new QLabel(Text("finished"), this);
    finishedLabel->setBuddy(m_afterActionList);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this, Text("ok"), Text("cancel"));

    NameAfterLabel(m_messageEdit, messageLabel->text());
    NameAfterLabel(m_activeBox, m_activeBox->text());
    NameAfterLabel(m_secondsEdit, displayLabel->text());
    // "seconds" after the field agrees with the number in it ("1 second",
    // "2 секунды"), for the eye and the screen reader alike.
    const auto showSecondsWord = [this, secondsLabel] {
        // A text that is not a number counts as 0 for choosing the word's form.
        secondsLabel->setText(
            PluralForms::UnitWord(m_secondsEdit->Text().toLongLong(), QStringLiteral("seconds")));
        m_secondsEdit->setAccessibleDescription(secondsLabel->text());
    };
    // Run once for the starting text, then again on every change, including the text that
    // LoadFields puts in.
    showSecondsWord();
    connect(m_secondsEdit, &QSpinBox::textChanged, this, showSecondsWord);
    // These fields have no label of their own, so their names come from spoken texts.
    m_dateField->setAccessibleName(SpokenText("date"));
    m_hourEdit->setAccessibleName(SpokenText("hours"));
    m_minuteEdit->setAccessibleName(SpokenText("minutes"));
    NameAfterLabel(m_timerBox, m_timerBox->text());
    NameAfterLabel(m_dailyBox, m_dailyBox->text());
    // The boxes show two letters; they are said as the whole day's name.
    const LocaleWeekdayNames dayNames(StringTable::Instance().Language());
    // Worked mapping: bit 0 (Sunday) gives (0 + 6) % 7 = 6, the last name, and bit 1 (Monday)
    // gives 0, the first.
    for (int bit = 0; bit < 7; ++bit) {
        // Bit 0 is Sunday, the names start on Monday.
        m_weekDayBoxes[bit]->setAccessibleName(
            QString::fromStdString(dayNames.FullName((bit + 6) % 7)));
    }
    NameAfterLabel(m_osdBox, m_osdBox->text());
    for (const EffectRow* row : {&notifier, &wallpaper, &sticker}) {
        NameAfterLabel(row->box, row->box->text());
        // A name field has no label of its own, so it is named after its row's box.
        NameAfterLabel(row->field, row->box->text());
    }
    NameBrowseButton(m_notifierButton, "notifierDescription");
    NameBrowseButton(m_wallpaperButton, "wallpaperDescription");
    NameBrowseButton(m_stickerButton, "stickerDescription");
    NameAfterLabel(m_soundEdit, soundLabel->text());
    NameBrowseButton(soundButton, "soundDescription");
    NameAfterLabel(m_programEdit, programLabel->text());
    NameBrowseButton(programButton, "programDescription");
    NameAfterLabel(m_afterActionList, finishedLabel->text());

    auto* activeRow = new QHBoxLayout;
    activeRow->addWidget(m_activeBox);
    activeRow->addWidget(m_stateIcon);
    activeRow->addStretch(1);
    activeRow->addWidget(displayLabel);
    activeRow->addWidget(m_secondsEdit);
    activeRow->addWidget(secondsLabel);

    auto* whenRow = new QHBoxLayout;
    whenRow->addWidget(m_dateField);
    whenRow->addWidget(m_hourEdit);
    whenRow->addWidget(new QLabel(QStringLiteral(":"), this));
    whenRow->addWidget(m_minuteEdit);
    whenRow->addStretch(1);
    whenRow->addWidget(m_timerBox);
    whenRow->addWidget(m_dailyBox);

    // The week starts where the interface language starts it, as in the
    // main window's calendar; Tab walks the days in the order shown.
    const InterfaceFormat format(StringTable::Instance().Language());
    // Expects WeekColumn to map day numbers 1..7 (bit + 1) one to one onto columns 0..6. The row
    // below adds every column, so each one must be filled.
    QCheckBox* shownDays[7] = {};
    for (int bit = 0; bit < 7; ++bit) {
        shownDays[format.WeekColumn(bit + 1)] = m_weekDayBoxes[bit];
    }
    auto* weekRow = new QHBoxLayout;
    for (int column = 0; column < 7; ++column) {
        weekRow->addWidget(shownDays[column]);
        if (column > 0) {
            // Chains the tab order column by column, so Tab follows the shown order rather than
            // the creation order.
            setTabOrder(shownDays[column - 1], shownDays[column]);
        }
    }
    weekRow->addStretch(1);

    // Rows 0 to 6: the on-screen-display box spans all three columns. Column 1, holding the name
    // and path fields, takes the spare width.
    auto* effects = new QGridLayout;
    effects->addWidget(m_osdBox, 0, 0, 1, 3);
    effects->addWidget(m_notifierBox, 1, 0);
    effects->addWidget(m_notifierField, 1, 1);
    effects->addWidget(m_notifierButton, 1, 2);
    effects->addWidget(m_wallpaperBox, 2, 0);
    effects->addWidget(m_wallpaperEdit, 2, 1);
    effects->addWidget(m_wallpaperButton, 2, 2);
    effects->addWidget(m_stickerBox, 3, 0);
    effects->addWidget(m_stickerField, 3, 1);
    effects->addWidget(m_stickerButton, 3, 2);
    effects->addWidget(soundLabel, 4, 0);
    effects->addWidget(m_soundEdit, 4, 1);
    effects->addWidget(soundButton, 4, 2);
    effects->addWidget(programLabel, 5, 0);
    effects->addWidget(m_programEdit, 5, 1);
    effects->addWidget(programButton, 5, 2);
    effects->addWidget(finishedLabel, 6, 0);
    effects->addWidget(m_afterActionList, 6, 1);
    effects->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel);
    layout->addWidget(m_messageEdit);
    layout->addLayout(activeRow);
    layout->addLayout(whenRow);
    layout->addLayout(weekRow);
    layout->addLayout(effects);
    layout->addWidget(buttons);

    // clicked fires only for user actions, not for setChecked, which is why LoadFields calls these
    // handlers itself after loading.
    connect(m_activeBox, &QCheckBox::clicked, this, &CAlarmDlg::OnActiveClicked);
    connect(m_dailyBox, &QCheckBox::clicked, this, &CAlarmDlg::OnDailyClicked);
    connect(m_timerBox, &QCheckBox::clicked, this, &CAlarmDlg::OnTimerClicked);
    // A box ticked without a skin chosen means the default skin, which the
    // field names as a hint: the name is looked up when the alarm comes, so
    // a default chosen later counts.
    for (QCheckBox* box : {m_notifierBox, m_wallpaperBox, m_stickerBox}) {
        // The wallpaper box is connected too: ApplyEffectRules also enables or disables its path
        // field and button.
        connect(box, &QCheckBox::clicked, this, &CAlarmDlg::ApplyEffectRules);
    }
    connect(m_notifierButton, &QPushButton::clicked, this,
            [this] { ChooseSkinInto(m_choosers, m_doc, true, m_notifierField); });
    connect(m_stickerButton, &QPushButton::clicked, this,
            [this] { ChooseSkinInto(m_choosers, m_doc, false, m_stickerField); });
    connect(m_wallpaperButton, &QPushButton::clicked, this, [this] {
        // Each file button offers its own filter kind and writes the chosen path into its row's
        // field.
        ChooseFileInto(m_choosers, EditorFileFilters::Kind::Picture, m_wallpaperEdit);
    });
    connect(soundButton, &QPushButton::clicked, this,
            [this] { ChooseFileInto(m_choosers, EditorFileFilters::Kind::Music, m_soundEdit); });
    connect(programButton, &QPushButton::clicked, this, [this] {
        ChooseFileInto(m_choosers, EditorFileFilters::Kind::Program, m_programEdit);
    });
}

void CAlarmDlg::LoadFields(const AlarmEditorForm::Fields& f) {
    m_secondsEdit->SetText(f.showSeconds);
    // An invalid date leaves the date field's current date in place.
    if (f.date.isValid()) {
        m_dateField->setDate(f.date);
    }
    // The hour's range is a timer's or a moment's.
    m_timerBox->setChecked(f.timer);
    m_dailyBox->setChecked(f.daily);
    ApplyScheduleRules();
    m_hourEdit->SetText(f.hour);
    m_minuteEdit->SetText(f.minute);
    m_hourEdit->selectAll();
    // A longer text made elsewhere (a script, a calendar) is not cut by
    // opening the reminder and pressing OK.
    m_messageEdit->setMaxLength(
        std::max(AlarmEditorForm::kMessageMaxLength, static_cast<int>(f.message.size())));
    m_messageEdit->setText(f.message);
    m_soundEdit->setText(f.sound);
    m_programEdit->setText(f.program);
    m_activeBox->setChecked(f.active);
    // An out-of-range stored action, say 7, leaves the list with no selection (-1). ReadFields
    // then stores 7 again.
    m_afterActionList->setCurrentIndex(
        f.afterAction >= 0 && f.afterAction < m_afterActionList->count() ? f.afterAction : -1);
    for (int bit = 0; bit < 7; ++bit) {
        // Box i is ticked when bit i is set, for example 0x7F ticks all seven.
        m_weekDayBoxes[bit]->setChecked((f.weekDays >> bit) & 1);
    }
    m_osdBox->setChecked(f.osd);
    m_wallpaperEdit->setText(f.wallpaper);
    m_wallpaperBox->setChecked(f.wallpaperOn);
    m_notifierField->setText(f.notifier);
    m_notifierBox->setChecked(f.notifierOn);
    m_stickerField->setText(f.sticker);
    m_stickerBox->setChecked(f.stickerOn);
    // Setting the boxes in code emits no clicked signal, so the icon, the enabled states and the
    // skin hints are brought up to date here.
    OnActiveClicked();
    ApplyScheduleRules();
    ApplyEffectRules();
}

AlarmEditorForm::Fields CAlarmDlg::ReadFields() const {
    AlarmEditorForm::Fields f;
    f.message = m_messageEdit->text();
    f.active = m_activeBox->isChecked();
    f.showSeconds = m_secondsEdit->Text();
    f.date = m_dateField->date();
    f.hour = m_hourEdit->Text();
    f.minute = m_minuteEdit->Text();
    f.timer = m_timerBox->isChecked();
    f.daily = m_dailyBox->isChecked();
    // Rebuilt from the boxes. For example, Monday (bit 1) and Friday (bit 5) give 2 + 32 = 34.
    f.weekDays = 0;
    for (int bit = 0; bit < 7; ++bit) {
        if (m_weekDayBoxes[bit]->isChecked()) {
            f.weekDays |= 1 << bit;
        }
    }
    f.osd = m_osdBox->isChecked();
    f.notifierOn = m_notifierBox->isChecked();
    f.notifier = m_notifierField->text();
    f.wallpaperOn = m_wallpaperBox->isChecked();
    f.wallpaper = m_wallpaperEdit->text();
    f.stickerOn = m_stickerBox->isChecked();
    f.sticker = m_stickerField->text();
    f.sound = m_soundEdit->text();
    f.program = m_programEdit->text();
    // An action the list does not know (from a file) stays as it was.
    const int action = m_afterActionList->currentIndex();
    // -1 (no selection) keeps the action the record held when the dialog opened.
    f.afterAction = action >= 0 ? action : m_storedAfterAction;
    return f;
}

void CAlarmDlg::OnDailyClicked(bool checked) {
    // Daily and timer exclude each other: ticking one clears the other, while clearing one leaves
    // the other alone. setChecked emits no clicked signal, so the two handlers do not call each
    // other.
    if (checked) {
        m_timerBox->setChecked(false);
    }
    ApplyScheduleRules();
}

void CAlarmDlg::OnTimerClicked(bool checked) {
    if (checked) {
        m_dailyBox->setChecked(false);
    }
    ApplyScheduleRules();
}

// The date is enabled only when neither daily nor timer is ticked, and the weekday boxes only when
// daily is. The hour's maximum is 99 for a timer and 23 otherwise.
void CAlarmDlg::ApplyScheduleRules() {
    m_dateField->setEnabled(
        AlarmEditorForm::DateEnabled(m_dailyBox->isChecked(), m_timerBox->isChecked()));
    const bool weekDays = AlarmEditorForm::WeekDaysEnabled(m_dailyBox->isChecked());
    for (QCheckBox* box : m_weekDayBoxes) {
        box->setEnabled(weekDays);
    }
    // A countdown may run for days; a moment of day ends at 23.
    m_hourEdit->setMaximum(m_timerBox->isChecked() ? AlarmEditorForm::kMaxTimerHours
                                                   : AlarmEditorForm::kMaxHour);
}

// The wallpaper field and button follow its box. For notifier and sticker only the "..." button
// does, while the name field gets the default skin's hint.
void CAlarmDlg::ApplyEffectRules() {
    m_notifierButton->setEnabled(m_notifierBox->isChecked());
    m_wallpaperEdit->setEnabled(m_wallpaperBox->isChecked());
    m_wallpaperButton->setEnabled(m_wallpaperBox->isChecked());
    m_stickerButton->setEnabled(m_stickerBox->isChecked());
    // May be null; DefaultName then yields "" and the hints stay empty.
    const SkinCatalog* skins = m_doc.GetSkinCatalog();
    ShowDefaultHint(m_notifierBox, m_notifierField, skins, EffectSkin::Kind::Notifier);
    ShowDefaultHint(m_stickerBox, m_stickerField, skins, EffectSkin::Kind::Sticker);
}

void CAlarmDlg::OnActiveClicked() {
    const bool active = m_activeBox->isChecked();
    // Drawn at the label's device pixel ratio so the icon is sharp on scaled screens.
    m_stateIcon->setPixmap(ReminderStateIcon::Pixmap(active, m_stateIcon->devicePixelRatioF()));
    // The icon's colour is told in words too.
    m_stateIcon->setAccessibleName(SpokenText(active ? "active" : "inactive"));
}

QCheckBox* CAlarmDlg::FirstWeekDayBox() const {
    // Starts from the Sunday box. It is also the answer when no layout below the dialog holds it.
    QCheckBox* first = m_weekDayBoxes[0];
    // The boxes share one row; the first in it is the one with the lowest
    // place in that row's layout.
    const QLayout* row = LayoutHolding(layout(), first);
    if (row == nullptr) {
        return first;
    }
    for (QCheckBox* box : m_weekDayBoxes) {
        // For example, with a week that starts on Monday, the Monday box sits at index 0 and is
        // returned.
        if (row->indexOf(box) >= 0 && row->indexOf(box) < row->indexOf(first)) {
            first = box;
        }
    }
    return first;
}

void CAlarmDlg::Refuse(QWidget* field, const QString& message) {
    // Focus moves before the message box, so the refused field is the one active once the box
    // closes.
    field->setFocus(Qt::OtherFocusReason);
    EditorMessage::Show(this, message);
}

void CAlarmDlg::RefuseNotInteger(QWidget* field) {
    // The field's accessible name fills in the message: the seconds field's name comes from the
    // display label, and the hour and minute names from the spoken texts.
    Refuse(field, EditingText("notIntegerIn").arg(field->accessibleName()));
}

void CAlarmDlg::accept() {
    const AlarmEditorForm::Fields fields = ReadFields();
    // Check stops at its first failing rule, so only one field is refused per OK, and the dialog
    // stays open.
    switch (AlarmEditorForm::Check(fields)) {
        case AlarmEditorForm::Error::EmptyMessage:
            Refuse(m_messageEdit, StringTable::Instance().Get(kEmptyMessageText));
            return;
        case AlarmEditorForm::Error::SecondsNotANumber:
            RefuseNotInteger(m_secondsEdit);
            return;
        case AlarmEditorForm::Error::HourNotANumber:
            RefuseNotInteger(m_hourEdit);
            return;
        case AlarmEditorForm::Error::MinuteNotANumber:
            RefuseNotInteger(m_minuteEdit);
            return;
        case AlarmEditorForm::Error::TimeOutOfRange:
            // An out-of-range time always focuses the hour field, even when only the minute is
            // wrong.
            Refuse(m_hourEdit, Text("badTime"));
            return;
        case AlarmEditorForm::Error::NoWeekDay:
            Refuse(FirstWeekDayBox(), EditingText("noWeekDay"));
            return;
        case AlarmEditorForm::Error::None:
            break;
    }
    // The current moment is taken at OK, so a timer counts from the moment it is confirmed.
    AlarmEditorForm::Store(fields, m_clock.Now(), m_line);
    QDialog::accept();
}
