#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "alarm/missedreminder.h"

class Clock;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Missed reminders" window: the reminders whose windows passed while the
// machine slept, was off, or the program was not running, or while they
// waited behind another alarm, and the alarms that ran out unanswered ("not
// answered" beside their due time), each with its due time and text, and what
// to do with each one or with all: show it now, postpone it, or dismiss it.
// It does not block: the tick goes on while it is up. A reminder acted on
// leaves the list; the window closes when the list is empty. Closing it
// leaves the reminders as they are; the alarms not answered stay listed.
//
// Tests find "introLabel", "missedList" (columns: due, reminder, actions),
// in each row's actions cell "rowActions" with "showNowButton",
// "postponeButton" and "dismissButton", and below the list "showAllButton",
// "postponeAllButton", "dismissAllButton" and "closeButton".
class CMissedRemindersDlg : public QDialog {
    Q_OBJECT

public:
    // Texts by key ("title", "intro", "due", "reminder", "actions", "showNow",
    // "postpone", "dismiss", "showAll", "postponeAll", "dismissAll", "close",
    // "rowDescription", "notAnswered"), in the interface language; an empty
    // answer or no source gives the English text.
    using TextSource = std::function<QString(const QString& key)>;

    // What the program does with a reminder the user acted on.
    struct Handlers {
        std::function<void(const MissedReminder&)> showNow;
        std::function<void(const MissedReminder&, int32_t seconds)> postpone;
        std::function<void(const MissedReminder&)> dismiss;
    };

    // Asks how far to postpone `reminders`; calls `chosen` with the seconds
    // from now (0 when the user turned them off instead) once decided, and
    // never when cancelled. It must not block.
    using PostponeAsker = std::function<void(const std::vector<MissedReminder>& reminders,
                                             std::function<void(int32_t seconds)> chosen)>;

    // `clock` dates the postpone dialog; `postponeTexts` are its texts.
    CMissedRemindersDlg(const Clock& clock, Handlers handlers, QWidget* parent = nullptr,
                        TextSource texts = {}, TextSource postponeTexts = {});

    // Replaces the postpone dialog ("Turn off alarm", opened without blocking).
    void SetPostponeAsker(PostponeAsker asker) { m_askPostpone = std::move(asker); }
    // Where the texts come from from now on; the window takes them at once.
    void SetTextSources(TextSource texts, TextSource postponeTexts);

    // Lists the windows not listed yet. A daily reminder stands once, at its
    // latest missed window.
    void AddMissed(const std::vector<MissedReminder>& missed);
    // Empties the list (the document they came from was replaced).
    void Clear();
    // Takes those answered elsewhere off the list; closes it when empty.
    void Drop(const std::function<bool(const MissedReminder&)>& answered);
    const std::vector<MissedReminder>& Missed() const { return m_missed; }
    // How many of them are alarms not answered (what the tray tells of).
    size_t NotAnsweredCount() const;

    void ReloadTexts();
    // The due time as the list shows it, in the interface language.
    static QString DueText(const MissedReminder& missed);

    void reject() override;

signals:
    // The list changed: reminders were added, answered or let go.
    void missedChanged();

private:
    QString Text(const char* key) const;
    void AddRow(const MissedReminder& missed);
    void UpdateRowTexts(QTreeWidgetItem* item, const MissedReminder& missed);
    int RowOf(const MissedReminder& missed) const;
    void Remove(const MissedReminder& missed);
    void Postpone(const std::vector<MissedReminder>& which);
    void ShowAll();
    void DismissAll();
    void CloseWhenEmpty();
    void AskWithPostponeDialog(const std::vector<MissedReminder>& reminders,
                               std::function<void(int32_t)> chosen);

    const Clock& m_clock;
    Handlers m_handlers;
    TextSource m_texts;
    TextSource m_postponeTexts;
    PostponeAsker m_askPostpone;
    std::vector<MissedReminder> m_missed;

    QLabel* m_intro = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_showAll = nullptr;
    QPushButton* m_postponeAll = nullptr;
    QPushButton* m_dismissAll = nullptr;
    QPushButton* m_close = nullptr;
};
