/*
 * Builds and runs the day-note editor. The constructor builds the widgets and then fills them
 * through LoadFields from DayEditorForm::Load. On OK, ReadFields turns the widgets back into
 * Fields, and DayEditorForm checks them and stores them into the caller's note only when nothing
 * is refused. ApplyEnableRules reruns after changes to the repetition, date or check boxes. It
 * keeps exactly one of the date and weekday fields enabled, the interval only for interval
 * repetition, and the effect controls tied to their boxes. The pickers go through m_choosers, so
 * they can be replaced.
 */
#include "alarm/lists/editday.h"
#include "alarm/lists/reminderstateicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "alarm/effectskin.h"
#include "alarm/lists/alarmeditorform.h"
#include "alarm/lists/datefieldlanguage.h"
#include "alarm/lists/editormessage.h"
#include "alarm/lists/effectrow.h"
#include "alarm/lists/numberspinbox.h"
#include "alarm/lists/okcancelbuttons.h"
#include "alarm/lists/spokennames.h"
#include "alarm/lists/textfieldkeys.h"
#include "model/alarmdoc.h"
#include "model/dayinfo.h"
#include "platform/interfaceformat.h"
#include "platform/localeweekdaynames.h"
#include "strings/pluralforms.h"
#include "strings/stringtable.h"

namespace {

// String-table list ids for the type and repetition lists. A line's position in its list is the
// value stored as m_nType or m_nRepeat.
constexpr int kTypeNames = 139;
constexpr int kRepeatNames = 140;
// How many lines the dropped-down type or repetition list shows before it scrolls.
constexpr int kDropDownItems = 14;

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("dayEditor"), QString::fromLatin1(key));
}

// The selection of a list, or `stored` when the list shows no line for it.
int Selection(const QComboBox* list, int stored) {
    // A list with nothing selected (-1) gives back the stored value, so a value the list has no
    // line for survives an OK unchanged.
    return list->currentIndex() >= 0 ? list->currentIndex() : stored;
}

void Select(QComboBox* list, int index) {
    // An index outside 0..count-1, such as 20 in a list of 5, selects nothing (-1). Selection
    // later maps that back to the stored value.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// The weekday list holds the days in the order of the interface language's
// week, each with its number (0 Monday ... 6 Sunday) as its data.
int SelectedWeekDay(const QComboBox* list, int stored) {
    // The day comes from the item's data, not its position, because positions depend on the week's
    // first day. In a week starting on Sunday, Sunday (6) is at position 0.
    return list->currentIndex() >= 0 ? list->currentData().toInt() : stored;
}

void SelectWeekDay(QComboBox* list, int day) {
    // findData gives -1 for a day outside 0..6, so nothing is selected and SelectedWeekDay falls
    // back to the stored day.
    list->setCurrentIndex(list->findData(day));
}

}  // namespace

// The choosers default to real dialogs over this editor; SetChoosers can swap them after
// construction. The document's clock supplies the date shown for an invalid stored date, and focus
// starts on the note.
CEditDay::CEditDay(CDayInfo& day, const CAlarmDoc& doc, QWidget* parent)
    : QDialog(parent), m_day(day), m_doc(doc), m_choosers(EditorChoosers::Dialogs(this)) {
    setWindowTitle(Text("title"));
    BuildControls();
    TextFieldKeys::InstallOn(this);
    // Loading must come after BuildControls because it writes into the widgets. The connections
    // made there fire as fields change, and LoadFields ends by running the date and enable
    // handlers itself.
    LoadFields(DayEditorForm::Load(m_day, m_doc.clock().Now()));
    m_noteEdit->setFocus();
}

QPixmap CEditDay::DayIcon(int day, qreal ratio) {
    // A day outside 1..31 gives an empty pixmap, so the label shows nothing.
    if (day < 1 || day > 31) {
        return {};
    }
    // The resource name carries the day, so day 7 reads ":/lists/day7.png". The pixmap is 16×16
    // logical pixels at the given device ratio.
    return ReminderStateIcon::WithDoubleSize(QStringLiteral(":/lists/day%1.png").arg(day))
        .pixmap(QSize(16, 16), ratio);
}

