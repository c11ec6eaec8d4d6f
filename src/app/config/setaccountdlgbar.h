#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "app/calendaraccount.h"
#include "platform/passwordstore.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One calendar the server offers, as the account page lists it.
struct CalendarChoice {
    QString url;
    QString name;
};

// The Calendar account page of the configuration dialog: the server's
// address, the user, the password, the calendar to synchronise with (or a new
// one made for Zorvane), "Sync now" and how the last synchronisation ended.
// The page holds no network code: it asks for a synchronisation or for the
// server's calendars through its signals, and whoever answers gives the
// result back through SetCalendars(), SetLastResult() and SetBusy().
//
// The password field starts empty: the stored password is never shown, and
// an empty field leaves it as it is. Only a password typed here is handed on
// (NewPassword()); it never reaches the settings.
//
// Tests find the controls as "accountGroup", "addressLabel", "addressEdit",
// "userLabel", "userEdit", "passwordLabel", "passwordEdit",
// "passwordPlaceLabel", "calendarLabel", "calendarCombo",
// "listCalendarsButton", "syncNowButton", "lastResultCaption",
// "lastResultLabel" and "addressProblemLabel".
class CSetAccountDlgBar : public QWidget {
    Q_OBJECT

public:
    explicit CSetAccountDlgBar(QWidget* parent = nullptr);

    void SetAccount(const CalendarAccount& account) { m_account = account; }
    // Where the account's password is kept now; the page tells the user.
    void SetPasswordPlace(PasswordStore::Place place);

    // Puts the values into the controls.
    void Initialise();
    // Reads the controls back. Refuses, saying why on the page, an address
    // that is neither a server's address, a host name nor an e-mail address.
    // A user left empty with an e-mail address takes that address.
    bool Commit();
    void ReloadTexts();

    CalendarAccount Account() const { return m_account; }
    // The password typed on the page, when one was (never empty).
    std::optional<QString> NewPassword() const { return m_newPassword; }
    // The account and password as they stand in the controls now, committed
    // or not (what the requests carry).
    CalendarAccount TypedAccount() const;
    QString TypedPassword() const;

    // The server's calendars, listed after "Create a Zorvane calendar"; the
    // one chosen stays chosen when it is among them.
    void SetCalendars(const QList<CalendarChoice>& calendars);
    // How the last synchronisation or listing ended, in the user's words.
    void SetLastResult(const QString& text);
    QString LastResult() const;
    // While a request is being answered its buttons wait; without an
    // address they wait too.
    void SetBusy(bool busy);

signals:
    // `password` is empty when none was typed: the stored one is meant.
    void syncNowRequested(const CalendarAccount& account, const QString& password);
    void calendarListRequested(const CalendarAccount& account, const QString& password);

private:
    void ShowPasswordPlace();
    void EnableRequests();
    void ChooseCalendar(const QString& url, const QString& name);
    // The address is valid, else it is said on the page.
    bool CheckAddress();

    QGroupBox* m_group = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_addressProblem = nullptr;
    QLabel* m_userLabel = nullptr;
    QLineEdit* m_user = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_passwordPlace = nullptr;
    QLabel* m_calendarLabel = nullptr;
    QComboBox* m_calendar = nullptr;
    QPushButton* m_listCalendars = nullptr;
    QPushButton* m_syncNow = nullptr;
    QLabel* m_lastResultCaption = nullptr;
    QLabel* m_lastResult = nullptr;

    CalendarAccount m_account;
    std::optional<QString> m_newPassword;
    PasswordStore::Place m_passwordPlaceNow = PasswordStore::Place::kNowhere;
    // Until a result is given, the page says none is there yet.
    bool m_lastResultGiven = false;
    bool m_busy = false;
};
