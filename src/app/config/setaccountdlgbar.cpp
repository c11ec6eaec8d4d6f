/*
 * Edits the calendar account on a page of the configuration dialog: address, user, password and
 * calendar, with a Sync now button and the last result. Initialise fills the controls from
 * m_account; Commit takes the typed values back and fails when the address does not parse. The two
 * request buttons only emit signals carrying the typed account and password. The owner answers
 * through SetBusy, SetCalendars, SetLastResult and SetPasswordPlace. A typed password is kept in
 * m_newPassword only when the field is not empty.
 */
#include "app/config/setaccountdlgbar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/calendaraddress.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// Looks up a text of the page by key among the string table's accountPage entries.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("accountPage"), QString::fromLatin1(key));
}

// The combo's first entry: no calendar of the server's, make one.
constexpr int kCreateEntry = 0;

}  // namespace

CSetAccountDlgBar::CSetAccountDlgBar(QWidget* parent) : QWidget(parent) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("accountGroup"));

    // Labels and edits are children of the group box; edit() also makes the label its buddy, which
    // ReloadTexts relies on to name each edit from its label.
    const auto label = [this](const char* name) {
        auto* made = new QLabel(m_group);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    const auto edit = [this](const char* name, QLabel* buddy) {
        auto* made = new QLineEdit(m_group);
        made->setObjectName(QString::fromLatin1(name));
        buddy->setBuddy(made);
        return made;
    };
    m_addressLabel = label("addressLabel");
    m_address = edit("addressEdit", m_addressLabel);
    m_addressProblem = label("addressProblemLabel");
    m_addressProblem->setWordWrap(true);
    // Hidden until CheckAddress finds the typed address invalid.
    m_addressProblem->setVisible(false);
    m_userLabel = label("userLabel");
    m_user = edit("userEdit", m_userLabel);
    m_passwordLabel = label("passwordLabel");
    m_password = edit("passwordEdit", m_passwordLabel);
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordPlace = label("passwordPlaceLabel");
    m_passwordPlace->setWordWrap(true);

    m_calendarLabel = label("calendarLabel");
    m_calendar = new QComboBox(m_group);
    m_calendar->setObjectName(QStringLiteral("calendarCombo"));
    // The first item stands for making a new calendar; its empty data means no calendar URL, and
    // ReloadTexts gives it its text.
    m_calendar->addItem(QString(), QString());
    m_calendarLabel->setBuddy(m_calendar);
    m_listCalendars = new QPushButton(m_group);
    m_listCalendars->setObjectName(QStringLiteral("listCalendarsButton"));

    m_syncNow = new QPushButton(m_group);
    m_syncNow->setObjectName(QStringLiteral("syncNowButton"));
    m_lastResultCaption = label("lastResultCaption");
    m_lastResult = label("lastResultLabel");
    m_lastResult->setWordWrap(true);
    m_lastResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lastResultCaption->setBuddy(m_lastResult);

    auto* calendarRow = new QHBoxLayout;
    calendarRow->addWidget(m_calendar, 1);
    calendarRow->addWidget(m_listCalendars);
    auto* form = new QFormLayout;
    form->addRow(m_addressLabel, m_address);
    // Rows with an empty label put the note under the field above, in line with the fields.
    form->addRow(QString(), m_addressProblem);
    form->addRow(m_userLabel, m_user);
    form->addRow(m_passwordLabel, m_password);
    form->addRow(QString(), m_passwordPlace);
    form->addRow(m_calendarLabel, calendarRow);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_syncNow);
    resultRow->addWidget(m_lastResultCaption);
    resultRow->addWidget(m_lastResult, 1);

    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(resultRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addStretch(1);

    // Both buttons check the address first; an invalid one shows the problem and emits nothing.
    // Otherwise they send what is typed, even if Commit has not run.
    connect(m_syncNow, &QPushButton::clicked, this, [this] {
        if (CheckAddress()) {
            emit syncNowRequested(TypedAccount(), TypedPassword());
        }
    });
    connect(m_listCalendars, &QPushButton::clicked, this, [this] {
        if (CheckAddress()) {
            emit calendarListRequested(TypedAccount(), TypedPassword());
        }
    });
    // Only typing by the user hides the problem note, but textChanged, which setText also fires,
    // updates the buttons.
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_addressProblem->hide(); });
    connect(m_address, &QLineEdit::textChanged, this, &CSetAccountDlgBar::EnableRequests);
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetAccountDlgBar::ReloadTexts);
    ReloadTexts();
    // The address is still empty here, so both buttons start disabled.
    EnableRequests();
}

