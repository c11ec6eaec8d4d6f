/*
 * Edits the clock format text and the countdown time, held in members that the caller sets before
 * Initialise and reads after Commit. Initialise converts the stored format for editing and fills
 * the pickers with their signals blocked. Only a later user change of either picker sets
 * m_bPickerEdited. Commit converts the field back to the stored form every time, but replaces the
 * countdown only when that flag is set. ReloadTexts runs again on each language change.
 */
#include "clock/pages/settimeformatdlgbar.h"

#include <algorithm>

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "clock/pages/clockformattext.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

constexpr int kGroupTitleId = 25;
constexpr int kCountdownLabelId = 26;
// The help box is at least this many of its own lines tall.
constexpr int kHelpLines = 10;

QString PageText(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("timeFormatPage"),
                                          QString::fromLatin1(key));
}

// The locale's short date with the whole year: the countdown may lie in any
// century the program's dates cover.
QString DateDisplayFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Example: "dd/MM/yy" becomes "dd/MM/yyyy". A format that already has "yyyy" is kept as it is,
    // since replacing inside it would double the four-digit year.
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

}  // namespace

CSetTimeFormatDlgBar::CSetTimeFormatDlgBar(QWidget* parent) : QWidget(parent) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("formatGroup"));

    m_format = new QLineEdit(m_group);
    m_format->setObjectName(QStringLiteral("formatEdit"));
    // Initialise may raise this limit for a longer stored format.
    m_format->setMaxLength(kMaxFormatChars);

    m_help = new QPlainTextEdit(m_group);
    m_help->setObjectName(QStringLiteral("helpText"));
    m_help->setReadOnly(true);
    m_help->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_help->setMinimumHeight(kHelpLines * m_help->fontMetrics().lineSpacing());

    m_countdownLabel = new QLabel(m_group);
    m_countdownLabel->setObjectName(QStringLiteral("countdownLabel"));

    m_date = new QDateEdit(m_group);
    m_date->setObjectName(QStringLiteral("countdownDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(DateDisplayFormat());
    // The years the program's dates can hold.
    m_date->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_countdownLabel->setBuddy(m_date);

    m_time = new QTimeEdit(m_group);
    m_time->setObjectName(QStringLiteral("countdownTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_countdownLabel);
    pickers->addWidget(m_date);
    pickers->addWidget(m_time);
    pickers->addStretch(1);

    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_format);
    groupLayout->addWidget(m_help, 1);
    groupLayout->addLayout(pickers);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);

    connect(m_date, &QDateEdit::dateChanged, this, &CSetTimeFormatDlgBar::OnPickerEdited);
    connect(m_time, &QTimeEdit::timeChanged, this, &CSetTimeFormatDlgBar::OnPickerEdited);
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetTimeFormatDlgBar::ReloadTexts);
    ReloadTexts();
}

void CSetTimeFormatDlgBar::Initialise() {
    ReloadTexts();

    const QString shown = ClockFormatForEditing(QString::fromStdString(m_strFormat));
    // A stored format longer than the field's limit (the codes for the raised
    // text take two characters where the stored form takes one) is shown
    // whole rather than cut; the user can only shorten it.
    m_format->setMaxLength(std::max<int>(kMaxFormatChars, shown.size()));
    m_format->setText(shown);

    {
        // Blocked so that filling the pickers does not count as a user edit.
        const QSignalBlocker date(m_date);
        const QSignalBlocker time(m_time);
        // A document's countdown is day zero of the calendar (30 December
        // 1899) until someone sets it: nothing to show either.
        const bool set = m_dtCountdown.IsValid() && m_dtCountdown.ole() != 0.0;
        if (set) {
            m_date->setDate(
                QDate(m_dtCountdown.GetYear(), m_dtCountdown.GetMonth(), m_dtCountdown.GetDay()));
            m_time->setTime(QTime(m_dtCountdown.GetHour(), m_dtCountdown.GetMinute(),
                                  m_dtCountdown.GetSecond()));
        } else {
            // Nothing to show: today at midnight is where the user starts.
            m_date->setDate(QDate::currentDate());
            m_time->setTime(QTime(0, 0, 0));
        }
    }
    // Reset after filling, so an edit from an earlier Initialise does not carry over to the next
    // Commit.
    m_bPickerEdited = false;
}

void CSetTimeFormatDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    m_group->setTitle(strings.Get(kGroupTitleId));
    m_format->setAccessibleName(WithoutMnemonic(strings.Get(kGroupTitleId)));
    m_help->setAccessibleName(PageText("help"));
    m_help->setPlainText(ClockFormatHelp());
    m_countdownLabel->setText(strings.Get(kCountdownLabelId));
    m_date->setAccessibleName(PageText("date"));
    m_time->setAccessibleName(PageText("time"));
}

bool CSetTimeFormatDlgBar::Commit() {
    // The format is always rewritten from the field, even when it was not touched.
    m_strFormat = ClockFormatForStoring(m_format->text()).toStdString();
    if (m_bPickerEdited) {
        const QDate date = m_date->date();
        const QTime time = m_time->time();
        // An invalid picker value gives an invalid countdown rather than a partly built DateTime.
        if (date.isValid() && time.isValid()) {
            m_dtCountdown = DateTime(date.year(), date.month(), date.day(), time.hour(),
                                     time.minute(), time.second());
        } else {
            m_dtCountdown = DateTime::MakeInvalid();
        }
    }
    return true;
}

void CSetTimeFormatDlgBar::OnPickerEdited() {
    // Any change counts, even one that returns the picker to its starting value; Commit then
    // rebuilds the countdown from both pickers.
    m_bPickerEdited = true;
}
