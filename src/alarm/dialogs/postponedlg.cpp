#include "alarm/dialogs/postponedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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
    };
    return texts.value(key);
}

// The earliest and latest dates a DateTime can hold, so the field never offers one it cannot.
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

}  // namespace

CPostPoneDlg::CPostPoneDlg(const DateTime& now, QWidget* parent, TextSource texts)
    : QDialog(parent), m_dtRemindOn(now) {
    const auto text = [&texts](const QString& key) {
        const QString given = texts ? texts(key) : QString();
        return given.isEmpty() ? EnglishText(key) : given;
    };
    setWindowTitle(text(QStringLiteral("title")));
    m_choice.m_dtRemindOn = m_dtRemindOn;

    m_remindInRadio = new QRadioButton(text(QStringLiteral("remindIn")), this);
    m_remindInRadio->setObjectName(QStringLiteral("remindInRadio"));
    m_minutesList = new QComboBox(this);
    m_minutesList->setObjectName(QStringLiteral("minutesList"));
    for (const std::string& entry : PostponeChoice::MinutesEntries()) {
        m_minutesList->addItem(QString::fromStdString(entry));
    }
    m_minutesList->setCurrentIndex(0);
    m_minutesLabel = new QLabel(text(QStringLiteral("minutes")), this);
    m_minutesLabel->setObjectName(QStringLiteral("minutesLabel"));

    m_remindOnRadio = new QRadioButton(text(QStringLiteral("remindOn")), this);
    m_remindOnRadio->setObjectName(QStringLiteral("remindOnRadio"));
    m_dateField = new QDateEdit(this);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    m_dateField->setCalendarPopup(false);
    m_dateField->setDisplayFormat(locale().dateFormat(QLocale::ShortFormat));
    m_dateField->setDateRange(kFirstDate, kLastDate);
    if (now.IsValid()) {
        m_dateField->setDate(QDate(now.GetYear(), now.GetMonth(), now.GetDay()));
    }

    m_turnOffRadio = new QRadioButton(text(QStringLiteral("turnOff")), this);
    m_turnOffRadio->setObjectName(QStringLiteral("turnOffRadio"));
    m_executeExitActionBox = new QCheckBox(text(QStringLiteral("executeExitAction")), this);
    m_executeExitActionBox->setObjectName(QStringLiteral("executeExitActionBox"));

    m_alwaysPerformBox = new QCheckBox(text(QStringLiteral("alwaysPerform")), this);
    m_alwaysPerformBox->setObjectName(QStringLiteral("alwaysPerformBox"));
    m_alwaysPerformBox->setChecked(m_bAlwaysPerform != 0);
    m_alwaysPerformBox->setEnabled(false);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(text(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(text(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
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