void CSetAccountDlgBar::Initialise() {
    ReloadTexts();
    m_address->setText(QString::fromStdString(m_account.address));
    m_user->setText(QString::fromStdString(m_account.user));
    // The password field always starts empty and any earlier new password is dropped; the kept one
    // is never shown.
    m_password->clear();
    m_newPassword.reset();
    m_addressProblem->hide();
    ChooseCalendar(QString::fromStdString(m_account.calendarUrl),
                   QString::fromStdString(m_account.calendarName));
}

bool CSetAccountDlgBar::Commit() {
    if (!CheckAddress()) {
        return false;
    }
    m_account = TypedAccount();
    // An empty field leaves m_newPassword as Initialise left it, so the password stays as it was.
    if (!m_password->text().isEmpty()) {
        m_newPassword = m_password->text();
    }
    return true;
}

CalendarAccount CSetAccountDlgBar::TypedAccount() const {
    CalendarAccount account;
    account.address = m_address->text().trimmed().toStdString();
    account.user = m_user->text().trimmed().toStdString();
    if (account.user.empty() &&
        CalendarAddress::Parse(m_address->text()).kind == CalendarAddress::Kind::kEmail) {
        account.user = account.address;
    }
    // With the create entry chosen, calendarUrl and calendarName stay empty.
    if (m_calendar->currentIndex() > kCreateEntry) {
        account.calendarUrl = m_calendar->currentData().toString().toStdString();
        account.calendarName = m_calendar->currentText().toStdString();
    }
    return account;
}

QString CSetAccountDlgBar::TypedPassword() const {
    return m_password->text();
}

bool CSetAccountDlgBar::CheckAddress() {
    const CalendarAddress address = CalendarAddress::Parse(m_address->text());
    // An empty address passes, because only kInvalid is refused, so the account can be cleared.
    if (address.kind != CalendarAddress::Kind::kInvalid) {
        m_addressProblem->hide();
        return true;
    }
    m_addressProblem->show();
    // Focus goes to the address with all its text selected, ready to be typed over.
    m_address->setFocus();
    m_address->selectAll();
    return false;
}

void CSetAccountDlgBar::SetPasswordPlace(PasswordStore::Place place) {
    m_passwordPlaceNow = place;
    ShowPasswordPlace();
}

void CSetAccountDlgBar::ShowPasswordPlace() {
    switch (m_passwordPlaceNow) {
        case PasswordStore::Place::kKeyring:
            m_passwordPlace->setText(Text("passwordInKeyring"));
            break;
        case PasswordStore::Place::kSession:
            m_passwordPlace->setText(Text("passwordInSession"));
            break;
        case PasswordStore::Place::kNowhere:
            m_passwordPlace->setText(Text("passwordNotKept"));
            break;
    }
    m_passwordPlace->setAccessibleName(m_passwordPlace->text());
    // Only kNowhere gets no placeholder, since no earlier password is kept; otherwise the empty
    // field tells the user the password stays unchanged.
    m_password->setPlaceholderText(m_passwordPlaceNow == PasswordStore::Place::kNowhere
                                       ? QString()
                                       : Text("passwordUnchanged"));
    m_password->setAccessibleDescription(m_passwordPlace->text());
}