void CEditDay::BuildControls() {
    StringTable& strings = StringTable::Instance();

    m_dayIcon = new QLabel(this);
    m_dayIcon->setObjectName(QStringLiteral("dayIcon"));
    m_noteEdit = new QLineEdit(this);
    m_noteEdit->setObjectName(QStringLiteral("noteEdit"));
    // Typing stops at kNoteMaxLength characters, so the note Store receives is never longer.
    m_noteEdit->setMaxLength(DayEditorForm::kNoteMaxLength);
    auto* noteLabel = new QLabel(Text("note"), this);
    noteLabel->setBuddy(m_noteEdit);

    m_dateField = new QDateEdit(this);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    DateFieldLanguage::Apply(m_dateField, strings.Language());
    m_dateField->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    auto* dateLabel = new QLabel(Text("date"), this);
    dateLabel->setBuddy(m_dateField);

    // Full day names of the interface language, from the first day of its
    // week (Monday, or Sunday in English).
    m_weekDayList = new QComboBox(this);
    m_weekDayList->setObjectName(QStringLiteral("weekDayList"));
    const LocaleWeekdayNames names(strings.Language());
    // This value goes to QCalendarWidget as a Qt::DayOfWeek (1 Monday ... 7 Sunday), so
    // subtracting 1 gives the 0 Monday ... 6 Sunday numbering. With Sunday (7), firstDay is 6, so
    // the list runs 6, 0, 1, ... 5.
    const int firstDay = InterfaceFormat(strings.Language()).FirstDayOfWeek() - 1;
    for (int i = 0; i < 7; ++i) {
        const int day = (firstDay + i) % 7;
        m_weekDayList->addItem(QString::fromStdString(names.FullName(day)), day);
    }

    m_typeList = new QComboBox(this);
    m_typeList->setObjectName(QStringLiteral("typeList"));
    m_typeList->addItems(strings.GetList(kTypeNames));
    m_typeList->setMaxVisibleItems(kDropDownItems);
    auto* typeLabel = new QLabel(Text("type"), this);
    typeLabel->setBuddy(m_typeList);
    m_repeatList = new QComboBox(this);
    m_repeatList->setObjectName(QStringLiteral("repeatList"));
    m_repeatList->addItems(strings.GetList(kRepeatNames));
    m_repeatList->setMaxVisibleItems(kDropDownItems);
    auto* repeatLabel = new QLabel(Text("interval"), this);
    repeatLabel->setBuddy(m_repeatList);

    // A number field like the reminder editor's: it takes no more than its range.
    m_intervalEdit = new NumberSpinBox(0, DayEditorForm::kMaxInterval, false, this);
    m_intervalEdit->setObjectName(QStringLiteral("intervalEdit"));
    // "days" after the interval agrees with its number ("1 day", "2 дня").
    auto* daysLabel = new QLabel(this);
    daysLabel->setObjectName(QStringLiteral("daysLabel"));
    // The word follows the typed text rather than the spin box value, and text that is not a
    // number counts as 0. It is set once now and again on every text change.
    const auto showDaysWord = [this, daysLabel] {
        daysLabel->setText(
            PluralForms::UnitWord(m_intervalEdit->Text().toLongLong(), QStringLiteral("days")));
    };
    showDaysWord();
    connect(m_intervalEdit, &QSpinBox::textChanged, this, showDaysWord);

    // The wallpaper field is editable, so a path can be typed. The sticker row below passes true,
    // making its field read-only so only the picker fills it.
    const EffectRow wallpaper =
        EffectRow::Make(this, Text("wallpaper"), "wallpaper", "Edit", false);
    m_wallpaperBox = wallpaper.box;
    m_wallpaperEdit = wallpaper.field;
    m_wallpaperButton = wallpaper.button;
    m_blockBox = new QCheckBox(Text("block"), this);
    m_blockBox->setObjectName(QStringLiteral("blockBox"));
    const EffectRow sticker = EffectRow::Make(this, Text("sticker"), "sticker", "Field", true);
    m_stickerBox = sticker.box;
    m_stickerField = sticker.field;
    m_stickerButton = sticker.button;

    QDialogButtonBox* buttons = MakeOkCancelButtons(this, Text("ok"), Text("cancel"));

    NameAfterLabel(m_noteEdit, noteLabel->text());
    NameAfterLabel(m_dateField, dateLabel->text());
    m_weekDayList->setAccessibleName(SpokenText("weekDay"));
    // Screen readers on Linux name a list by its label: the weekday list
    // has one that only they see.
    auto* weekDayLabel = new QLabel(m_weekDayList->accessibleName(), this);
    weekDayLabel->setObjectName(QStringLiteral("weekDayLabel"));
    weekDayLabel->setBuddy(m_weekDayList);
    weekDayLabel->hide();
    NameAfterLabel(m_typeList, typeLabel->text());
    NameAfterLabel(m_repeatList, repeatLabel->text());
    // Only "Days" stands after the interval; it is said in full.
    m_intervalEdit->setAccessibleName(SpokenText("intervalDays"));
    // Each effect field has no label of its own, so it takes its check box's text as its name.
    for (const EffectRow* row : {&wallpaper, &sticker}) {
        NameAfterLabel(row->box, row->box->text());
        NameAfterLabel(row->field, row->box->text());
    }
    NameBrowseButton(m_wallpaperButton, "wallpaperDescription");
    NameBrowseButton(m_stickerButton, "stickerDescription");
    NameAfterLabel(m_blockBox, m_blockBox->text());

    // Column 0 holds the day icon across the first two rows, labels sit in column 1 and fields in
    // columns 2 to 4. Column 2 stretches, so the fields widen with the dialog.
    auto* grid = new QGridLayout;
    grid->addWidget(m_dayIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(noteLabel, 0, 1);
    grid->addWidget(m_noteEdit, 0, 2, 1, 3);
    grid->addWidget(dateLabel, 1, 1);
    grid->addWidget(m_dateField, 1, 2);
    // The weekday list shares the date field's row. For any repetition, exactly one of the two is
    // enabled.
    grid->addWidget(m_weekDayList, 1, 3, 1, 2);
    grid->addWidget(typeLabel, 2, 1);
    grid->addWidget(m_typeList, 2, 2, 1, 3);
    grid->addWidget(repeatLabel, 3, 1);
    grid->addWidget(m_repeatList, 3, 2);
    grid->addWidget(m_intervalEdit, 3, 3);
    grid->addWidget(daysLabel, 3, 4);
    grid->addWidget(m_wallpaperBox, 4, 1);
    grid->addWidget(m_wallpaperEdit, 4, 2, 1, 2);
    grid->addWidget(m_wallpaperButton, 4, 4);
    grid->addWidget(m_blockBox, 5, 1, 1, 4);
    grid->addWidget(m_stickerBox, 6, 1);
    grid->addWidget(m_stickerField, 6, 2, 1, 2);
    grid->addWidget(m_stickerButton, 6, 4);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The boxes connect clicked, which fires only on user clicks and not on setChecked, so
    // LoadFields runs the rules itself.
    connect(m_dateField, &QDateEdit::dateChanged, this, &CEditDay::OnDateChanged);
    connect(m_typeList, &QComboBox::currentIndexChanged, this, &CEditDay::ApplyEnableRules);
    connect(m_repeatList, &QComboBox::currentIndexChanged, this, &CEditDay::ApplyEnableRules);
    connect(m_wallpaperBox, &QCheckBox::clicked, this, &CEditDay::ApplyEnableRules);
    connect(m_stickerBox, &QCheckBox::clicked, this, &CEditDay::OnStickerClicked);
    connect(m_wallpaperButton, &QPushButton::clicked, this, &CEditDay::OnChooseWallpaper);
    connect(m_stickerButton, &QPushButton::clicked, this, &CEditDay::OnChooseSticker);
}

void CEditDay::LoadFields(const DayEditorForm::Fields& f) {
    m_blockBox->setChecked(f.blockWallpaper);
    m_wallpaperEdit->setText(f.wallpaper);
    m_wallpaperBox->setChecked(f.wallpaperOn);
    // Only a valid date is written; otherwise the field keeps the date it already has.
    if (f.date.isValid()) {
        m_dateField->setDate(f.date);
    }
    SelectWeekDay(m_weekDayList, f.weekDay);
    m_noteEdit->setText(f.note);
    m_intervalEdit->SetText(f.interval);
    Select(m_typeList, f.type);
    Select(m_repeatList, f.repeat);
    m_stickerField->setText(f.sticker);
    m_stickerBox->setChecked(f.stickerOn);
    // Called directly because dateChanged does not fire when the loaded date equals the field's
    // current date. Without this call the icon would stay empty.
    OnDateChanged();
    ApplyEnableRules();
}

DayEditorForm::Fields CEditDay::ReadFields() const {
    DayEditorForm::Fields f;
    f.note = m_noteEdit->text();
    f.date = m_dateField->date();
    // Lists with no selection fall back to the note's stored values, so unknown stored values pass
    // through OK unchanged.
    f.weekDay = SelectedWeekDay(m_weekDayList, m_day.m_nWeekDay);
    f.type = Selection(m_typeList, m_day.m_nType);
    f.repeat = Selection(m_repeatList, m_day.m_nRepeat);
    f.interval = m_intervalEdit->Text();
    f.wallpaperOn = m_wallpaperBox->isChecked();
    f.wallpaper = m_wallpaperEdit->text();
    f.blockWallpaper = m_blockBox->isChecked();
    f.stickerOn = m_stickerBox->isChecked();
    f.sticker = m_stickerField->text();
    return f;
}

void CEditDay::ApplyEnableRules() {
    // The stored repetition stands in while the repetition list shows no line.
    const int repeat = Selection(m_repeatList, m_day.m_nRepeat);
    m_dateField->setEnabled(DayEditorForm::DateEnabled(repeat));
    m_weekDayList->setEnabled(DayEditorForm::WeekDayEnabled(repeat));
    m_intervalEdit->setEnabled(DayEditorForm::IntervalEnabled(repeat));
    m_wallpaperEdit->setEnabled(m_wallpaperBox->isChecked());
    m_wallpaperButton->setEnabled(m_wallpaperBox->isChecked());
    // The sticker field stays enabled and read-only; only its button follows the box.
    m_stickerButton->setEnabled(m_stickerBox->isChecked());
    // Ticked without a sticker chosen, the note shows the default sticker;
    // the field names it as a hint.
    m_stickerField->setPlaceholderText(m_stickerBox->isChecked()
                                           ? QString::fromStdString(EffectSkin::DefaultName(
                                                 m_doc.GetSkinCatalog(), EffectSkin::Kind::Sticker))
                                           : QString());
}

void CEditDay::OnDateChanged() {
    // Using the label's device pixel ratio keeps the icon sharp on high-density screens.
    m_dayIcon->setPixmap(DayIcon(m_dateField->date().day(), m_dayIcon->devicePixelRatioF()));
    ApplyEnableRules();
}

void CEditDay::OnStickerClicked() {
    ApplyEnableRules();
}

void CEditDay::OnChooseWallpaper() {
    // The picker starts from the field's current text, and a cancel leaves the field as it is.
    ChooseFileInto(m_choosers, EditorFileFilters::Kind::Picture, m_wallpaperEdit);
}

void CEditDay::OnChooseSticker() {
    // false asks for the sticker skin names rather than the notifier names.
    ChooseSkinInto(m_choosers, m_doc, false, m_stickerField);
}

void CEditDay::accept() {
    const DayEditorForm::Fields fields = ReadFields();
    // Only the first problem found is reported, in the order empty note, interval not a number,
    // then zero interval. Focus goes to the field at fault, and the dialog stays open because
    // EditorMessage does not block.
    switch (DayEditorForm::Check(fields)) {
        case DayEditorForm::Error::EmptyText:
            EditorMessage::Show(this, Text("emptyText"));
            m_noteEdit->setFocus();
            return;
        case DayEditorForm::Error::IntervalNotANumber:
            m_intervalEdit->setFocus();
            // The shared "editing" message gets the interval field's accessible name for its
            // placeholder, so it names the field as screen readers do.
            EditorMessage::Show(
                this, StringTable::Instance()
                          .Dialog(QStringLiteral("editing"), QStringLiteral("notIntegerIn"))
                          .arg(m_intervalEdit->accessibleName()));
            return;
        case DayEditorForm::Error::ZeroInterval:
            EditorMessage::Show(this, Text("zeroInterval"));
            m_intervalEdit->setFocus();
            return;
        case DayEditorForm::Error::None:
            break;
    }
    // The note is written only after Check passes; QDialog::accept then closes the dialog with
    // Accepted.
    DayEditorForm::Store(fields, m_day);
    QDialog::accept();
}
