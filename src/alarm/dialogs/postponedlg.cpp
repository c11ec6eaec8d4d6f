#include "alarm/dialogs/postponedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum class PostponeText {
    Title,
    RemindIn,
    Minutes,
    RemindOn,
    TurnOff,
    ExecuteExitAction,
    AlwaysPerform,
    Ok,
    Cancel,
};

// Every text of the dialog, in one place so the program's string tables can
// take over without touching the layout code.
QString Text(PostponeText id) {
    switch (id) {
        case PostponeText::Title:
            return QStringLiteral("Turn off alarm");
        case PostponeText::RemindIn:
            return QStringLiteral("Remind &in:");
        case PostponeText::Minutes:
            return QStringLiteral("min");
        case PostponeText::RemindOn:
            return QStringLiteral("Remind &on:");
        case PostponeText::TurnOff:
            return QStringLiteral("Turn &off alarm:");
        case PostponeText::ExecuteExitAction:
            return QStringLiteral("&Execute exit action");
        case PostponeText::AlwaysPerform:
            return QStringLiteral("&Always perform selected action");
        case PostponeText::Ok:
            return QStringLiteral("OK");
        case PostponeText::Cancel:
            return QStringLiteral("Cancel");
    }
    return {};
}

// The earliest and latest dates a DateTime can hold, so the field never offers one it cannot.
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

}  // namespace

CPostPoneDlg::CPostPoneDlg(const DateTime& now, QWidget* parent)
    : QDialog(parent), m_dtRemindOn(now) {
    setWindowTitle(Text(PostponeText::Title));
    m_choice.m_dtRemindOn = m_dtRemindOn;

    m_remindInRadio = new QRadioButton(Text(PostponeText::RemindIn), this);
    m_remindInRadio->setObjectName(QStringLiteral("remindInRadio"));
    m_minutesList = new QComboBox(this);
    m_minutesList->setObjectName(QStringLiteral("minutesList"));
    for (const std::string& entry : PostponeChoice::MinutesEntries()) {
        m_minutesList->addItem(QString::fromStdString(entry));
    }
    m_minutesList->setCurrentIndex(0);
    m_minutesLabel = new QLabel(Text(PostponeText::Minutes), this);
    m_minutesLabel->setObjectName(QStringLiteral("minutesLabel"));

    m_remindOnRadio = new QRadioButton(Text(PostponeText::RemindOn), this);
    m_remindOnRadio->setObjectName(QStringLiteral("remindOnRadio"));
    m_dateField = new QDateEdit(this);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    m_dateField->setCalendarPopup(false);
    m_dateField->setDisplayFormat(locale().dateFormat(QLocale::ShortFormat));
    m_dateField->setDateRange(kFirstDate, kLastDate);
    if (now.IsValid()) {
        m_dateField->setDate(QDate(now.GetYear(), now.GetMonth(), now.GetDay()));
    }

    m_turnOffRadio = new QRadioButton(Text(PostponeText::TurnOff), this);
    m_turnOffRadio->setObjectName(QStringLiteral("turnOffRadio"));
    m_executeExitActionBox = new QCheckBox(Text(PostponeText::ExecuteExitAction), this);
    m_executeExitActionBox->setObjectName(QStringLiteral("executeExitActionBox"));

    m_alwaysPerformBox = new QCheckBox(Text(PostponeText::AlwaysPerform), this);
    m_alwaysPerformBox->setObjectName(QStringLiteral("alwaysPerformBox"));
    m_alwaysPerformBox->setChecked(m_bAlwaysPerform != 0);
    m_alwaysPerformBox->setEnabled(false);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Text(PostponeText::Ok), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(Text(PostponeText::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CPostPoneDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPostPoneDlg::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(m_remindInRadio, 0, 0);
    grid->addWidget(m_minutesList, 0, 1);
    grid->addWidget(m_minutesLabel, 0, 2);
    grid->addWidget(m_remindOnRadio, 1, 0);
    grid->addWidget(m_dateField, 1, 1, 1, 2);
    grid->addWidget(m_turnOffRadio, 2, 0);
    grid->addWidget(m_executeExitActionBox, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_alwaysPerformBox);
    layout->addWidget(buttons);

    // The three radios share this dialog as parent, so Qt keeps them exclusive.
    m_remindInRadio->setChecked(m_nMode == PostponeChoice::RemindIn);
    m_remindOnRadio->setChecked(m_nMode == PostponeChoice::RemindOn);
    m_turnOffRadio->setChecked(m_nMode == PostponeChoice::TurnOff);
    UpdateEnableStates();

    for (QRadioButton* radio : {m_remindInRadio, m_remindOnRadio, m_turnOffRadio}) {
        connect(radio, &QRadioButton::clicked, this, &CPostPoneDlg::OnModeClicked);
    }
}

void CPostPoneDlg::OnModeClicked() {
    if (m_remindOnRadio->isChecked()) {
        m_nMode = PostponeChoice::RemindOn;
    } else if (m_turnOffRadio->isChecked()) {
        m_nMode = PostponeChoice::TurnOff;
    } else {
        m_nMode = PostponeChoice::RemindIn;
    }
    UpdateEnableStates();
}

void CPostPoneDlg::UpdateEnableStates() {
    m_minutesList->setEnabled(m_nMode == PostponeChoice::RemindIn);
    m_dateField->setEnabled(m_nMode == PostponeChoice::RemindOn);
    m_executeExitActionBox->setEnabled(m_nMode == PostponeChoice::TurnOff);
}

DateTime CPostPoneDlg::RemindOnFromField() const {
    // The field shows only the date; the time of day stays the one the dialog was opened at.
    const QDate date = m_dateField->date();
    if (!m_dtRemindOn.IsValid() || !date.isValid()) {
        return m_dtRemindOn;
    }
    return DateTime(date.year(), date.month(), date.day(), m_dtRemindOn.GetHour(),
                    m_dtRemindOn.GetMinute(), m_dtRemindOn.GetSecond());
}

void CPostPoneDlg::accept() {
    OnModeClicked();
    m_bAlwaysPerform = m_alwaysPerformBox->isChecked() ? 1 : 0;
    m_dtRemindOn = RemindOnFromField();

    m_choice.m_nMode = m_nMode;
    m_choice.SelectMinutesEntry(m_minutesList->currentIndex());
    m_choice.m_bExecuteExitAction = m_executeExitActionBox->isChecked() ? 1 : 0;
    m_choice.m_dtRemindOn = m_dtRemindOn;
    QDialog::accept();
}