void CSetAccountDlgBar::ChooseCalendar(const QString& url, const QString& name) {
    if (url.isEmpty()) {
        m_calendar->setCurrentIndex(kCreateEntry);
        return;
    }
    // A URL not in the list, such as the saved calendar before any list was fetched, is appended
    // so the choice still shows, under its name or else its URL.
    int found = m_calendar->findData(url);
    if (found < 0) {
        m_calendar->addItem(name.isEmpty() ? url : name, url);
        found = m_calendar->count() - 1;
    }
    m_calendar->setCurrentIndex(found);
}

void CSetAccountDlgBar::SetCalendars(const QList<CalendarChoice>& calendars) {
    // The current choice is read before the list is cleared, so it can be chosen again; the create
    // entry gives an empty URL.
    const QString chosenUrl = m_calendar->currentIndex() > kCreateEntry
                                  ? m_calendar->currentData().toString()
                                  : QString();
    const QString chosenName = m_calendar->currentText();
    // Removes every item except the create entry.
    while (m_calendar->count() > kCreateEntry + 1) {
        m_calendar->removeItem(m_calendar->count() - 1);
    }
    for (const CalendarChoice& calendar : calendars) {
        m_calendar->addItem(calendar.name.isEmpty() ? calendar.url : calendar.name, calendar.url);
    }
    // A chosen calendar the server no longer lists is added back by ChooseCalendar under its old
    // name.
    ChooseCalendar(chosenUrl, chosenName);
}

void CSetAccountDlgBar::SetLastResult(const QString& text) {
    // Once a result is set, ReloadTexts no longer replaces it with the not-yet-synced text.
    m_lastResultGiven = true;
    m_lastResult->setText(text);
    m_lastResult->setAccessibleName(text);
}

QString CSetAccountDlgBar::LastResult() const {
    return m_lastResult->text();
}

void CSetAccountDlgBar::SetBusy(bool busy) {
    m_busy = busy;
    EnableRequests();
}

void CSetAccountDlgBar::EnableRequests() {
    // Nothing to ask without a server, nor while an answer is awaited.
    const bool can = !m_busy && !m_address->text().trimmed().isEmpty();
    m_syncNow->setEnabled(can);
    m_listCalendars->setEnabled(can);
}

void CSetAccountDlgBar::ReloadTexts() {
    m_group->setTitle(Text("title"));
    const std::pair<QLabel*, const char*> labels[] = {{m_addressLabel, "address"},
                                                      {m_userLabel, "user"},
                                                      {m_passwordLabel, "password"},
                                                      {m_calendarLabel, "calendar"},
                                                      {m_lastResultCaption, "lastResult"}};
    // Each label's buddy gets the label text without its "&" as its accessible name, so every
    // label here needs the buddy the constructor gave it.
    for (const auto& [shown, key] : labels) {
        shown->setText(Text(key));
        shown->buddy()->setAccessibleName(WithoutMnemonic(shown->text()));
    }
    // The value label is named by what it shows; its caption describes it.
    m_lastResult->setAccessibleDescription(WithoutMnemonic(m_lastResultCaption->text()));
    m_address->setPlaceholderText(Text("addressExample"));
    m_addressProblem->setText(Text("badAddress"));
    m_addressProblem->setAccessibleName(m_addressProblem->text());
    m_calendar->setItemText(kCreateEntry, Text("createCalendar"));
    for (QPushButton* button : {m_listCalendars, m_syncNow}) {
        button->setText(Text(button == m_syncNow ? "syncNow" : "listCalendars"));
        button->setAccessibleName(WithoutMnemonic(button->text()));
    }
    if (!m_lastResultGiven) {
        m_lastResult->setText(Text("notSyncedYet"));
    }
    m_lastResult->setAccessibleName(m_lastResult->text());
    // Refreshes the password note and placeholder in the new language.
    ShowPasswordPlace();
}
