#include "alarm/dialogs/postponedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHash>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/interfaceformat.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// The English texts, used when the program gives the dialog none of its own.
QString EnglishText(const QString& key) {
    static const QHash<QString, QString> texts = {
        {QStringLiteral("title"), QStringLiteral("Turn off alarm")},
        {QStringLiteral("remindIn"), QStringLiteral("Remind &in:")},
        {QStringLiteral("minutes"), QStringLiteral("min")},
        {QStringLiteral("remindOn"), QStringLiteral("Remind &on:")},
        {QStringLiteral("turnOff"), QStringLiteral("Turn &off alarm:")},
        {QStringLiteral("executeExitAction"), QStringLiteral("&Execute exit action")},
        {QStringLiteral("alwaysPerform"), QStringLiteral("&Always perform selected action")},
        {QStringLiteral("ok"), QStringLiteral("OK")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("due"), QStringLiteral("Due: %1")},
    };
    return texts.value(key);
}

// The latest moment a DateTime can hold, so the field never offers one it cannot.
const QDateTime kLastMoment(QDate(9999, 12, 31), QTime(23, 59, 59));

QDateTime ToQDateTime(const DateTime& moment) {
    if (!moment.IsValid()) {
        return {};
    }
    return QDateTime(QDate(moment.GetYear(), moment.GetMonth(), moment.GetDay()),
                     QTime(moment.GetHour(), moment.GetMinute(), moment.GetSecond()));
}

// The interface language's date and time with seconds: a countdown timer is
// due to the second, and a moment picked in the field is exactly the one shown.
InterfaceFormat CurrentFormat() {
    return InterfaceFormat(StringTable::Instance().Language());
}

}  // namespace

CPostPoneDlg::CPostPoneDlg(const DateTime& now, QWidget* parent, TextSource texts)
    : QDialog(parent), m_openedAt(now), m_dtRemindOn(now) {
    const auto text = [&texts](const QString& key) {
        const QString given = texts ? texts(key) : QString();
        return given.isEmpty() ? EnglishText(key) : given;
    };
    setWindowTitle(text(QStringLiteral("title")));
    m_choice.m_dtRemindOn = m_dtRemindOn;
    m_dueText = text(QStringLiteral("due"));
    const InterfaceFormat format = CurrentFormat();

    m_reminderLabel = new QLabel(this);
    m_reminderLabel->setObjectName(QStringLiteral("reminderLabel"));
    m_reminderLabel->setTextFormat(Qt::PlainText);
    m_reminderLabel->setWordWrap(true);
    m_reminderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reminderLabel->setVisible(false);

    m_remindInRadio = new QRadioButton(text(QStringLiteral("remindIn")), this);
    m_remindInRadio->setObjectName(QStringLiteral("remindInRadio"));
    m_remindInRadio->setAccessibleName(WithoutMnemonic(m_remindInRadio->text()));
    // The list offers the usual steps; any number of minutes up to a day can be typed.
    m_minutesList = new QComboBox(this);
    m_minutesList->setObjectName(QStringLiteral("minutesList"));
    m_minutesList->setEditable(true);
    m_minutesList->setInsertPolicy(QComboBox::NoInsert);
    m_minutesList->setValidator(new QIntValidator(
        PostponeChoice::kMinPostponeMinutes, PostponeChoice::kMaxPostponeMinutes, m_minutesList));
    for (const std::string& entry : PostponeChoice::MinutesEntries()) {
        m_minutesList->addItem(QString::fromStdString(entry));
    }
    m_minutesList->setCurrentIndex(0);
    m_minutesList->setAccessibleName(m_remindInRadio->accessibleName());
    m_minutesLabel = new QLabel(text(QStringLiteral("minutes")), this);
    m_minutesLabel->setObjectName(QStringLiteral("minutesLabel"));
    // Screen readers on Linux name a list by its label.
    m_minutesLabel->setBuddy(m_minutesList);

    m_remindOnRadio = new QRadioButton(text(QStringLiteral("remindOn")), this);
    m_remindOnRadio->setObjectName(QStringLiteral("remindOnRadio"));
    m_remindOnRadio->setAccessibleName(WithoutMnemonic(m_remindOnRadio->text()));
    m_remindOnField = new QDateTimeEdit(this);
    m_remindOnField->setObjectName(QStringLiteral("remindOnField"));
    m_remindOnField->setAccessibleName(m_remindOnRadio->accessibleName());
    m_remindOnField->setCalendarPopup(false);
    m_remindOnField->setLocale(format.Locale());
    m_remindOnField->setDisplayFormat(format.DateFormat() + u' ' + format.TimeWithSecondsFormat());
    // Nothing before the dialog opened: "remind on" a past moment would move
    // the reminder back and it would not come again, a turn-off in disguise.
    const QDateTime opened = ToQDateTime(now);
    if (opened.isValid()) {
        m_remindOnField->setDateTimeRange(opened, kLastMoment);
        m_remindOnField->setDateTime(opened);
    }

    m_turnOffRadio = new QRadioButton(text(QStringLiteral("turnOff")), this);
    m_turnOffRadio->setObjectName(QStringLiteral("turnOffRadio"));
    m_turnOffRadio->setAccessibleName(WithoutMnemonic(m_turnOffRadio->text()));
    m_executeExitActionBox = new QCheckBox(text(QStringLiteral("executeExitAction")), this);
    m_executeExitActionBox->setObjectName(QStringLiteral("executeExitActionBox"));
    m_executeExitActionBox->setAccessibleName(WithoutMnemonic(m_executeExitActionBox->text()));

    m_alwaysPerformBox = new QCheckBox(text(QStringLiteral("alwaysPerform")), this);
    m_alwaysPerformBox->setObjectName(QStringLiteral("alwaysPerformBox"));
    m_alwaysPerformBox->setAccessibleName(WithoutMnemonic(m_alwaysPerformBox->text()));
    m_alwaysPerformBox->setChecked(m_bAlwaysPerform != 0);
    m_alwaysPerformBox->setEnabled(false);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(text(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setAccessibleName(WithoutMnemonic(m_ok->text()));
    m_ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(text(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAccessibleName(WithoutMnemonic(cancel->text()));
    connect(buttons, &QDialogButtonBox::accepted, this, &CPostPoneDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPostPoneDlg::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(m_remindInRadio, 0, 0);
    grid->addWidget(m_minutesList, 0, 1);
    grid->addWidget(m_minutesLabel, 0, 2);
    grid->addWidget(m_remindOnRadio, 1, 0);
    grid->addWidget(m_remindOnField, 1, 1, 1, 2);
    grid->addWidget(m_turnOffRadio, 2, 0);
    grid->addWidget(m_executeExitActionBox, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reminderLabel);
    layout->addLayout(grid);
    layout->addWidget(m_alwaysPerformBox);
    layout->addWidget(buttons);

    // The three radios share this dialog as parent, so Qt keeps them exclusive.
    m_remindInRadio->setChecked(m_nMode == PostponeChoice::RemindIn);
    m_remindOnRadio->setChecked(m_nMode == PostponeChoice::RemindOn);
    m_turnOffRadio->setChecked(m_nMode == PostponeChoice::TurnOff);

    for (QRadioButton* radio : {m_remindInRadio, m_remindOnRadio, m_turnOffRadio}) {
        connect(radio, &QRadioButton::clicked, this, &CPostPoneDlg::OnModeClicked);
    }
    connect(m_minutesList, &QComboBox::editTextChanged, this, &CPostPoneDlg::UpdateEnableStates);
    connect(m_remindOnField, &QDateTimeEdit::dateTimeChanged, this,
            &CPostPoneDlg::UpdateEnableStates);
    UpdateEnableStates();

    // Enter presses OK from the start; the first radio must not hold the
    // focus, where a stray key would switch the dialog to postponing.
    m_ok->setFocus(Qt::OtherFocusReason);
}

void CPostPoneDlg::SetReminders(const std::vector<ShowingReminder>& reminders) {
    QStringList lines;
    const InterfaceFormat format = CurrentFormat();
    for (const ShowingReminder& r : reminders) {
        lines << QString::fromStdString(r.text)
              << m_dueText.arg(format.DateAndTimeWithSeconds(r.start));
    }
    m_reminderLabel->setText(lines.join(u'\n'));
    m_reminderLabel->setVisible(!reminders.empty());
}

int32_t CPostPoneDlg::CheckedMode() const {
    // The radio that is set says it; with none set the mode stays as it was,
    // never falling to a postponement nobody picked.
    if (m_remindInRadio->isChecked()) {
        return PostponeChoice::RemindIn;
    }
    if (m_remindOnRadio->isChecked()) {
        return PostponeChoice::RemindOn;
    }
    if (m_turnOffRadio->isChecked()) {
        return PostponeChoice::TurnOff;
    }
    return m_nMode;
}

void CPostPoneDlg::OnModeClicked() {
    m_nMode = CheckedMode();
    UpdateEnableStates();
}

void CPostPoneDlg::UpdateEnableStates() {
    m_minutesList->setEnabled(m_nMode == PostponeChoice::RemindIn);
    m_remindOnField->setEnabled(m_nMode == PostponeChoice::RemindOn);
    m_executeExitActionBox->setEnabled(m_nMode == PostponeChoice::TurnOff);
    m_ok->setEnabled(CanAccept());
}

int CPostPoneDlg::TypedMinutes() const {
    bool ok = false;
    const int minutes = m_minutesList->currentText().trimmed().toInt(&ok);
    return ok && PostponeChoice::IsPostponeMinutes(minutes) ? minutes : 0;
}

DateTime CPostPoneDlg::RemindOnFromField() const {
    const QDateTime picked = m_remindOnField->dateTime();
    if (!picked.isValid()) {
        return m_dtRemindOn;
    }
    const QDate date = picked.date();
    const QTime time = picked.time();
    return DateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                    time.second());
}

bool CPostPoneDlg::CanAccept() const {
    switch (CheckedMode()) {
        case PostponeChoice::RemindIn:
            return TypedMinutes() > 0;
        case PostponeChoice::RemindOn:
            // The moment the dialog opened itself would move the reminder by
            // nothing, which turns it off.
            return m_openedAt.IsValid() && RemindOnFromField() > m_openedAt;
        default:
            return true;
    }
}

void CPostPoneDlg::accept() {
    OnModeClicked();
    if (!CanAccept()) {
        return;
    }
    m_bAlwaysPerform = m_alwaysPerformBox->isChecked() ? 1 : 0;
    m_dtRemindOn = RemindOnFromField();

    // Each mode fills in only its own values, so nothing of a mode not chosen
    // (the list's first entry, the exit-action box) travels with the choice.
    PostponeChoice choice;
    choice.m_nMode = m_nMode;
    choice.m_dtRemindOn = m_dtRemindOn;
    if (m_nMode == PostponeChoice::RemindIn) {
        choice.SetPostponeMinutes(TypedMinutes());
    } else if (m_nMode == PostponeChoice::TurnOff) {
        choice.m_bExecuteExitAction = m_executeExitActionBox->isChecked() ? 1 : 0;
    }
    m_choice = choice;
    QDialog::accept();
}
